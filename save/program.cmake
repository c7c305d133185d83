set(QV_APP_PART_SOURCES save_dialog.cpp save_file.cpp save_writer.cpp)
