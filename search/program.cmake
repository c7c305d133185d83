set(QV_APP_PART_SOURCES result_list.cpp search_command.cpp search_history.cpp)
