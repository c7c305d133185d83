// Scrolling the browse window: its two scroll bars, the scroll messages and the keys and the
// wheel that stand for them.
//
// All of these act on the window's state `browse`, and the messages and keys only while a
// dictionary is picked and the row height is measured (BrowseActive); otherwise they do
// nothing.
#pragma once

#include <platform.h>

struct CDBrow;

// Sets the vertical bar (range 0 .. visible rows + 1, page BrowsePageRows) to `position` and
// keeps the position the bar accepted in topRow, so that up to two empty rows can follow the
// last one.
void SetVScroll(HWND window, CDBrow& browse, int position);
// Sets the horizontal bar (range 0 .. widestRow, page the width of paintArea) to `position`
// and keeps the position the bar accepted in xOffset.
void SetHScroll(HWND window, CDBrow& browse, int position);

// A WM_VSCROLL or WM_HSCROLL: moves by the scroll code, then repaints the window.
// `thumbPosition` is where the thumb is for SB_THUMBTRACK and SB_THUMBPOSITION (the window
// procedure reads it from the bar, since the message's 16 bits cannot hold every row).
void OnBrowseVScroll(HWND window, CDBrow& browse, int code, int thumbPosition);
void OnBrowseHScroll(HWND window, CDBrow& browse, int code, int thumbPosition);

// A key-down: Page Up/Down, Home, End and the arrow keys post the matching scroll message to
// the window itself; other keys do nothing here.
void OnBrowseKey(HWND window, const CDBrow& browse, WPARAM key);

// WM_MOUSEWHEEL: three rows (SB_LINEUP or SB_LINEDOWN steps) a notch.
void OnBrowseWheel(HWND window, CDBrow& browse, WPARAM wParam);
