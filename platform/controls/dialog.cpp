// Modal dialogs: the dialog window class, its default processing and keyboard handling (Tab
// between tab stops, Enter for the focused push button or the default button, Escape for
// IDCANCEL), dialogs from templates in dialog units, and the shell's SHInitDialog with the
// taskbar's OK button.
#include <algorithm>
#include <memory>
#include <vector>

#include "backend/backend.h"
#include "controls/control_util.h"
#include "controls/dialog_internal.h"
#include "shell/taskbar.h"
#include "user/modal.h"

namespace qv::controls {
namespace {

// Runs a dialog as a nested message loop: a layout becomes a hidden window with its controls, the
// dialog procedure sets it up through WM_INITDIALOG, and the loop then turns until the dialog is
// ended or destroyed. Template functions convert dialog units to pixels and feed the same loop.
// The window owns its DialogState and frees it on WM_NCDESTROY, while the outcome sits in a shared
// ModalEnd that the loop can still read afterwards. Each message goes to the dialog procedure
// first and to the default processing when that declines it. EndDialog merely marks the end; the
// loop's function destroys the window.
constexpr const WCHAR* kDialogClass = u"QvDialog";
constexpr const WCHAR* kDoneButtonClass = u"QvDoneButton";
constexpr int kStateOffset = 16;  // 0, 4 and 8 are the program's DWL_ values
// Sixteen bytes for the program's values plus one eight-byte state pointer at kStateOffset make
// 24; moving the offset means changing this size too.
constexpr int kDialogExtra = 24;
constexpr int kWorkTop = kTaskbarHeight;
constexpr int kScreenW = kScreenWidth;
constexpr int kScreenH = kScreenHeight;

// What ending the dialog leaves for its modal loop; shared so that it outlives the window.
struct ModalEnd {
    // Set by EndDialog, and also by WM_NCDESTROY, so a dialog destroyed directly stops its loop as
    // well, with the result left at 0 unless EndDialog had set one.
    bool ended = false;
    INT_PTR result = 0;
};

// Created by RunModalDialog and handed to the window as its creation parameter. Once creation
// succeeds, the window's WM_NCDESTROY deletes it, so code that calls out to a dialog procedure
// must look it up again with DialogOf before using it.
struct DialogState {
    DLGPROC proc = nullptr;
    std::shared_ptr<ModalEnd> end = std::make_shared<ModalEnd>();
    std::vector<HWND> items;  // in template order: the tab order
    // Pixel sizes behind the dialog units: four horizontal units make one baseX and eight vertical
    // units one baseY. MapDialogRect reads them later.
    int baseX = 0;
    int baseY = 0;
    // What Enter clicks when the focus is not on a push button. It starts as IDOK, so Enter sends
    // IDOK even in a dialog that names no default button.
    int defaultId = IDOK;
    bool captionBand = false;
    // The window over the taskbar's OK button, kept so that repeated SHInitDialog calls create it
    // once.
    HWND doneButton = nullptr;
};

LRESULT DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Compares the window procedure before reading the extra bytes, because other classes may keep
// something else, or nothing, at that offset. Gives null before WM_CREATE has stored the state and
// again once WM_NCDESTROY has cleared it, which is how callers notice that a dialog has gone.
DialogState* DialogOf(HWND window) {
    if (!window || GetWindowLongPtrW(window, GWL_WNDPROC) != reinterpret_cast<LONG_PTR>(DialogProc))
        return nullptr;
    return reinterpret_cast<DialogState*>(GetWindowLongPtrW(window, kStateOffset));
}

bool IsPointerMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE ||
           message == WM_MOUSEWHEEL;
}

// Whether `window` is the dialog, one of its controls or a pop-up it owns (a combobox list).
bool BelongsTo(HWND dialog, HWND window) {
    // GetParent gives the parent of a child window but the owner of a pop-up, so one walk covers
    // both controls and owned windows such as the taskbar's OK window.
    for (HWND h = window; h; h = GetParent(h))
        if (h == dialog)
            return true;
    return false;
}

// The item's own visibility counts, not its dialog's: the first tab stop is chosen while the
// dialog is still hidden.
bool CanTakeFocus(HWND item) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(item, GWL_STYLE));
    return (style & WS_VISIBLE) && (style & WS_TABSTOP) && IsWindowEnabled(item);
}

