// The test program of lists_program.h.
#include "lists_program.h"

#include <algorithm>
#include <string>

namespace lists {
namespace {

// Runs a small windowed program for tests and writes what its windows receive to one shared
// record. ProgramMain prepares the images, resources, window classes and pop-up menus first,
// because creating the main window at once builds the menu bar, list and pad out of them. From
// then on the message loop drives everything: MainProc passes list notifications to OnNotify,
// which supplies texts, custom drawing and the selection action, while PadProc handles stylus
// input. Handlers run on the program's thread and tests read from another, so the record and the
// window handles share one mutex.
const WCHAR kMainClass[] = u"ListsMain";
const WCHAR kPadClass[] = u"ListsPad";

// ---- Resources ----------------------------------------------------------------------------

// Four 16 x 16 images side by side: a list, a page of lines, a tree and a diskette, in black
// on white with a navy mark in each.
uint32_t g_strip[64 * 16];

// Clips to the 16 x 16 cell, so a stroke can't spill into the neighbouring image. Image 2, x 3, y
// 2 lands at 2 * 64 + 2 * 16 + 3 = 163.
void Put(int image, int x, int y, uint32_t colour) {
    if (x >= 0 && x < 16 && y >= 0 && y < 16)
        g_strip[y * 64 + image * 16 + x] = colour;
}

void DrawStrip() {
    for (uint32_t& p : g_strip)
        p = kQvTransparentPixel;
    // Rows fall at y 2, 5, 8 and 11; x 2 and 3 form the navy bullet.
    for (int y = 2; y < 14; y += 3)  // image 0: rows with a bullet
        for (int x = 2; x < 14; ++x)
            Put(0, x, y, x < 4 ? 0x000080u : 0u);
    for (int x = 3; x < 13; ++x) {  // image 1: a page with lines
        Put(1, x, 1, 0);
        Put(1, x, 14, 0);
    }
    for (int y = 1; y < 15; ++y) {
        Put(1, 3, y, 0);
        Put(1, 12, y, 0);
    }
    for (int y = 4; y < 13; y += 2)
        for (int x = 5; x < 11; ++x)
            Put(1, x, y, 0x000080u);
    for (int y = 2; y < 14; ++y)
        Put(2, 3, y, 0);  // image 2: a small tree
    // Three branches, at y 4, 8 and 12, each ending in navy from x 9 to 11.
    for (int y = 4; y < 14; y += 4)
        for (int x = 3; x < 12; ++x)
            Put(2, x, y, x > 8 ? 0x000080u : 0u);
    // The tests run in order: a white area at the top (x 5 to 10, y 1 to 5), a navy one at the
    // bottom (x 4 to 11, y 10 to 14), and black for the rest.
    for (int y = 1; y < 15; ++y)  // image 3: a diskette
        for (int x = 1; x < 15; ++x)
            Put(3, x, y,
                (x > 4 && x < 11 && y < 6)   ? 0xFFFFFFu
                : (y > 9 && x > 3 && x < 12) ? 0x000080u
                                             : 0u);
}

const QvStringResource kStrings[] = {{1, u"Lists"}, {3, u"ListsMain"}};
const QvImageResource kBitmaps[] = {{kBitmapId, 64, 16, g_strip}};

const QvMenuItemResource kDictItems[] = {{MF_STRING, 40119, u"请选择辞典", nullptr, 0}};
const QvMenuItemResource kOptionItems[] = {
    {MF_STRING, 40003, u"关于", nullptr, 0},   {MF_STRING | MF_CHECKED, 400, u"正常", nullptr, 0},
    {MF_STRING, 401, u"精确", nullptr, 0},     {MF_STRING, 402, u"包含", nullptr, 0},
    {MF_STRING, 403, u"全文检索", nullptr, 0},
};
const QvMenuItemResource kBarMenuItems[] = {
    {MF_POPUP, 0, u"辞典", kDictItems, 1},
    {MF_POPUP, 0, u"选项", kOptionItems, 5},
};
const QvMenuResource kMenus[] = {{kMenuBarId, kBarMenuItems, 2}};

// The first value picks an image of the strip, or -1 for a text button. The last is the index of
// the pop-up in kBarMenuItems that the button opens, or -1 for none.
const QvMenuBarButtonResource kButtons[] = {
    {-1, 40002, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, u"辞典", 0},
    {-1, 40001, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, u"选项", 1},
    {0, 40010, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, nullptr, -1},
    {1, 40011, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, nullptr, -1},
    {2, 40012, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, nullptr, -1},
    {3, 40008, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, nullptr, -1},
};
const QvMenuBarResource kMenuBars[] = {{kMenuBarId, kMenuBarId, kButtons, 6}};

// Each count is written by hand after its array, so a new row needs its count raised too. The same
// holds for the counts inside the menu and menu bar tables.
const QvResourceTable kResources = {
    kStrings, 2, nullptr, 0, kBitmaps, 1, nullptr, 0, kMenus, 1, kMenuBars, 1, nullptr, 0,
};

// ---- State --------------------------------------------------------------------------------

struct Windows {
    HWND main = nullptr;
    HWND list = nullptr;
    HWND bar = nullptr;
    HWND pad = nullptr;
};
Windows g_windows;  // guarded by Log().mutex
// Indexed by the Menus values. BuildMenus fills it and the end of ProgramMain destroys and clears
// it.
HMENU g_menus[4] = {};
HMENU g_context = nullptr;

// Takes the record's mutex, which is not recursive, so a caller must have released it first.
void Add(const std::string& what, long long a, long long b = 0) {
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().events.push_back(Event{what, a, b});
}

// Digits and the minus sign are ASCII, so widening char by char gives valid UTF-16.
std::u16string Number(long long n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// Cuts the text to leave room for the terminator: with cchTextMax 5, ten units become four and a
// zero. A null or empty buffer is left untouched.
void Copy(const std::u16string& text, LVITEMW& item) {
    if (!item.pszText || item.cchTextMax <= 0)
        return;
    size_t n = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), item.pszText);
    item.pszText[n] = 0;
}

// Counts the request before looking at its mask, so requests for something other than text show up
// in the figures too.
void AnswerText(NMLVDISPINFOW& info) {
    {
        std::lock_guard<std::mutex> lock(Log().mutex);
        Record& r = Log();
        ++r.dispInfoCount;
        // -1 stands for no request yet. A plain minimum would stay at -1 for good, so the first
        // item is taken as it is.
        r.minItem =
            r.minItem < 0 ? info.item.iItem : std::min<long long>(r.minItem, info.item.iItem);
        r.maxItem = std::max<long long>(r.maxItem, info.item.iItem);
        r.minBuffer = std::min(r.minBuffer, info.item.cchTextMax);
        r.maxBuffer = std::max(r.maxBuffer, info.item.cchTextMax);
    }
    if (!(info.item.mask & LVIF_TEXT))
        return;
    // Copied out under the lock, so that the text is built without holding it.
    int longTitle = 0;
    {
        std::lock_guard<std::mutex> lock(Log().mutex);
        longTitle = Log().titleLength;
    }
    if (info.item.iSubItem != 0) {
        Copy(u"词典", info.item);
    } else if (longTitle > 0) {
        // Written without regard to the buffer's size would overflow it; this stops at it.
        Copy(std::u16string(static_cast<size_t>(longTitle), u'字'), info.item);
    } else {
        Copy(u"条目 " + Number(info.item.iItem), info.item);
    }
}

// The list and the pad cover the same rectangle, so one is hidden before the other appears. The
// zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE. Focus moves last, when its target is
// already visible.
void ShowPad(bool pad) {
    SetWindowPos(g_windows.list, nullptr, 0, 0, 0, 0,
                 (pad ? SWP_HIDEWINDOW : SWP_SHOWWINDOW) | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(g_windows.pad, nullptr, 0, 0, 0, 0,
                 (pad ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    SetFocus(pad ? g_windows.pad : g_windows.list);
}

// Returns a copy, so the caller can paint and call Add without holding the lock.
Draw DrawMode() {
    std::lock_guard<std::mutex> lock(Log().mutex);
    return Log().draw;
}

void FillWith(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Works in two stages: the answer to CDDS_PREPAINT decides whether the list goes on to ask about
// each item. The result travels back as the return value of WM_NOTIFY.
LRESULT AnswerCustomDraw(NMLVCUSTOMDRAW& draw) {
    const Draw mode = DrawMode();
    const RECT& rc = draw.nmcd.rc;
    if (mode == Draw::Default || !draw.nmcd.hdc)
        return CDRF_DODEFAULT;
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        Add("draw-pre", rc.right, rc.bottom);
        if (mode == Draw::Everything) {
            FillWith(draw.nmcd.hdc, rc, kOwnListColor);
            return CDRF_SKIPDEFAULT;
        }
        // Without this answer the list would not send the CDDS_ITEMPREPAINT stage handled below.
        return CDRF_NOTIFYITEMDRAW;
    }
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
        return CDRF_DODEFAULT;
    const long long row = static_cast<long long>(draw.nmcd.dwItemSpec);
    Add("draw-item", row, draw.nmcd.uItemState);
    // Packs two coordinates into each number: top 17 and bottom 34 give 17034. They can be read
    // back only while the values stay within 0 to 999.
    Add("draw-rect", rc.top * 1000LL + rc.bottom, rc.left * 1000LL + rc.right);
    if (row % 2 == 1) {
        FillWith(draw.nmcd.hdc, rc, kOwnRowColor);
        return CDRF_SKIPDEFAULT;
    }
    // The reference points at the list's own structure, so the default drawing that follows picks
    // up these colours.
    draw.clrText = kEvenTextColor;
    draw.clrTextBk = kEvenBackColor;
    return CDRF_DODEFAULT;
}

// Answers only the control with kListId. Custom drawing is the one case whose result matters to
// the sender here; the others return 0.
LRESULT OnNotify(NMHDR* header) {
    if (!header || header->idFrom != static_cast<UINT_PTR>(kListId))
        return 0;
    if (header->code == NM_CUSTOMDRAW)
        return AnswerCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    if (header->code == LVN_GETDISPINFOW) {
        auto& info = *reinterpret_cast<NMLVDISPINFOW*>(header);
        if (DrawMode() != Draw::Default)
            Add("text", info.item.iItem, info.item.iSubItem);
        AnswerText(info);
    } else if (header->code == LVN_ITEMCHANGED) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
        // The second value is nonzero when the item became selected and 0 when the new state lacks
        // the selection.
        Add("changed", nm->iItem, nm->uNewState & LVIS_SELECTED);
        // The setting is copied and the lock released before acting, since both actions send
        // window messages whose handlers may lock the record themselves.
        OnSelect action;
        {
            std::lock_guard<std::mutex> lock(Log().mutex);
            action = Log().onSelect;
        }
        if (action == OnSelect::SwitchToPad) {
            ShowPad(true);
        } else if (action == OnSelect::DestroyList) {
            // The shared handle is cleared before the window goes, so ListView() no longer hands
            // it out during the destruction. This happens inside the list's own notification, with
            // the list's code still on the call stack.
            HWND list = g_windows.list;
            {
                std::lock_guard<std::mutex> lock(Log().mutex);
                g_windows.list = nullptr;
            }
            DestroyWindow(list);
        }
    }
    return 0;
}

// Creates the bar first, because its height decides how much room the list and the pad get.
void CreateChildren(HWND window, HINSTANCE instance) {
    SHMENUBARINFO mbi{};
    mbi.cbSize = 36;
    mbi.hwndParent = window;
    mbi.nToolBarId = kMenuBarId;
    mbi.hInstRes = instance;
    HWND bar = nullptr;
    if (SHCreateMenuBar(&mbi)) {
        bar = mbi.hwndMB;
        CommandBar_AddBitmap(bar, instance, kBitmapId, 4, 16, 16);
    }
    // If the bar could not be made, barRect stays zero and the children reach the bottom of the
    // client area. ProgramMain later shortens the window by the bar's height; MainProc does not
    // resize children, so that height is already taken off here.
    RECT client{};
    GetClientRect(window, &client);
    RECT barRect{};
    if (bar)
        GetClientRect(bar, &barRect);
    client.bottom -= barRect.bottom;
    int top = client.top + 20;
    HWND list = CreateWindowExW(
        0, WC_LISTVIEWW, u"",
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA | LVS_NOCOLUMNHEADER,
        client.left, top, client.right - client.left, client.bottom - top, window,
        reinterpret_cast<HMENU>(static_cast<intptr_t>(kListId)), instance, nullptr);
    // A mask of 0 replaces the whole extended style, so the current bits are read and kept.
    LRESULT ex = SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ex | LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = 180;
    WCHAR title[] = u"标题";
    column.pszText = title;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // The mask and format set for the first column carry over. The widths add up to 180 + 60 = 240
    // pixels.
    column.cx = 60;
    WCHAR dict[] = u"辞典";
    column.pszText = dict;
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    // Has no WS_VISIBLE, so the pad stays hidden behind the list's place until ShowPad swaps them.
    HWND pad =
        CreateWindowExW(0, kPadClass, u"", WS_CHILD, client.left, top, client.right - client.left,
                        client.bottom - top, window,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(kPadId)), instance, nullptr);
    // The handles are published together at the end. Until then the accessors return null, and a
    // list notification would count as "bad-notify".
    std::lock_guard<std::mutex> lock(Log().mutex);
    g_windows.main = window;
    g_windows.list = list;
    g_windows.bar = bar;
    g_windows.pad = pad;
}

void BuildMenus() {
    g_menus[kSmallMenu] = CreatePopupMenu();
    AppendMenuW(g_menus[kSmallMenu], MF_STRING, 6001, u"第一项");
    AppendMenuW(g_menus[kSmallMenu], MF_STRING | MF_CHECKED, 6002, u"第二项");
    AppendMenuW(g_menus[kSmallMenu], MF_SEPARATOR, 0, nullptr);
    AppendMenuW(g_menus[kSmallMenu], MF_STRING | MF_GRAYED, 6003, u"不可用");
    AppendMenuW(g_menus[kSmallMenu], MF_STRING, 6004, u"最后一项");
    // Left without items on purpose of the empty-menu case, so tracking it has nothing to show.
    g_menus[kEmptyMenu] = CreatePopupMenu();
    g_menus[kTallMenu] = CreatePopupMenu();
    for (int i = 0; i < kTallItems; ++i)
        AppendMenuW(g_menus[kTallMenu], MF_STRING, kTallFirstCommand + i,
                    (u"项 " + Number(i)).c_str());
    g_menus[kNestedMenu] = CreatePopupMenu();
    AppendMenuW(g_menus[kNestedMenu], MF_STRING, 6101, u"外");
    // Needs no variable of its own later: once attached as a pop-up it is destroyed along with the
    // outer menu.
    HMENU inner = CreatePopupMenu();
    AppendMenuW(inner, MF_STRING, 6201, u"内一");
    AppendMenuW(inner, MF_STRING, 6202, u"内二");
    AppendMenuW(g_menus[kNestedMenu], MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"更多");
    g_context = CreatePopupMenu();
    AppendMenuW(g_context, MF_STRING, kSelectAllCommand, u"全选");
    AppendMenuW(g_context, MF_STRING, kCopyCommand, u"复制");
}

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            CreateChildren(window, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance);
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // Every notification names its control by id in wParam and in the header.
            if (header && (wParam != header->idFrom || header->hwndFrom != g_windows.list))
                Add("bad-notify", static_cast<long long>(wParam), header->code);
            return OnNotify(header);
        }
        case WM_COMMAND: {
            Add("command", LOWORD(wParam));
            // Asks for the button's state while the command is still being handled, which shows
            // whether the pressed look was already gone. The lock is held across the send, so
            // nothing that TB_GETSTATE reaches may call Add.
            if (lParam && reinterpret_cast<HWND>(lParam) == g_windows.bar) {
                std::lock_guard<std::mutex> lock(Log().mutex);
                Log().stateInCommand = SendMessageW(g_windows.bar, TB_GETSTATE, LOWORD(wParam), 0);
            }
            return 0;
        }
        case kOpenMenu: {
            // The low byte picks the menu, capped at 3 to stay inside g_menus, and the rest are
            // flags: 0x10002 means menu 2 with flags 0x100. The call returns once the menu has
            // closed, so "track" is recorded only then.
            UINT flags = static_cast<UINT>(wParam >> 8);
            BOOL result = TrackPopupMenuEx(g_menus[std::min<WPARAM>(wParam & 0xFF, 3)], flags,
                                           static_cast<short>(LOWORD(lParam)),
                                           static_cast<short>(HIWORD(lParam)), window, nullptr);
            Add("track", result, flags);
            return 0;
        }
        case kShowList:
            ShowPad(wParam != 0);
            return 0;
        case WM_MOUSEWHEEL:
            // The pad scrolls nothing: its wheel comes up to here.
            Add("wheel", GET_WHEEL_DELTA_WPARAM(wParam), MAKELONG(LOWORD(lParam), HIWORD(lParam)));
            return 0;
        case kInsertProbe: {
            long long before = 0;
            {
                std::lock_guard<std::mutex> lock(Log().mutex);
                before = Log().dispInfoCount;
            }
            // Clears any update already pending, so that the check after the insertion sees only
            // what the insertion caused.
            ValidateRect(g_windows.list, nullptr);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(wParam);
            item.pszText = LPSTR_TEXTCALLBACKW;
            LRESULT index =
                SendMessageW(g_windows.list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            RECT update{};
            bool pending = GetUpdateRect(g_windows.list, &update, FALSE) != FALSE;
            bool asked = false;
            {
                std::lock_guard<std::mutex> lock(Log().mutex);
                asked = Log().dispInfoCount != before;
            }
            // The second value is 1 only if the list needs repainting and the request count did
            // not move during the call.
            Add("insert", index, pending && !asked);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT PadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN: {
            SHRGINFO info{};
            info.cbSize = 20;
            info.hwndClient = window;
            // The casts to short keep the sign, so a point left of or above the client area stays
            // negative.
            info.ptDown =
                POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            info.dwFlags = SHRG_RETURNCMD;
            DWORD result = SHRecognizeGesture(&info);
            // Recorded before the menu opens, because TrackPopupMenuEx does not return until it
            // closes and tests look at the gesture in between.
            Add("gesture", result);
            if (result == GN_CONTEXTMENU) {
                // The gesture works in client coordinates and the menu in screen coordinates. With
                // the pad as owner, the choice comes back to this procedure as WM_COMMAND.
                POINT p = info.ptDown;
                ClientToScreen(window, &p);
                TrackPopupMenuEx(g_context, 0, p.x, p.y, window, nullptr);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            Add("pad-move", static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_LBUTTONUP:
            Add("pad-up", static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_COMMAND:
            Add("pad-command", LOWORD(wParam));
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void Register(HINSTANCE instance, const WCHAR* name, WNDPROC proc) {
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = name;
    RegisterClassW(&wc);  // already there when a test runs the program again
}

}  // namespace

// Leaves onSelect and titleLength as they are, while draw goes back to Default. A test that
// changes the first two has to restore them itself.
void Record::Reset() {
    std::lock_guard<std::mutex> lock(mutex);
    events.clear();
    draw = Draw::Default;
    dispInfoCount = 0;
    minItem = maxItem = -1;
    minBuffer = 1 << 30;
    maxBuffer = -1;
    stateInCommand = -1;
}

// Returns copies in order of arrival and removes nothing, so a second call sees the same events.
// An empty name selects all of them.
std::vector<Event> Record::Take(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Event> out;
    for (const Event& e : events)
        if (what.empty() || e.what == what)
            out.push_back(e);
    return out;
}

// Created on the first call and kept for the whole process, so events outlast a run of the program
// until Reset.
Record& Log() {
    static Record record;
    return record;
}

// Like the three accessors below, returns null before the windows exist and after the program has
// ended.
HWND MainWindow() {
    std::lock_guard<std::mutex> lock(Log().mutex);
    return g_windows.main;
}
HWND ListView() {
    std::lock_guard<std::mutex> lock(Log().mutex);
    return g_windows.list;
}
HWND MenuBar() {
    std::lock_guard<std::mutex> lock(Log().mutex);
    return g_windows.bar;
}
HWND Pad() {
    std::lock_guard<std::mutex> lock(Log().mutex);
    return g_windows.pad;
}

int ProgramMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    DrawStrip();
    QvRegisterResources(&kResources);
    InitCommonControls();
    Register(instance, kMainClass, MainProc);
    Register(instance, kPadClass, PadProc);
    BuildMenus();
    HWND window =
        CreateWindowExW(0, kMainClass, u"Lists", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    RECT bar{};
    // WM_CREATE has been handled by the time CreateWindowExW returns, so the bar is known here.
    // The window gives up the bar's height at its bottom: one ending at 320 with a 26-pixel bar
    // then ends at 294.
    if (HWND mb = MenuBar()) {
        GetWindowRect(mb, &bar);
        RECT r{};
        GetWindowRect(window, &r);
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left,
                     r.bottom - r.top - (bar.bottom - bar.top), SWP_NOZORDER | SWP_NOREDRAW);
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    SetFocus(ListView());
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // These menus belong to no window, so they are destroyed by hand. The reference lets each
    // entry be cleared, ready for another run in the same process.
    for (HMENU& m : g_menus) {
        DestroyMenu(m);
        m = nullptr;
    }
    DestroyMenu(g_context);
    g_context = nullptr;
    std::lock_guard<std::mutex> lock(Log().mutex);
    g_windows = Windows{};
    return static_cast<int>(msg.wParam);
}

}  // namespace lists
