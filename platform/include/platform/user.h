// Windows, messages, threads' message queues, timers, input, focus, painting, scroll bars, the
// clipboard, system colours and resources: the window side of the device layer.
//
// A window belongs to the thread that created it; its procedure runs only on that thread.
// PostMessageW is safe from any thread; SendMessageW to another thread's window blocks until
// that thread has run the procedure, and every thread runs the messages sent to it whenever
// it waits inside the layer. Calls that take a window refuse a stale or forged handle (FALSE,
// 0 or NULL); a send to a window that no longer exists, or to NULL, returns 0.
#pragma once

#include "platform/resource.h"
#include "platform/types.h"

QV_DECLARE_HANDLE(HBRUSH);
QV_DECLARE_HANDLE(HCURSOR);

typedef int16_t SHORT;
typedef WORD ATOM;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// The program's entry point, which the layer's main calls (show state SW_SHOW).
int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

// ---- Messages -----------------------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NOTIFY 0x004E
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_MOUSEWHEEL 0x020A
#define WM_CAPTURECHANGED 0x0215
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_ACTIVATE's low word.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// Mouse messages' wParam. A tap-and-hold made at once (the right mouse button of a desktop)
// arrives as WM_LBUTTONDOWN with MK_LBUTTON | MK_RBUTTON.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

// WM_MOUSEWHEEL: the wheel turned under the pointer. The high word of wParam is the turn, in
// units of WHEEL_DELTA a notch (positive away from the user: scroll up), and may be a part of
// a notch on a fine-grained wheel; its low word the MK_ keys held. lParam is the pointer's
// screen position. The message goes to the deepest visible window under the pointer;
// DefWindowProcW hands it to the parent of a child window.
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(w) ((short)HIWORD(w))

// Rows or lines a window scrolls for one notch of the wheel, as desktops do.
constexpr int kWheelStepsPerNotch = 3;

// The whole notches of the WM_MOUSEWHEEL turn in `wParam` (positive away from the user: scroll
// up), with `carry` holding the part of a notch left over from the turns before, since a
// fine-grained wheel turns by parts. A turn the other way drops the carry. Each window that
// scrolls by the wheel keeps its own carry.
inline int WheelNotches(int& carry, WPARAM wParam) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if ((carry > 0 && delta < 0) || (carry < 0 && delta > 0))
        carry = 0;
    carry += delta;
    const int notches = carry / WHEEL_DELTA;
    carry -= notches * WHEEL_DELTA;
    return notches;
}

// WM_SIZE's wParam.
#define SIZE_RESTORED 0

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Waits for the next posted message, input, paint or timer tick of the calling thread (for
// `window` and its children, or every window of the thread when NULL; `first`..`last` limits
// the message numbers unless both are 0), running sent messages meanwhile. Returns FALSE for
// WM_QUIT, TRUE otherwise. WM_PAINT and WM_TIMER come only when nothing else is queued.
BOOL GetMessageW(LPMSG msg, HWND window, UINT first, UINT last);
// As GetMessageW without waiting; FALSE when nothing is there. PM_REMOVE takes the message.
BOOL PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
// Characters come from the device as WM_CHAR already, so this never adds one; TRUE for key
// messages.
BOOL TranslateMessage(const MSG* msg);
// Runs the window procedure (or a timer's TIMERPROC) for the message; 0 for a stale window.
LRESULT DispatchMessageW(const MSG* msg);
// Queues a message for the window's thread; FALSE for a stale window. A NULL window posts to
// the calling thread.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the window procedure on the window's thread and returns its result.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the calling thread's GetMessageW return FALSE once its queue is empty.
void PostQuitMessage(int exitCode);
// TRUE when the calling thread is inside a SendMessageW from another thread.
BOOL InSendMessage();

// ---- Window classes -----------------------------------------------------------------------

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

// Registers a class; names are compared without regard to ASCII case. 0 when the name is taken
// or missing.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass);

// ---- Windows ------------------------------------------------------------------------------

#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u

// A top-level window with this extended style never becomes the active window (menu bars,
// drop-down lists).
#define WS_EX_NOACTIVATE 0x08000000u
#define WS_EX_TOPMOST 0x00000008u

#define CW_USEDEFAULT ((int)0x80000000)

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

// Creates a window: top-level (no parent), owned (a parent without WS_CHILD) or child
// (WS_CHILD; `menu` is then the control id). CW_USEDEFAULT gives a top-level window the
// screen below the taskbar strip, (0, 26)-(240, 320). WM_CREATE runs before the call returns;
// a WM_CREATE result of -1 destroys the window and gives NULL.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
#define CreateWindowW(cls, name, style, x, y, w, h, parent, menu, inst, param) \
    CreateWindowExW(0, cls, name, style, x, y, w, h, parent, menu, inst, param)

// Sends WM_DESTROY to the window while its children exist, then destroys the children (each
// the same way), then the windows it owns. Only the window's own thread may destroy it.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsChild(HWND parent, HWND window);
HWND GetParent(HWND window);

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
// Siblings in z-order (GW_HWNDFIRST is the topmost), the owner or the topmost child.
HWND GetWindow(HWND window, UINT relation);

// The top-level window of that class and title (either may be NULL), also another running
// program's; NULL when there is none. A NULL with the last error ERROR_TIMEOUT says that
// another process of ours is registered for that window but gave none in time (see the
// single-instance registry): it runs, and does not answer.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

#define GWL_WNDPROC (-4)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
// Extra window bytes (cbWndExtra) are read and written as LONG at offsets 0, 4, ...; the
// layer keeps GWL_USERDATA and DWL_ values for every window.
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_SHOWNA 8
// Shows or hides; returns whether it was visible before.
BOOL ShowWindow(HWND window, int command);
// Paints the window now if it has anything to paint (sends WM_PAINT).
BOOL UpdateWindow(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)(intptr_t)-1)
#define HWND_NOTOPMOST ((HWND)(intptr_t)-2)
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// The client rectangle (0, 0, width, height); scroll bars do not change it.
BOOL GetClientRect(HWND window, LPRECT rect);
// The window's rectangle in screen coordinates.
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// The deepest visible, enabled window under a screen point, or NULL.
HWND WindowFromPoint(POINT point);

