// The text display window (view 1): the start-up page or the entry on show, with vertical
// scrolling (the scroll bar, the wheel and the keys), selection by dragging the stylus, and a
// tap-and-hold menu to select all, copy, and look the selection up (its parent is told, with
// QVN_LOOKUPTEXT of ui/program_ids.h).
//
// The window ("DISPTEXTCLASSNAME") keeps its CDispText with it: made at WM_CREATE, kept in
// GWL_USERDATA, deleted at WM_DESTROY (DispText finds it). The CDispText owns its paragraphs,
// its style cache (paragraphs refer to its styles), the off-screen bitmap that every paint
// draws into, and the record of the entry on show. Everything here runs on the user-interface
// thread.
#pragma once

#include <platform.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "textview/shown_entry.h"
#include "textview/text_paragraph.h"
#include "textview/text_style.h"

class CDict;

class CDispText {
  public:
    static constexpr int32_t kScrollBarWidth = 12;
    static constexpr int32_t kLineStep = 10;
    static constexpr int32_t kPageMargin = 20;      // a page step is viewHeight - 20
    static constexpr int32_t kFirstPageMargin = 5;  // the page Relayout sets: viewHeight - 5
    static constexpr int32_t kScrollPastEnd = 20;

    CDispText() = default;
    // Frees the off-screen bitmap, its device context, the brush and the menu.
    ~CDispText();
    CDispText(const CDispText&) = delete;
    CDispText& operator=(const CDispText&) = delete;

    // The window, and the rectangle (in its coordinates) that paints fill and repaints
    // invalidate: the main window's clientArea, 20 pixels taller than the window.
    void Attach(HWND window, const RECT& paintArea);
    HWND Window() const { return hwnd; }
    const RECT& PaintArea() const { return paintArea; }
    // The entry on show, for saving (ShowEntry records it).
    const ShownEntry& Shown() const { return shown; }

    // The document and the view, as laid out and scrolled.
    const std::vector<std::unique_ptr<CTextParagraph>>& Paragraphs() const { return paragraphs; }
    const std::vector<std::unique_ptr<CTextStyle>>& Styles() const { return styles; }
    int32_t ScrollY() const { return scrollY; }
    int32_t DocHeight() const { return docHeight; }
    int32_t LayoutWidth() const { return layoutWidth; }
    int32_t ViewHeight() const { return viewHeight; }
    int32_t ViewWidth() const { return viewWidth; }
    // The selection, in document pixels: its first and last point, the point where the stylus
    // went down, and whether the stylus is dragging it.
    POINT SelectionStart() const { return selStart; }
    POINT SelectionEnd() const { return selEnd; }
    POINT Anchor() const { return anchor; }
    bool Dragging() const { return dragging != 0; }
    // The tap-and-hold menu, none until the first hold.
    HMENU PopupMenu() const { return popupMenu; }

    // ---- The document (disp_document.cpp) ----
    // Drops every paragraph and style and the selection; scroll position and sizes stay until
    // the next Relayout.
    void Clear();
    // Appends `text` as paragraphs split at each CR (one LF right after a CR is dropped); the
    // CRs are overwritten in place. No or empty text adds one empty paragraph when `newLine`
    // is set, nothing otherwise. Every paragraph after the first starts a new line.
    void AddText(bool newLine, const CTextStyle& style, WCHAR* text);
    // Converts zero-terminated GBK `text` (may be none) and adds it as AddText does; a text
    // that cannot be converted adds nothing.
    void AddGbkText(bool newLine, const CTextStyle& style, const char* text);
    void AddSeparator();
    // One text paragraph in the cached copy of `style`; `text` may be none.
    void AddParagraph(bool newLine, const CTextStyle& style, const WCHAR* text);
    // The cache's style that Equals `style`, or a new copy of it added to the cache. The
    // caller keeps `style`.
    CTextStyle* FindOrAddStyle(const CTextStyle& style);

