# The demo data of the ready program folder: a tool that makes it, and a build step
# that runs the tool when the folder has no game database yet or the tool changed.
# An existing collection file "zarvo.sav" is never replaced: it is the user's.
add_executable(zarvo_make_demo_data
    ${CMAKE_CURRENT_LIST_DIR}/demo_data/make_demo_data.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_data/BootBlock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_data/DemoArchive.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_data/DemoDisk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_data/DemoGames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_data/DemoScreenshot.cpp)
target_link_libraries(zarvo_make_demo_data PRIVATE zarvo_core PkgConfig::LIBZIP PkgConfig::LIBJPEG)

add_custom_command(
    OUTPUT ${ZARVO_PROGRAM_DIR}/zarvo.dat
    COMMAND zarvo_make_demo_data ${ZARVO_PROGRAM_DIR}
    DEPENDS zarvo_make_demo_data
    COMMENT "Laying out the demo data in ${ZARVO_PROGRAM_DIR}"
    VERBATIM)
add_custom_target(demo_data ALL DEPENDS ${ZARVO_PROGRAM_DIR}/zarvo.dat)
if(TARGET zarvo)
    add_dependencies(zarvo demo_data)
endif()
