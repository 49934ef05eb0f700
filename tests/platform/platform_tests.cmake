zarvo_add_tests(platform_tests
    ${CMAKE_CURRENT_LIST_DIR}/JpegDecoderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NonBlockingOpenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtCheckListBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtControlsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtPictureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11HotKeyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestPrograms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemLibraryLeaks.cpp)
target_link_libraries(platform_tests PRIVATE Qt6::Test)

# Forks real processes; kept apart from the Qt tests, whose application object
# must not be copied into a child.
zarvo_add_tests(single_instance_tests ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceTest.cpp)
