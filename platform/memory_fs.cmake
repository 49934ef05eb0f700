# A file tree in memory for the tests: listing order, failures and links on demand.
target_sources(zarvo_testing PRIVATE ${CMAKE_CURRENT_LIST_DIR}/memory/MemoryFileSystem.cpp)