// ---- Window text --------------------------------------------------------------------------

// These go through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH, so controls can keep their
// own text; DefWindowProcW keeps the window's text. Get copies at most `size` - 1 units and
// always terminates when `size` > 0.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR buffer, int size);
int GetWindowTextLengthW(HWND window);

// ---- Default processing -------------------------------------------------------------------

// WM_CLOSE destroys the window, WM_ERASEBKGND fills the update area with the class brush,
// WM_PAINT validates, the text messages keep the window's text; everything else gives 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Painting -----------------------------------------------------------------------------

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// Adds a client rectangle (NULL: the whole client area) to the update region; `erase` asks
// for WM_ERASEBKGND at the next BeginPaint.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
// The bounding rectangle of the update region; FALSE when it is empty.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Starts painting the update region: erases it first when asked, validates it and returns a
// device context clipped to it (and to the client area, less scroll bars). Works outside
// WM_PAINT and on hidden windows; with nothing to update the context draws nothing.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A device context for the whole client area (less scroll bars); NULL gives one for a
// scratch surface the size of the screen, for measuring. Released with ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// ---- Timers -------------------------------------------------------------------------------

// Starts or restarts a timer on the device clock. With a window, `id` names it and WM_TIMER
// goes to the window (or to `proc` when given); without one a new id is returned and the tick
// goes to `proc` through the calling thread's message loop, modal loops included. 0 on
// failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
// Stops a timer, from any thread: no tick of it is delivered after this returns.
BOOL KillTimer(HWND window, UINT_PTR id);
// Milliseconds on the device clock.
DWORD GetTickCount();

// ---- Input and focus ----------------------------------------------------------------------

#define VK_LBUTTON 0x01
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F6 0x75
#define VK_OEM_PLUS 0xBB
#define VK_OEM_MINUS 0xBD
// Letters and digits are their ASCII capitals and digits ('A' = 0x41, '0' = 0x30).

// Bit 15 set while the key is down: GetKeyState as of the key messages the calling thread has
// taken from its queue so far (what the message being handled saw), GetAsyncKeyState now.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);

// Keys go to the focus window, or to the active top-level window when none has the focus.
// Returns the previous focus window.
HWND SetFocus(HWND window);
HWND GetFocus();
// Stylus messages go to the capture window, wherever the stylus is.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// Makes a top-level window the active one (WM_ACTIVATE to the old and the new); bit 0 of the
// handle is ignored, and another program's window found by FindWindowW is brought to the
// front of the host's desktop.
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();

// ---- Scroll bars --------------------------------------------------------------------------

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2

#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

#define SIF_RANGE 0x0001u
#define SIF_PAGE 0x0002u
#define SIF_POS 0x0004u
#define SIF_DISABLENOSCROLL 0x0008u
#define SIF_TRACKPOS 0x0010u
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

