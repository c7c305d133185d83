set(QV_APP_PART_SOURCES disp_text.cpp)
