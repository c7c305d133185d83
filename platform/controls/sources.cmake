# The controls: one window class per file, and the shell services around them.
list(APPEND QV_PLATFORM_SOURCES
  controls/common_controls.cpp
  controls/control_paint.cpp
  controls/gesture.cpp
  controls/list_view.cpp
  controls/menu_bar.cpp
  controls/popup_menu.cpp
)
# The basic controls and dialogs list their own sources.
include(${CMAKE_CURRENT_LIST_DIR}/basic_sources.cmake OPTIONAL)
