zarvo_add_tests(letter_page_tests ${CMAKE_CURRENT_LIST_DIR}/LetterPageHandlersTest.cpp)

zarvo_add_tests(window_tests ${CMAKE_CURRENT_LIST_DIR}/Unit1Test.cpp)
target_link_libraries(window_tests PRIVATE Qt6::Test)
