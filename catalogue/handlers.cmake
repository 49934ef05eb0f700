target_sources(zarvo_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LetterPageHandlers.cpp)
