set(QV_APP_PART_SOURCES browse_window.cpp)
