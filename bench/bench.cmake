# The scan benchmark: a corpus generator and a program that measures the scan on
# it side by side with its floors. Built, never run by CI.
add_executable(zarvo_bench_corpus
    ${CMAKE_CURRENT_LIST_DIR}/MakeCorpus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BenchCorpus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TosecDatabase.cpp)
target_link_libraries(zarvo_bench_corpus PRIVATE zarvo_core PkgConfig::LIBZIP)
target_compile_definitions(zarvo_bench_corpus PRIVATE ZARVO_SHARED_DATA_DIR="${CMAKE_SOURCE_DIR}/../shared/data")

add_executable(zarvo_scan_bench ${CMAKE_CURRENT_LIST_DIR}/ScanBenchmark.cpp)
target_link_libraries(zarvo_scan_bench PRIVATE zarvo_test_support)
