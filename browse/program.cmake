# The browse window: its state, window procedure, paint, row lines, scroll bars and keys, taps.
set(QV_APP_PART_SOURCES
    browse_state.cpp
    browse_window.cpp
    browse_paint.cpp
    row_decoration.cpp
    browse_scroll.cpp
    browse_tap.cpp)
