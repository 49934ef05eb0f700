target_sources(zarvo_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/qt/QtCheckListBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt/QtDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt/QtGauge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt/QtLabel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt/QtPicture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt/QtShell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt/QtText.cpp)
