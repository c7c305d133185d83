// Small pieces the basic controls share: their state behind the window, notifications to the
// parent, fonts, colours and drawing. Everything here runs on the control's own thread.
#pragma once

#include <string>
#include <vector>

#include "controls/basic_controls.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace qv::controls {

// The class names, as the program spells them (lookup ignores ASCII case).
inline constexpr const WCHAR* kEditClass = u"Edit";
inline constexpr const WCHAR* kComboBoxClass = u"COMBOBOX";
inline constexpr const WCHAR* kButtonClass = u"Button";
inline constexpr const WCHAR* kStaticClass = u"Static";

// Every control keeps a pointer to its state in its first extra window bytes.
inline constexpr int kStateBytes = static_cast<int>(sizeof(LONG_PTR));

template <class T>
T* StateOf(HWND window) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, 0));
}
template <class T>
void AttachState(HWND window, T* state) {
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(state));
}
template <class T>
void DeleteState(HWND window) {
    delete StateOf<T>(window);
    SetWindowLongPtrW(window, 0, 0);
}

// WM_CREATE of a control that keeps its caption in its state's `text`: makes the state with
// the creation text as its caption and attaches it. The state is the window's until
// WM_NCDESTROY (HandleStateMessage).
template <class T>
T* MakeCaptionedState(HWND window, const CREATESTRUCTW* cs) {
    auto* state = new T;
    if (cs->lpszName)
        state->text = cs->lpszName;
    AttachState(window, state);
    return state;
}

// The messages every basic control answers alike: WM_NCDESTROY deletes its state (after
// `forget`, when given, lets go of what the state names elsewhere), and WM_ERASEBKGND erases
// nothing, since the control's paint covers it whole. Returns true with `result` set when it
// handled the message.
template <class T>
bool HandleStateMessage(HWND window, UINT message, LRESULT& result,
                        void (*forget)(HWND window) = nullptr) {
    switch (message) {
        case WM_NCDESTROY:
            if (forget)
                forget(window);
            DeleteState<T>(window);
            result = 0;
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        default:
            return false;
    }
}

// Sends WM_COMMAND (id, code) with the control's handle to its parent.
void NotifyParent(HWND control, WORD code);

// The window's text as a string (through WM_GETTEXT).
std::u16string WindowText(HWND window);

// Answers WM_GETTEXT from a control's own text: copies at most `size` - 1 units and a
// terminator into the buffer and returns the number of units copied.
LRESULT CopyTextToBuffer(const std::u16string& text, WPARAM size, LPARAM buffer);

// The text and font messages of a control that keeps a caption and a font and repaints when
// either changes (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETFONT, WM_GETFONT). Returns
// true with `result` set when it handled the message.
bool HandleCaptionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                          std::u16string& text, HFONT& font, LRESULT& result);

// Keeps the first shown row of a scrolled list within its items and sets the list's vertical
// bar to match; repaints the list. Returns the first shown row.
int UpdateListScroll(HWND list, int top, int count, int rows);

// Fills a rectangle with one colour.
void FillColor(HDC dc, const RECT& rect, COLORREF color);
// A one-pixel outline just inside the rectangle.
void FrameColor(HDC dc, const RECT& rect, COLORREF color);
// Draws an icon resource's pixels with (x, y) as its top-left, leaving transparent pixels.
void DrawIconImage(HDC dc, int x, int y, HICON icon);

// Selects the control's font (NULL: the device context's default) for one drawing or
// measuring session and puts the old one back when it goes.
class FontScope {
  public:
    FontScope(HDC dc, HFONT font);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// A device context for measuring text in a window, released when it goes.
class WindowDc {
  public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// The height of the font's text cells.
int FontHeight(HDC dc);

// Breaks text into lines no wider than `width` with the context's font: at line feeds (a CR
// before one is dropped), else where the device's line breaking lets a line end
// (QvLineBreak: after words and spaces, between Chinese characters, punctuation kept with its
// neighbour), else between characters; a line always takes at least one character. The spaces
// at a break end their line unseen. Each line is (start, length) in `text`.
struct TextLine {
    size_t start;
    size_t length;
};
std::vector<TextLine> WrapLines(HDC dc, const std::u16string& text, int width);

// The window procedures of the classes (each in its own file), and registration of them all.
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The internal classes: the combobox's pop-up list, the dialog window and the file list.
void RegisterComboListClass();
void RegisterDialogClass();
void RegisterFileListClass();

}  // namespace qv::controls
