zarvo_add_tests(letter_page_tests ${CMAKE_CURRENT_LIST_DIR}/LetterPageHandlersTest.cpp)

zarvo_add_tests(window_tests ${CMAKE_CURRENT_LIST_DIR}/Unit1Test.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/SystemLibraryLeaks.cpp)
target_link_libraries(window_tests PRIVATE Qt6::Test)
