# The import benchmark: the DAT import against pugixml's bare parse of the same file.
find_package(pugixml REQUIRED)
add_executable(zarvo_import_bench ${CMAKE_CURRENT_LIST_DIR}/ImportBenchmark.cpp)
target_link_libraries(zarvo_import_bench PRIVATE zarvo_core pugixml::pugixml)
target_compile_definitions(zarvo_import_bench PRIVATE ZARVO_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
