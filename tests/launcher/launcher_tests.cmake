zarvo_add_tests(launcher_tests
    ${CMAKE_CURRENT_LIST_DIR}/ConfigTemplateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WriteEmulatorConfigTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartEmulatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaunchDriverTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WineRegistryVersionSourceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11WindowQueryTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/scanner/ZipFixture.cpp)
