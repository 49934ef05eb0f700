# The single-instance guard sits beside the entry; it uses POSIX calls, so it joins the platform library.
target_sources(zarvo_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp)

add_executable(zarvo ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(zarvo PRIVATE zarvo_platform)
set_target_properties(zarvo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZARVO_PROGRAM_DIR})
