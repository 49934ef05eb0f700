target_sources(zarvo_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Shutdown.cpp ${CMAKE_CURRENT_LIST_DIR}/SideFeatures.cpp)
