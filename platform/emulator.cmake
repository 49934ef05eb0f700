# The emulator's contacts on a Linux desktop: its version in the Wine registry
# and its running window on X11.
target_sources(zarvo_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/linux/WineRegistryVersionSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linux/X11WindowQuery.cpp)
