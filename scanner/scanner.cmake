target_sources(zarvo_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveEntryName.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveReadAhead.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CachedListings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CachedReads.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Crc32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CrcIndex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CrcWorker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileCrc32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FindFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IdentifyDisks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatchDiskCrc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScanCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScanDriver.cpp)
