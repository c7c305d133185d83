// Creating and destroying windows, their relations and their stored values.
#include <algorithm>

#include "controls/basic_controls.h"
#include "platform/kernel.h"
#include "shell/instance_registry.h"
#include "user/class_lookup.h"
#include "user/copy_data.h"
#include "user/test_support.h"
#include "user/user_state.h"

namespace qv {
namespace {

// Keeps the order of the remaining windows, which is their stacking order, and does nothing when
// the window is not listed.
void Unlink(std::vector<HWND>& list, HWND window) {
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// The windows owned by `owner` (top-level windows whose owner it is).
std::vector<HWND> OwnedLocked(HWND owner) {
    // A copy, bottom to top: DestroyTree walks it while windows leave topLevels.
    std::vector<HWND> owned;
    for (HWND t : State().topLevels) {
        auto w = FindWindowLocked(t);
        if (w && w->owner == owner)
            owned.push_back(t);
    }
    return owned;
}

// Destroys a window with its children and the windows it owns, on the calling thread. The lock is
// released while each procedure runs, so any window may vanish in between; the lookup at the start
// makes a repeated call for the same handle harmless.
void DestroyTree(std::unique_lock<std::mutex>& lock, HWND window) {
    auto w = FindWindowLocked(window);
    if (!w || w->destroying)
        return;
    // Set before the first procedure call, so a DestroyWindow made from inside WM_DESTROY stops at
    // the test above instead of starting over.
    w->destroying = true;
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        MarkScreenDirtyLocked();
    }
    // Comes after the visible bit is cleared, because this moves activation, focus and capture
    // away from a window that must already count as hidden.
    WindowLeavingLocked(lock, window);
    CallWindowLocked(lock, window, WM_DESTROY, 0, 0);
    // The children exist while the window handles WM_DESTROY; then they go, topmost first.
    std::vector<HWND> children = w->children;
    // The loop needs the copy, since each destroyed child unlinks itself from w->children. A child
    // the procedure destroyed itself is no longer found and is skipped.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        DestroyTree(lock, *it);
    for (HWND owned : OwnedLocked(window))
        DestroyTree(lock, owned);
    // The handle still resolves here, so the procedure can read its stored values one last time;
    // only then is the window forgotten.
    CallWindowLocked(lock, window, WM_NCDESTROY, 0, 0);
    ForgetWindowLocked(window);
}

}  // namespace

// Also the last step of DestroyTree. Removing the handle first makes a second call for the same
// window return at once, while the returned pointer keeps the fields readable for the unlinking
// below.
void ForgetWindowLocked(HWND window) {
    UserState& s = State();
    auto w = s.windows.Remove(reinterpret_cast<uintptr_t>(window));
    if (!w)
        return;
    if (w->parent) {
        if (auto p = FindWindowLocked(w->parent))
            Unlink(p->children, window);
    } else {
        Unlink(s.topLevels, window);
    }
    // Children of a forgotten window cannot outlive it.
    for (HWND child : w->children) {
        // Without a parent the recursive call searches only topLevels, where a child is not
        // listed, so w->children stays unchanged while this loop walks it.
        if (auto c = FindWindowLocked(child))
            c->parent = nullptr;
        ForgetWindowLocked(child);
    }
    // A WM_TIMER already taken from the queue then finds no timer in DispatchTimer and is dropped.
    KillWindowTimersLocked(window);
    if (s.focus == window)
        s.focus = nullptr;
    if (s.active == window)
        s.active = nullptr;
    if (s.capture == window)
        s.capture = nullptr;
    if (s.barTrack.window == window)
        s.barTrack = BarTrack{};
    s.screenDirty = true;
    // Waiting threads evaluate their conditions again, as this window may be part of them.
    NotifyAllLocked();
}

// Takes the lock itself, so the caller must not hold it. A null class or title matches any, and
// the search runs from the topmost window down, so the upper of two matches wins.
HWND FindLocalTopLevel(LPCWSTR className, LPCWSTR windowName) {
    auto lock = LockState();
    // Null would pass IS_INTRESOURCE too, so it is tested first: null means any class, while an
    // integer atom finds nothing.
    if (className && IS_INTRESOURCE(className))
        return nullptr;
    auto cls = className ? FindClassLocked(className) : nullptr;
    if (className && !cls)
        return nullptr;
    for (auto it = State().topLevels.rbegin(); it != State().topLevels.rend(); ++it) {
        auto w = FindWindowLocked(*it);
        if (!w || w->destroying)
            continue;
        // Classes are compared as objects, not by name, and the title below must match in full,
        // including case.
        if (className && w->cls != cls)
            continue;
        if (windowName && w->text != windowName)
            continue;
        return *it;
    }
    return nullptr;
}

namespace {

// Another process asking for our windows (on the instance registry's own thread, which is no
// thread of the program's).
HWND ServeFind(LPCWSTR className, LPCWSTR windowName) {
    ExcludeCallingThreadFromIdle();
    return FindLocalTopLevel(className, windowName);
}

BOOL ServeRaise(HWND window) {
    ExcludeCallingThreadFromIdle();
    return SetForegroundWindow(window);
}

}  // namespace

// Climbs by parent and never by owner, so an owned dialog is its own top-level window. A handle
// that no longer resolves on the way up gives null.
HWND TopLevelOfLocked(HWND window) {
    for (;;) {
        auto w = FindWindowLocked(window);
        if (!w)
            return nullptr;
        if (!w->parent)
            return window;
        window = w->parent;
    }
}

}  // namespace qv

