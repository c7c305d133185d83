# Windows, messages, timers, input, painting, scroll bars, clipboard and resources.
list(APPEND QV_PLATFORM_SOURCES
  user/accelerator.cpp
  user/census.cpp
  user/class.cpp
  user/clipboard.cpp
  user/compose.cpp
  user/copy_data.cpp
  user/default_window_proc.cpp
  user/focus.cpp
  user/input.cpp
  user/menu.cpp
  user/message.cpp
  user/modal.cpp
  user/paint.cpp
  user/resource.cpp
  user/scrollbar.cpp
  user/syscolor.cpp
  user/text_input.cpp
  user/thread_state.cpp
  user/timer.cpp
  user/window.cpp
  user/window_pos.cpp
  user/window_text.cpp
)
