# platform/ reads only the fragments beside its own CMakeLists.txt, so the Linux desktop pieces are listed here.
target_sources(zarvo_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/linux/JpegDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linux/X11HotKey.cpp)
