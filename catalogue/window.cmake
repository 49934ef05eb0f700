# The window is Qt: it goes into the platform library, the logic beside it stays in zarvo_core.
target_sources(zarvo_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Unit1.cpp ${CMAKE_CURRENT_LIST_DIR}/Unit1.h)
