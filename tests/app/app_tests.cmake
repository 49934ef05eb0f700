zarvo_add_tests(app_tests ${CMAKE_CURRENT_LIST_DIR}/EmulatorCheckTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StartupSequenceTest.cpp)
