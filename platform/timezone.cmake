# The local time zone pinned once at start, sparing glibc a zone file check per time conversion.
target_sources(zarvo_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/linux/PinLocalTimeZone.cpp)