using namespace qv;

// Builds the window and links it into the lists under the lock, then sends WM_CREATE and WM_SIZE,
// and shows it last. The procedure can destroy the window at each of these steps, so the handle is
// looked up again before it is returned.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    RegisterBasicControlClasses();  // before the lock: it registers through RegisterClassW
    auto lock = LockState();
    UserState& s = State();
    auto cls = FindClassLocked(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    std::shared_ptr<Window> parentWindow;
    if (parent) {
        parentWindow = FindWindowLocked(parent);
        if (!parentWindow) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    // WS_CHILD decides what the parent argument means: the real parent for a child, which cannot
    // do without one, or else merely the source of the owner.
    bool child = (style & WS_CHILD) != 0;
    if (child && !parentWindow) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A default x replaces y as well, whatever y was; a top-level window then starts just below
    // the taskbar strip.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = child ? 0 : kTaskbarHeight;
    }
    // Likewise a default width replaces the height. The size reaches from the position to the
    // screen's edge, so x = 10 gives kScreenWidth - 10.
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : kScreenWidth - x;
        height = child ? 0 : kScreenHeight - y;
    }
    // A size of -5 by 5000 becomes 0 by 4096.
    width = std::clamp(width, 0, 4096);
    height = std::clamp(height, 0, 4096);

    auto w = std::make_shared<Window>();
    w->cls = cls;
    w->proc = cls->info.lpfnWndProc;
    w->style = style & ~WS_VISIBLE;  // shown after WM_CREATE
    w->exStyle = exStyle;
    w->instance = instance;
    if (child) {
        w->parent = parent;
        // For a child the menu argument carries the control id that GetDlgItem looks for.
        w->id = reinterpret_cast<UINT_PTR>(menu);
    } else if (parent) {
        // An owner is a top-level window: naming a button as parent makes the window around that
        // button the owner.
        w->owner = TopLevelOfLocked(parent);
    }
    w->rect = RECT{x, y, x + width, y + height};
    w->serial = ++s.windowsCreated;
    if (windowName)
        w->text = windowName;
    ThreadState& self = CurrentThreadLocked();
    // CurrentThreadLocked creates the map entry when needed, so it must run before this lookup of
    // the shared pointer.
    w->thread = s.threads[self.id];
    uintptr_t handle = s.windows.Add(w);
    // No list names the window yet, so there is nothing to unlink on this failure.
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HWND hwnd = reinterpret_cast<HWND>(handle);
    w->handle = hwnd;
    // The end of either list is the top, so a new window starts above its siblings.
    if (child)
        parentWindow->children.push_back(hwnd);
    else
        s.topLevels.push_back(hwnd);
    if (!child && !s.inputThread)
        s.inputThread = w->thread;
    // The flag is set before the lock is released, so two threads creating their first windows
    // together cannot both start the serving.
    bool firstTopLevel = !child && !s.servingOthers;
    if (firstTopLevel)
        s.servingOthers = true;
    DrawFrameLocked(*w);
    if (style & (WS_VSCROLL | WS_HSCROLL)) {
        // A bar asked for by style starts with an empty range, hidden until SetScrollInfo.
    }

    if (firstTopLevel) {
        // From the first top-level window on, other processes of ours can find our windows.
        lock.unlock();
        // Called without the lock, because ServeFind takes it on another thread. The new window is
        // already listed and can be found from here on.
        ServeLocalWindows(LocalWindows{ServeFind, ServeRaise, ServeCopyData});
        lock.lock();
    }
    // Copies, because cs points into these strings while the procedure runs without the lock and
    // may change the window's text.
    std::u16string name = w->text;
    std::u16string clsName = cls->name;
    // Carries the position and size after defaults and clamping, but the style as the caller gave
    // it, WS_VISIBLE included.
    CREATESTRUCTW cs{param,
                     instance,
                     menu,
                     parent,
                     height,
                     width,
                     y,
                     x,
                     static_cast<LONG>(style),
                     name.c_str(),
                     clsName.c_str(),
                     exStyle};
    LRESULT created = CallWindowLocked(lock, hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    if (!FindWindowLocked(hwnd))
        return nullptr;  // destroyed itself while being created
    // The procedure refused the window; it still gets WM_DESTROY and WM_NCDESTROY.
    if (created == -1) {
        DestroyTree(lock, hwnd);
        return nullptr;
    }
    // A bordered child of 100 by 50 is told 98 by 48, its client size.
    CallWindowLocked(lock, hwnd, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(ClientWidth(*w), ClientHeight(*w)));
    // ShowWindow takes the lock itself, and the mutex is not recursive.
    lock.unlock();
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Only the window's own thread may destroy it, since DestroyTree calls the procedures directly on
// the calling thread.
BOOL DestroyWindow(HWND window) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w || w->thread.get() != &CurrentThreadLocked())
        return FALSE;
    DestroyTree(lock, window);
    return TRUE;
}

