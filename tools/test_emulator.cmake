# A stand-in for the emulator for tests and for trying the launcher without it.
add_executable(zarvo_test_emulator
    ${CMAKE_CURRENT_LIST_DIR}/test_emulator/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_emulator/EmulatorWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_emulator/FileText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_emulator/Install.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_emulator/Record.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_emulator/WineRegistry.cpp)
target_include_directories(zarvo_test_emulator PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(zarvo_test_emulator PRIVATE PkgConfig::X11)
