target_sources(zarvo_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ConfigTemplate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigVariants.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WriteEmulatorConfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartEmulator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaunchDriver.cpp)
