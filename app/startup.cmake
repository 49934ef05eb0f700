target_sources(zarvo_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StartupSequence.cpp ${CMAKE_CURRENT_LIST_DIR}/EmulatorCheck.cpp)