// Still TRUE inside WM_DESTROY and WM_NCDESTROY, as the handle leaves the table after them.
BOOL IsWindow(HWND window) {
    auto lock = LockState();
    return FindWindowLocked(window) ? TRUE : FALSE;
}

// Any depth of descent counts. The window itself does not, and neither does ownership.
BOOL IsChild(HWND parent, HWND window) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = FindWindowLocked(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND window) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return nullptr;
    return w->parent ? w->parent : w->owner;
}

// An unknown relation gives null, as does a step past either end of the list.
HWND GetWindow(HWND window, UINT relation) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return nullptr;
    if (relation == GW_OWNER)
        return w->owner;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.back();
    const std::vector<HWND>* siblings = &State().topLevels;
    if (w->parent) {
        auto p = FindWindowLocked(w->parent);
        if (!p)
            return nullptr;
        siblings = &p->children;
    }
    // The lists run bottom to top; the relations count from the top.
    auto it = std::find(siblings->begin(), siblings->end(), window);
    if (it == siblings->end())
        return nullptr;
    // With siblings {A, B, C}, C is on top: GW_HWNDFIRST gives C, and from B GW_HWNDNEXT gives A
    // and GW_HWNDPREV gives C.
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings->back();
        case GW_HWNDLAST:
            return siblings->front();
        case GW_HWNDNEXT:
            return it == siblings->begin() ? nullptr : *(it - 1);
        case GW_HWNDPREV:
            return it + 1 == siblings->end() ? nullptr : *(it + 1);
        default:
            return nullptr;
    }
}

// Windows of this process win over those of others. The local search has released the lock by the
// time the remote one starts.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    SetLastError(ERROR_SUCCESS);
    if (HWND local = FindLocalTopLevel(className, windowName))
        return local;
    return FindRemoteWindow(className, windowName);
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return 0;
    switch (index) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_ID:
            return static_cast<LONG_PTR>(w->id);
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(w->exStyle);
        default:
            break;
    }
    // With 16 extra bytes index 12 passes (12 + 4 = 16) and 14 does not (18).
    if (index >= 0 && index + 4 > w->cls->info.cbWndExtra && index != 0 && index != 4 && index != 8)
        return 0;
    // Looks up without inserting; a value never set reads as 0. Values are keyed by their exact
    // index, so neighbouring offsets do not overlap as bytes would.
    auto it = w->longs.find(index);
    return it == w->longs.end() ? 0 : it->second;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
        case GWL_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(w->proc);
            // A null procedure is ignored, so the window keeps one that can be called.
            if (value)
                w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_ID:
            old = static_cast<LONG_PTR>(w->id);
            w->id = static_cast<UINT_PTR>(value);
            return old;
        case GWL_STYLE:
            old = static_cast<LONG_PTR>(w->style);
            // Visibility changes go through ShowWindow.
            w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
            return old;
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(w->exStyle);
            w->exStyle = static_cast<DWORD>(value);
            return old;
        default:
            break;
    }
    // Negative indexes other than the above (GWL_USERDATA) and the dialog values 0, 4 and 8
    // are kept for every window; other offsets must lie within the class's extra bytes.
    if (index >= 0 && index + 4 > w->cls->info.cbWndExtra && index != 0 && index != 4 && index != 8)
        return 0;
    // The first write to an index creates the entry as 0 and so returns 0.
    old = w->longs[index];
    w->longs[index] = value;
    return old;
}

// Keeps only what fits a LONG; a pointer stored through the Ptr variant can lose its upper bits
// where pointers are wider.
LONG GetWindowLongW(HWND window, int index) {
    return static_cast<LONG>(GetWindowLongPtrW(window, index));
}

LONG SetWindowLongW(HWND window, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(window, index, value));
}

int GetDlgCtrlID(HWND window) {
    return static_cast<int>(GetWindowLongPtrW(window, GWL_ID));
}

// Searches direct children only, from the bottom up, so of two with the same id the lower one is
// returned.
HWND GetDlgItem(HWND dialog, int id) {
    auto lock = LockState();
    auto w = FindWindowLocked(dialog);
    if (!w)
        return nullptr;
    for (HWND child : w->children) {
        auto c = FindWindowLocked(child);
        if (c && static_cast<int>(c->id) == id)
            return child;
    }
    return nullptr;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // The two flags are equal exactly when the state changes: enabling a disabled window, or
    // disabling an enabled one. The style is already updated when WM_ENABLE arrives.
    if (static_cast<bool>(enable) == static_cast<bool>(wasDisabled))
        SendLocked(lock, window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Looks at the window's own bit only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND window) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
