# The text display: styles and their fonts, runs and paragraphs (layout, drawing, selection),
# the document with its window, the start-up page, and the opening of entries.
set(QV_APP_PART_SOURCES
  text_style.cpp
  text_run.cpp
  text_paragraph.cpp
  disp_document.cpp
  disp_view.cpp
  disp_selection.cpp
  startup_page.cpp
  text_window.cpp
  show_entry.cpp)
