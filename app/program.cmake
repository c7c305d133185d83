set(QV_APP_PART_SOURCES app_state.cpp dialogs.cpp main_window.cpp resources.cpp views.cpp)