// Moves the focus and, for a control that reports DLGC_HASSETSEL, selects its whole text (0 to
// -1), so that typing replaces what was there.
void FocusItem(HWND item) {
    SetFocus(item);
    if (SendMessageW(item, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(item, EM_SETSEL, 0, -1);
}

HWND FirstTabStop(const DialogState& s) {
    for (HWND item : s.items)
        if (CanTakeFocus(item))
            return item;
    return nullptr;
}

// The next (or previous) tab stop after the item that holds the focus, wrapping round.
HWND NextTabStop(const DialogState& s, HWND focus, bool backwards) {
    int n = static_cast<int>(s.items.size());
    if (n == 0)
        return nullptr;
    // Stays -1 when no item holds the focus; the search then starts at the first item, or at the
    // last when going backwards. IsChild also matches a focus held by a window inside an item.
    int at = -1;
    for (int i = 0; i < n; ++i) {
        HWND item = s.items[static_cast<size_t>(i)];
        if (item == focus || IsChild(item, focus))
            at = i;
    }
    // Tries up to n places, the last being the starting item itself, so a lone tab stop finds
    // itself again. Adding n before the second remainder keeps the index from going negative: with
    // 4 items, going back from 0 gives (-1 % 4 + 4) % 4 = 3.
    for (int step = 1; step <= n; ++step) {
        int i = at < 0 ? (backwards ? n - step : step - 1)
                       : ((at + (backwards ? -step : step)) % n + n) % n;
        HWND item = s.items[static_cast<size_t>(i)];
        if (CanTakeFocus(item))
            return item;
    }
    return nullptr;
}

// Sends the command a click on that button would send. A disabled button blocks it, so Escape or
// WM_CLOSE does nothing while IDCANCEL is disabled; a missing button does not, and the dialog
// procedure then gets the id with a null handle.
void ClickCommand(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The dialog's own keys, before the focused control sees them. True when handled.
bool HandleDialogKey(HWND dialog, DialogState& s, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !BelongsTo(dialog, msg.hwnd))
        return false;
    // Asks the control that the key was meant for, passing the message along so that its answer
    // can depend on the key. The dialog itself is not asked and counts as wanting no keys.
    LRESULT code = msg.hwnd == dialog ? 0
                                      : SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam,
                                                     reinterpret_cast<LPARAM>(&msg));
    if (code & DLGC_WANTALLKEYS)
        return false;
    switch (msg.wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB)
                return false;
            bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            if (HWND next = NextTabStop(s, GetFocus(), back))
                FocusItem(next);
            return true;
        }
        case VK_RETURN: {
            HWND focus = GetFocus();
            // Any push button with the focus takes Enter for itself, default or not. Otherwise the
            // default id is asked for with a message, which lets the dialog procedure supply its
            // own answer.
            LRESULT focusCode = focus && BelongsTo(dialog, focus) && focus != dialog
                                    ? SendMessageW(focus, WM_GETDLGCODE, 0, 0)
                                    : 0;
            if (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                ClickCommand(dialog, GetDlgCtrlID(focus));
            else
                ClickCommand(dialog, LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)));
            return true;
        }
        case VK_ESCAPE:
            ClickCommand(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

void PaintDialog(HWND window, const DialogState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(window, &client);
    FillColor(dc, client, GetSysColor(COLOR_WINDOW));
    if (s.captionBand) {
        int band = CaptionBandHeight();
        RECT r{0, 0, client.right, band};
        FillColor(dc, r, GetSysColor(COLOR_ACTIVECAPTION));
        std::u16string caption = WindowText(window);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        // The right edge never falls below the left one, even in a client area narrower than the
        // two 4-pixel margins.
        RECT text{4, 0, std::max<LONG>(4, client.right - 4), band};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    EndPaint(window, &ps);
}

LRESULT DefaultProcessing(HWND window, DialogState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            ClickCommand(window, IDCANCEL);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, since PaintDialog fills the whole client area;
            // erasing here as well would only paint it twice.
            return 1;
        case WM_PAINT:
            PaintDialog(window, s);
            return 0;
        case DM_GETDEFID:
            // The id goes in the low word and DC_HASDEFID in the high one, so readers must take
            // LOWORD, as the Enter key's handling does.
            return MAKELONG(s.defaultId, DC_HASDEFID);
        case DM_SETDEFID: {
            int id = static_cast<int>(wParam);
            for (HWND item : s.items) {
                LRESULT code = SendMessageW(item, WM_GETDLGCODE, 0, 0);
                // Items that are not push buttons are passed over: BM_SETSTYLE would turn a check
                // box, for instance, into a push button.
                if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                    continue;
                bool isDefault = GetDlgCtrlID(item) == id;
                SendMessageW(item, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
            }
            s.defaultId = id;
            return TRUE;
        }
        case WM_NEXTDLGCTL: {
            HWND next =
                lParam ? reinterpret_cast<HWND>(wParam) : NextTabStop(s, GetFocus(), wParam != 0);
            if (next)
                FocusItem(next);
            return 0;
        }
        case WM_SETFOCUS:
            // A focus given to the dialog window is handed on to its first tab stop. With no tab
            // stop the dialog keeps it, and its keys still work through HandleDialogKey.
            if (HWND first = FirstTabStop(s))
                FocusItem(first);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The creation parameter is the DialogState. Messages that arrive before this one find no
        // state and get the system's default processing.
        SetWindowLongPtrW(window, kStateOffset, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return 0;
    }
    DialogState* s = DialogOf(window);
    if (!s)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Marks the end before the state goes: the loop holds its own reference to ModalEnd, so
        // this is what it still sees. The pointer is cleared before the delete so that DialogOf
        // cannot return a freed state. The dialog procedure is not given this message.
        s->end->ended = true;
        SetTaskbarDoneButton(window, false);
        SetWindowLongPtrW(window, kStateOffset, 0);
        delete s;
        return 0;
    }
    INT_PTR handled = s->proc ? s->proc(window, message, wParam, lParam) : FALSE;
    s = DialogOf(window);  // the procedure may have destroyed the dialog
    if (!s)
        return 0;
    if (handled) {
        // WM_INITDIALOG's return value is the answer itself and decides whether RunModalDialog
        // sets the focus. For other messages a nonzero return only means "handled", and the answer
        // is what the procedure left in DWL_MSGRESULT.
        if (message == WM_INITDIALOG)
            return handled;
        return GetWindowLongPtrW(window, DWL_MSGRESULT);
    }
    return DefaultProcessing(window, *s, message, wParam, lParam);
}

// The OK button of the taskbar strip: the strip paints it; this window over it, owned by the
// dialog, takes the tap.
LRESULT DoneButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONUP: {
            RECT r{};
            GetClientRect(window, &r);
            // The coordinates are signed 16-bit values: read unsigned, a release just left of the
            // window, at x = -1, would become 65535.
            int x = static_cast<short>(LOWORD(lParam));
            int y = static_cast<short>(HIWORD(lParam));
            HWND dialog = GetWindow(window, GW_OWNER);
            // The tap counts when it is released inside the window and the dialog is in the
            // foreground with its OK button showing. The command is posted, so the dialog handles
            // it after this message has returned.
            if (x >= 0 && y >= 0 && x < r.right && y < r.bottom && dialog &&
                TaskbarHasDoneButton(dialog) && GetForegroundWindow() == dialog)
                PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Draws nothing, but the BeginPaint and EndPaint pair still validates the window;
            // without it WM_PAINT would keep coming.
            if (BeginPaint(window, &ps))
                EndPaint(window, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Climbs from a child control to the window that holds it, because disabling the owner and
// bringing it to the front work on top-level windows.
HWND TopLevelOf(HWND window) {
    HWND h = window;
    while (h && (GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
        h = GetParent(h);
    return h;
}

// Horizontal dialog units to pixels, units * base / 4 rounded to the nearest, halves away from
// zero. With a base of 6, 7 units give (42 + 2) / 4 = 11 and -7 give -11. The clamp bounds wild
// template values, so that adding a position and a size cannot overflow.
int ToPixels(int units, int base) {
    long v = static_cast<long>(units) * base;
    v = v >= 0 ? (v + 2) / 4 : -((-v + 2) / 4);
    return static_cast<int>(std::clamp<long>(v, -4096, 4096));
}

// The vertical counterpart, in eighths of the text height: with a base of 12, 10 units give (120 +
// 4) / 8 = 15.
int ToPixelsY(int units, int base) {
    long v = static_cast<long>(units) * base;
    v = v >= 0 ? (v + 4) / 8 : -((-v + 4) / 8);
    return static_cast<int>(std::clamp<long>(v, -4096, 4096));
}

// The caller deletes the font, which is null when the template asks for none. The bases are
// fallbacks, kept when the device gives no usable text metrics.
struct TemplateFont {
    HFONT font = nullptr;
    int baseX = 6;
    int baseY = 12;
};

TemplateFont FontForTemplate(const QvDialogResource& t) {
    TemplateFont f;
    if ((t.style & DS_SETFONT) && t.pointSize > 0) {
        LOGFONTW lf{};
        // Points to pixels at 96 per inch, rounded: 9 points give (864 + 36) / 72 = 12. The minus
        // sign asks for a character height, not a cell height.
        lf.lfHeight = -((static_cast<LONG>(t.pointSize) * 96 + 36) / 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = GB2312_CHARSET;
        // Copies at most LF_FACESIZE - 1 units; the zeroed structure supplies the terminator.
        if (t.fontFace)
            for (int i = 0; i < LF_FACESIZE - 1 && t.fontFace[i]; ++i)
                lf.lfFaceName[i] = t.fontFace[i];
        f.font = CreateFontIndirectW(&lf);
    }
    HDC dc = GetDC(nullptr);
    if (dc) {
        FontScope scope(dc, f.font);
        TEXTMETRICW tm{};
        if (GetTextMetricsW(dc, &tm)) {
            if (tm.tmAveCharWidth > 0)
                f.baseX = tm.tmAveCharWidth;
            if (tm.tmHeight > 0)
                f.baseY = tm.tmHeight;
        }
        ReleaseDC(nullptr, dc);
    }
    return f;
}

// A window's outer size for a client size, as the window code frames it.
int FrameFor(DWORD style) {
    // WS_CAPTION contains the WS_BORDER bit, so the whole mask is compared first; otherwise a
    // captioned window would be taken for a bordered one.
    if ((style & WS_CAPTION) == WS_CAPTION)
        return 0;  // the caption lives in the strip
    return (style & WS_BORDER) ? 1 : 0;
}

// Centres within the area below the taskbar strip. A size too large for that area is cut down to
// it, so the window never starts under the strip or off the screen.
RECT CentredRect(int width, int height) {
    width = std::clamp(width, 0, kScreenW);
    height = std::clamp(height, 0, kScreenH - kWorkTop);
    int x = (kScreenW - width) / 2;
    int y = kWorkTop + (kScreenH - kWorkTop - height) / 2;
    return RECT{x, y, x + width, y + height};
}

}  // namespace

int CaptionBandHeight() {
    HDC dc = GetDC(nullptr);
    int h = dc ? FontHeight(dc) : 12;
    if (dc)
        ReleaseDC(nullptr, dc);
    // Six pixels more than the text: the vertically centred caption gets three above and three
    // below, and a 12-pixel font makes an 18-pixel band.
    return h + 6;
}

INT_PTR RunModalDialog(HINSTANCE instance, const DialogLayout& layout, HWND owner, DLGPROC proc,
                       LPARAM param) {
    RegisterBasicControlClasses();
    ModalLoopScope modal;  // hand-overs from other processes wait until it ends
    HWND ownerTop = TopLevelOf(owner);
    HWND previousFocus = GetFocus();
    // Remembers whether this call is the one that disables the owner. An owner already disabled,
    // say by an outer dialog, is left disabled when this one ends.
    bool ownerWasEnabled = ownerTop && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled)
        EnableWindow(ownerTop, FALSE);
    auto restoreOwner = [&] {
        if (ownerWasEnabled && IsWindow(ownerTop))
            EnableWindow(ownerTop, TRUE);
    };

    auto* state = new DialogState;
    state->proc = proc;
    state->baseX = layout.baseX;
    state->baseY = layout.baseY;
    state->captionBand = layout.captionBand;
    std::shared_ptr<ModalEnd> end = state->end;
    const RECT& r = layout.rect;
    // WS_VISIBLE is taken off so that the dialog stays hidden until its controls exist and
    // WM_INITDIALOG has run.
    HWND dialog =
        CreateWindowExW(layout.exStyle, kDialogClass, layout.caption.c_str(),
                        (layout.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP, r.left, r.top,
                        r.right - r.left, r.bottom - r.top, ownerTop, nullptr, instance, state);
    if (!dialog) {
        delete state;
        restoreOwner();
        return -1;
    }
    for (const DialogItem& item : layout.items) {
        HWND control = CreateWindowExW(
            item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
            item.rect.left, item.rect.top, item.rect.right - item.rect.left,
            item.rect.bottom - item.rect.top, dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<WORD>(item.id))), instance,
            nullptr);
        if (!control)
            continue;  // an unknown class leaves the item out
        if (layout.font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(layout.font), FALSE);
        if (item.imageId)
            SendMessageW(
                control, STM_SETICON,
                reinterpret_cast<WPARAM>(LoadIconW(instance, MAKEINTRESOURCEW(item.imageId))), 0);
        // The style bits alone are not enough: other classes use the same values, and a static
        // with SS_CENTER also has 1 in its low bits, like BS_DEFPUSHBUTTON. The control's own
        // answer settles it.
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            state->defaultId = item.id;
        state->items.push_back(control);
    }

    HWND first = FirstTabStop(*state);
    LRESULT setFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The procedure may have called EndDialog while initialising; the dialog is then never shown
    // and the loop below does not start. Testing the end first also keeps `state` from being used
    // after its window has gone.
    if (!end->ended && IsWindow(dialog)) {
        ShowWindow(dialog, SW_SHOW);
        SetForegroundWindow(dialog);
        if (setFocus) {
            // Searched again, not taken from `first`, because WM_INITDIALOG may have disabled,
            // hidden or enabled controls.
            if (HWND target = FirstTabStop(*state))
                FocusItem(target);
            else
                SetFocus(dialog);
        }
    }
    while (!end->ended && IsWindow(dialog)) {
        MSG msg{};
        int got = ModalGetMessage(&msg, -1);
        if (got == 0)
            break;  // the thread is quitting: the quit message stays for its loop
        if (got < 0)
            continue;
        // Drops pointer input for windows outside the dialog, which makes it modal to the thread's
        // other windows too, not just to its owner. Their other messages, such as paints, are
        // still dispatched.
        if (IsPointerMessage(msg.message) && !BelongsTo(dialog, msg.hwnd))
            continue;
        DialogState* s = DialogOf(dialog);
        if (s && HandleDialogKey(dialog, *s, msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The owner comes back first, so that it is what becomes active when the dialog goes.
    restoreOwner();
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    // Returns the focus to the exact control that had it, if it still exists; otherwise the owner
    // at least comes to the front.
    if (previousFocus && IsWindow(previousFocus)) {
        SetForegroundWindow(TopLevelOf(previousFocus));
        SetFocus(previousFocus);
    } else if (ownerTop && IsWindow(ownerTop)) {
        SetForegroundWindow(ownerTop);
    }
    return end->ended ? end->result : 0;
}

void RegisterDialogClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DialogProc;
    wc.cbWndExtra = kDialogExtra;
    wc.lpszClassName = kDialogClass;
    RegisterClassW(&wc);
    WNDCLASSW done{};
    done.lpfnWndProc = DoneButtonProc;
    done.lpszClassName = kDoneButtonClass;
    RegisterClassW(&done);
}

}  // namespace qv::controls

namespace qv {

// Stays true after EndDialog until the window is really destroyed.
bool IsDialogWindow(HWND window) {
    return controls::DialogOf(window) != nullptr;
}

}  // namespace qv

using namespace qv;
using namespace qv::controls;

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM param) {
    // Rejects a null template, which includes a dialog resource that could not be locked, and one
    // that claims items but has no array of them.
    if (!dialogTemplate || (dialogTemplate->count > 0 && !dialogTemplate->items))
        return -1;
    const QvDialogResource& t = *dialogTemplate;
    TemplateFont font = FontForTemplate(t);
    DialogLayout layout;
    layout.style = t.style;
    layout.exStyle = t.exStyle;
    layout.caption = t.caption ? t.caption : u"";
    layout.font = font.font;
    layout.baseX = font.baseX;
    layout.baseY = font.baseY;
    int frame = FrameFor(t.style);
    // The template gives the client size, so a plain border adds its pixel on both sides: a client
    // width of 100 makes a window 102 wide.
    layout.rect = CentredRect(ToPixels(t.cx, font.baseX) + 2 * frame,
                              ToPixelsY(t.cy, font.baseY) + 2 * frame);
    for (size_t i = 0; i < t.count; ++i) {
        const QvDialogItemResource& it = t.items[i];
        if (!it.className)
            continue;
        DialogItem item;
        item.className = it.className;
        item.text = it.text ? it.text : u"";
        item.style = it.style;
        item.exStyle = it.exStyle;
        int x = ToPixels(it.x, font.baseX);
        int y = ToPixelsY(it.y, font.baseY);
        item.rect = RECT{x, y, x + ToPixels(it.cx, font.baseX), y + ToPixelsY(it.cy, font.baseY)};
        // Narrowing to a signed 16-bit value turns an id of 0xFFFF into -1; RunModalDialog casts
        // it back to a WORD for the control.
        item.id = static_cast<short>(it.id);
        item.imageId = it.imageId;
        layout.items.push_back(std::move(item));
    }
    INT_PTR result = RunModalDialog(instance, layout, owner, dialogProc, param);
    // The controls use this font without owning it, so it is deleted once the dialog and its
    // controls are gone.
    if (font.font)
        DeleteObject(font.font);
    return result;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC dialogProc,
                        LPARAM param) {
    HRSRC found = FindResourceW(instance, name, RT_DIALOG);
    if (!found)
        return -1;
    auto* t = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(instance, found)));
    return DialogBoxIndirectParamW(instance, t, owner, dialogProc, param);
}

// Records the result and returns at once, leaving the window alive, so the dialog procedure can go
// on using it after the call. A second call before the loop ends replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    if (!IsDialogWindow(dialog))
        return FALSE;
    DialogState* s = DialogOf(dialog);
    s->end->ended = true;
    s->end->result = result;
    PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    return TRUE;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size) {
    // Emptied first, so a missing item leaves an empty string and not the buffer's old contents.
    if (buffer && size > 0)
        buffer[0] = 0;
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    return static_cast<UINT>(GetWindowTextW(item, buffer, size));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessageW(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

// Converts in place with the bases the dialog was laid out with, so the result matches where a
// template item with the same units was put. With a baseX of 6, a left edge of 8 units becomes 12
// pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    if (!rect || !IsDialogWindow(dialog))
        return FALSE;
    DialogState* s = DialogOf(dialog);
    rect->left = ToPixels(rect->left, s->baseX);
    rect->right = ToPixels(rect->right, s->baseX);
    rect->top = ToPixelsY(rect->top, s->baseY);
    rect->bottom = ToPixelsY(rect->bottom, s->baseY);
    return TRUE;
}

BOOL SHInitDialog(PSHINITDLGINFO info) {
    if (!info || !IsDialogWindow(info->hDlg))
        return FALSE;
    if (!(info->dwMask & SHIDIM_FLAGS))
        return TRUE;
    HWND dialog = info->hDlg;
    DWORD flags = info->dwFlags;
    // Both sizing flags have the same effect: the dialog fills the screen below the taskbar strip.
    if (flags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG))
        SetWindowPos(dialog, nullptr, 0, kWorkTop, kScreenW, kScreenH - kWorkTop,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    if (flags & SHIDIF_DONEBUTTON) {
        DialogState* s = DialogOf(dialog);
        if (!s->doneButton) {
            RECT r = TaskbarOkButtonRect();
            // Owned by the dialog, so it is destroyed along with it and its taps pass the modal
            // loop's pointer filter. WS_EX_NOACTIVATE keeps a tap from taking the foreground,
            // which DoneButtonProc requires the dialog to have.
            s->doneButton = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, kDoneButtonClass, u"",
                                            WS_POPUP, r.left, r.top, r.right - r.left,
                                            r.bottom - r.top, dialog, nullptr, nullptr, nullptr);
            if (s->doneButton)
                ShowWindow(s->doneButton, SW_SHOWNA);
        }
        SetTaskbarDoneButton(dialog, true);
        InvalidateRect(dialog, nullptr, FALSE);  // the strip is composed with the next paint
    }
    // SHIDIF_SIPDOWN: the device has no input panel to lower.
    return TRUE;
}
