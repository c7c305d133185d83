// A small program for the list view, menu bar, pop-up menu and gesture tests: a main window
// with the menu bar of resource 102, a report list view (control id 108) that asks for its
// texts, a "pad" child that opens a context menu on tap-and-hold, and a record of what
// arrived, which the tests read after the test kit reports the program idle.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/commctrl.h"

namespace lists {

constexpr int kListId = 108;
constexpr int kPadId = 300;
constexpr UINT kMenuBarId = 102;
constexpr UINT kBitmapId = 107;

// Messages a test posts to the main window to make the program act on its own thread.
// kOpenMenu: TrackPopupMenuEx owned by the main window; wParam: which menu (Menus) | TPM_
// flags << 8, lParam: MAKELPARAM(x, y). Records ("track", the result, the flags).
constexpr UINT kOpenMenu = WM_APP + 1;
constexpr UINT kShowList = WM_APP + 3;  // wParam: 0 show the list, 1 show the pad
// Inserts an item at wParam and records ("insert", the result, whether the call left an update
// pending without asking for any text).
constexpr UINT kInsertProbe = WM_APP + 4;

// kNestedMenu: 外 (6101), then 更多 opening 内一 (6201) and 内二 (6202).
enum Menus : WPARAM { kSmallMenu = 0, kEmptyMenu = 1, kTallMenu = 2, kNestedMenu = 3 };
constexpr int kTallItems = 30;
constexpr UINT kTallFirstCommand = 7000;
constexpr UINT kSelectAllCommand = 40006;
constexpr UINT kCopyCommand = 40007;

// What a notification handler does on LVN_ITEMCHANGED.
enum class OnSelect { Nothing, SwitchToPad, DestroyList };

// How the main window answers the list's NM_CUSTOMDRAW: not at all; drawing the odd rows itself
// (filled with kOwnRowColor) and giving the even ones kEvenTextColor on kEvenBackColor; or
// the whole list (filled with kOwnListColor). Each stage is recorded ("draw-pre" with the
// rectangle's right and bottom, "draw-item" with the row and its CDIS_ state, "draw-rect"
// with its top * 1000 + bottom and left * 1000 + right), and so is each text request
// ("text", with the row and subitem) while the parent draws.
enum class Draw { Default, OddRows, Everything };
constexpr COLORREF kOwnRowColor = 0x0000FF;    // red
constexpr COLORREF kEvenTextColor = 0x00A000;  // green
constexpr COLORREF kEvenBackColor = 0x00FFFF;  // yellow
constexpr COLORREF kOwnListColor = 0xFF0000;   // blue

struct Event {
    // "changed", "command", "gesture", "track", "pad-up", "pad-move", "wheel" (the turn and
    // the screen point, as MAKELONG(x, y), that reached the main window)
    std::string what;
    long long a = 0;
    long long b = 0;
    bool operator==(const Event& o) const { return what == o.what && a == o.a && b == o.b; }
};

struct Record {
    std::mutex mutex;
    std::vector<Event> events;
    // Text requests seen since the last Reset: their item range and buffer sizes.
    long long dispInfoCount = 0;
    long long minItem = -1;
    long long maxItem = -1;
    int minBuffer = 1 << 30;
    int maxBuffer = -1;
    // The state of the pressed button as the owner saw it in WM_COMMAND.
    long long stateInCommand = -1;
    // Settings for the handlers.
    OnSelect onSelect = OnSelect::Nothing;
    Draw draw = Draw::Default;
    int titleLength = 0;  // > 0: row titles of this many units

    void Reset();
    std::vector<Event> Take(const std::string& what);
};

Record& Log();

int ProgramMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

// The windows of the running program.
HWND MainWindow();
HWND ListView();
HWND MenuBar();
HWND Pad();

}  // namespace lists
