# Zip archives through libzip: directories for the scan, single entries for the launcher.
target_sources(zarvo_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/linux/LibzipReader.cpp)
