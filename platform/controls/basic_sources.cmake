# The basic controls (edit, combobox, button, static) and the dialogs built on them.
list(APPEND QV_PLATFORM_SOURCES
  controls/button.cpp
  controls/combobox.cpp
  controls/control_util.cpp
  controls/dialog.cpp
  controls/edit.cpp
  controls/edit_history.cpp
  controls/edit_words.cpp
  controls/message_box.cpp
  controls/save_file_dialog.cpp
  controls/static.cpp
)