struct SCROLLINFO {
    UINT cbSize;  // never checked
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

// The window's own bars: a bar lies over the rightmost (SB_VERT) or bottom (SB_HORZ) 12 pixels
// of the client area and is shown while max - min + 1 > page. The position is kept within
// min .. max - page + 1 (min when the page is larger than the range). Returns the position; a
// call that changes nothing repaints nothing, a change repaints only the bar.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
// Works while the bar is hidden. nTrackPos is the thumb's position during a drag.
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw);

// ---- Accelerators -------------------------------------------------------------------------

// ACCEL's fVirt bits.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

// Matches WM_KEYDOWN (virtual keys, with the Shift/Ctrl/Alt state) or WM_CHAR (character
// keys) against the table; a match sends WM_COMMAND (command, 1) to `window` and returns 1,
// and the caller then neither translates nor dispatches the message. 0 when nothing matched.
int TranslateAcceleratorW(HWND window, HACCEL table, LPMSG msg);
BOOL DestroyAcceleratorTable(HACCEL table);

// ---- Clipboard ----------------------------------------------------------------------------

#define CF_TEXT 1
#define CF_UNICODETEXT 13

// One thread at a time opens the clipboard; FALSE while another has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees the data set before and takes ownership of the clipboard.
BOOL EmptyClipboard();
// After OpenClipboard and EmptyClipboard: takes ownership of a LocalAlloc block of
// zero-terminated UTF-16 text (read up to the first zero within LocalSize) and offers it to
// the host. NULL on failure (the caller keeps the block).
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's text as a block owned by the clipboard, valid until the clipboard changes or
// is closed; the host's text when another program put some there. NULL when there is none.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

// The text selected in any program of the host desktop (X11's primary selection), copied into
// `buffer` with a terminator and cut to `units` - 1 units; returns the units copied, 0 when
// nothing is selected, the selection is not text, or the host does not give it. Only the
// thread of the desktop window may ask.
int QvGetHostSelectionText(LPWSTR buffer, int units);

// ---- Data handed to a window, also one of another process ---------------------------------

#define WM_COPYDATA 0x004A
typedef struct tagCOPYDATASTRUCT {
    ULONG_PTR dwData;  // what the data is, for the receiver
    DWORD cbData;      // bytes at lpData
    LPVOID lpData;
} COPYDATASTRUCT, *PCOPYDATASTRUCT;
// SendMessageW(window, WM_COPYDATA, sender, &data) hands the bytes to the window's procedure
// as WM_COPYDATA (the record and its bytes valid during that call). To a window of another
// process (found by FindWindowW) the data travels through the single-instance socket, at most
// kMaxCopyDataBytes of it; that process queues it for its window's thread and the send returns
// TRUE once it is queued, FALSE when the process did not take it (gone, not answering within a
// few seconds, too much data).
constexpr DWORD kMaxCopyDataBytes = 8192;

// ---- System colours -----------------------------------------------------------------------

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
// A colour as 0x00BBGGRR; 0 for an unknown index.
DWORD GetSysColor(int index);

// ---- Resources ----------------------------------------------------------------------------

#define MAKEINTRESOURCEW(i) ((LPWSTR)(ULONG_PTR)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

#define ERROR_RESOURCE_NOT_FOUND 1814

// The program's instance, which the layer's main passes to WinMain.
HINSTANCE QvProgramInstance();

// All resource calls read the table the program registered (platform/resource.h); `instance`
// is the instance WinMain received, or NULL.

// Copies string `id` (cut to `size` - 1 units, always terminated when `size` > 0) and returns
// the units copied; 0 when there is no such string.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
// The icon resource `name` (MAKEINTRESOURCEW(id)); NULL when there is none. Icons are shared:
// never destroyed.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// A fresh accelerator table from the resource; NULL when there is none.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
// A menu tree built from the menu resource; the caller owns it (DestroyMenu). NULL when none.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
// Finds a resource of a type (RT_DIALOG, RT_MENU, RT_BITMAP, RT_GROUP_ICON, RT_ACCELERATOR,
// RT_STRING); NULL when there is none.
HRSRC FindResourceW(HINSTANCE instance, LPCWSTR name, LPCWSTR type);
// The resource's data: for RT_DIALOG a `const QvDialogResource*`, for RT_MENU a
// `const QvMenuResource*`, for RT_BITMAP a `const QvImageResource*`. NULL for a bad handle.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
