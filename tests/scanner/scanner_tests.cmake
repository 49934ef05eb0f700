zarvo_add_tests(scanner_tests
    ${CMAKE_CURRENT_LIST_DIR}/Crc32Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileCrc32Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FindFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatchDiskCrcTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LibzipReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScanDriverTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZipFixture.cpp
    ${CMAKE_SOURCE_DIR}/bench/TosecDatabase.cpp)

# Forks real scans and kills them; labelled "durability" so that it can be run, or
# left out, on its own.
add_executable(scan_kill_tests ${CMAKE_CURRENT_LIST_DIR}/ScanKillTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ZipFixture.cpp)
target_link_libraries(scan_kill_tests PRIVATE zarvo_test_support GTest::gtest_main)
gtest_discover_tests(scan_kill_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS durability TIMEOUT 300)