    // ---- Layout, painting and scrolling (disp_view.cpp) ----
    // Lays the document out for the window's client size (12 pixels narrower when it is taller
    // than the window) and scrolls to the top.
    void Relayout(HWND window);
    // Paints the visible part through the off-screen bitmap.
    void Paint(HWND window);
    // A vertical scroll request (WM_VSCROLL's code and 16-bit thumb position).
    void Scroll(HWND window, int code, int position);

    // ---- Keys and the wheel (disp_keys.cpp) ----
    // Up/Down scroll a line, Page Up/Down and Space (with Shift up) a page, Home and End to the
    // top and the end; other keys do nothing.
    void OnKey(HWND window, WPARAM key);
    // WM_MOUSEWHEEL: three lines a notch.
    void OnWheel(HWND window, WPARAM wParam);

    // ---- Selection and copying (disp_selection.cpp) ----
    void OnStylusDown(int x, int y);
    void OnStylusMove(int x, int y);
    void OnStylusUp();
    void SelectAll();
    // Puts the selected text on the clipboard as CF_UNICODETEXT (an empty string when nothing
    // is selected) and repaints.
    void CopySelection();
    void CollectSelectedText(std::u16string& out);
    // The selected text as a search text: its first line with text, without the spaces
    // around it; empty when nothing is selected.
    std::u16string SelectedSearchText();
    // "查词": tells the parent to look SelectedSearchText up (nothing when it is empty).
    void LookUpSelection();
    // selStart = the point that comes first (smaller y, then smaller x), selEnd the other.
    void OrderPoints(POINT a, POINT b);

  private:
    friend void ShowEntry(CDispText& text, CDict* dict, int32_t titleOffset, int32_t contentOffset,
                          const CTextStyle& style);
    friend struct DispTextTestAccess;  // tests that set a selection or a scroll position

    std::vector<std::unique_ptr<CTextParagraph>> paragraphs;
    std::vector<std::unique_ptr<CTextStyle>> styles;  // no two Equals each other
    uint8_t dragging = 0;
    POINT anchor{};  // where the stylus went down, in document pixels
    POINT selStart{};
    POINT selEnd{};
    HDC memoryDC = nullptr;
    HBITMAP memoryBitmap = nullptr;
    HBRUSH backgroundBrush = nullptr;
    HMENU popupMenu = nullptr;
    int32_t scrollY = 0;
    int32_t docHeight = 0;
    int32_t layoutWidth = 0;
    int32_t viewHeight = 0;
    int32_t viewWidth = 0;
    // The window, and the rectangle (in its coordinates) that paints fill and repaints
    // invalidate: the main window's clientArea, 20 pixels taller than the window.
    HWND hwnd = nullptr;
    RECT paintArea{};
    ShownEntry shown;    // the entry on show, for saving
    int wheelCarry = 0;  // the part of a wheel notch not yet scrolled

    // Creates the off-screen device context, bitmap and brush once.
    void MakeOffscreen(HDC compatible);
    void SetVerticalScroll(HWND window, int32_t page);
};

// The window procedure of "DISPTEXTCLASSNAME".
LRESULT TextWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers "DISPTEXTCLASSNAME" and creates the text display over `area` of `parent`, painting
// in `paintArea`, with the start-up page (its guide read from `instance`'s strings). Returns
// the window (NULL on failure); the window owns its CDispText.
HWND CreateTextWindow(HINSTANCE instance, HWND parent, const RECT& area, const RECT& paintArea);

// The text display's state kept with `window`, a window made by CreateTextWindow (or none);
// none before its WM_CREATE and after its WM_DESTROY.
CDispText* DispText(HWND window);

// Shows an entry of `dict` from its top in `style` and records its title, text and dictionary
// name in `text.shown` for saving. Nothing happens without a dictionary.
void ShowEntry(CDispText& text, CDict* dict, int32_t titleOffset, int32_t contentOffset,
               const CTextStyle& style);
