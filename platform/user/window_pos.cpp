// Where windows are and whether they show: ShowWindow, SetWindowPos, the rectangles and point
// conversions. Every window's surface is the size of its rectangle.
#include <algorithm>

#include "user/user_state.h"

namespace qv {
namespace {

// Copies what fits of the old content into a resized surface, so a window that shrinks
// without repainting keeps its pixels.
void ResizeSurface(Window& w, int width, int height) {
    if (!w.surface)
        return;  // made at the new size when first needed
    std::shared_ptr<Surface> fresh = NewDeviceSurface(width, height);
    const Surface& old = *w.surface;
    // Going from 100 by 80 to 60 by 120 copies 60 by 80 pixels.
    CopyDeviceRect(*fresh, 0, 0, old, 0, 0, std::min(fresh->width, old.width),
                   std::min(fresh->height, old.height));
    // Replaced last, because `old` refers to the surface that w.surface keeps alive.
    w.surface = fresh;
}

}  // namespace

// WS_CAPTION includes the WS_BORDER bit, so the whole mask is compared; testing for any common bit
// would take a merely bordered window for a captioned one.
int FrameWidth(const Window& w) {
    // A top-level window's caption lives in the taskbar strip, so WS_CAPTION adds no frame
    // there; WS_BORDER otherwise draws one pixel round the client area.
    if (!w.parent && (w.style & WS_CAPTION) == WS_CAPTION)
        return 0;
    return (w.style & WS_BORDER) ? 1 : 0;
}

// Never negative: a bordered window 1 pixel wide would come to -1 and gives 0.
int ClientWidth(const Window& w) {
    return std::max<int>(0, w.rect.right - w.rect.left - 2 * FrameWidth(w));
}

int ClientHeight(const Window& w) {
    return std::max<int>(0, w.rect.bottom - w.rect.top - 2 * FrameWidth(w));
}

// Adds up the offsets and frames of all ancestors. A bordered child at (10, 20) in a frameless
// top-level window at (5, 30) has its client origin at (16, 51).
POINT ClientOriginOnScreenLocked(const Window& w) {
    POINT p{w.rect.left + FrameWidth(w), w.rect.top + FrameWidth(w)};
    if (w.parent) {
        if (auto parent = FindWindowLocked(w.parent)) {
            POINT o = ClientOriginOnScreenLocked(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    }
    return p;
}

// A child whose parent is gone counts as hidden. An owner's visibility plays no part.
bool IsShownLocked(const Window& w) {
    if (!(w.style & WS_VISIBLE))
        return false;
    if (!w.parent)
        return true;
    auto parent = FindWindowLocked(w.parent);
    return parent && IsShownLocked(*parent);
}

namespace {

// Finds the deepest child under a screen point, topmost first, or null when the point belongs to
// `w` itself.
HWND ChildFromPointLocked(const Window& w, POINT screen) {
    POINT origin = ClientOriginOnScreenLocked(w);
    // Children are clipped to the client area, so a point on the frame never reaches them. Right
    // and bottom edges lie outside.
    if (screen.x < origin.x || screen.y < origin.y || screen.x >= origin.x + ClientWidth(w) ||
        screen.y >= origin.y + ClientHeight(w))
        return nullptr;
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        auto c = FindWindowLocked(*it);
        // A disabled child is passed over, so the point falls to a sibling beneath it or to the
        // parent; a disabled top-level window instead stops the search in WindowFromPointLocked.
        if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED))
            continue;
        RECT r = c->rect;
        LONG x = screen.x - origin.x;
        LONG y = screen.y - origin.y;
        if (x < r.left || y < r.top || x >= r.right || y >= r.bottom)
            continue;
        // The screen point is passed on unchanged, as each level works out its own origin.
        HWND deeper = ChildFromPointLocked(*c, screen);
        return deeper ? deeper : *it;
    }
    return nullptr;
}

}  // namespace

HWND WindowFromPointLocked(POINT screen) {
    auto& tops = State().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        auto w = FindWindowLocked(*it);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        // A top-level rectangle is already in screen coordinates and includes the frame, so a
        // point on the frame gives the window itself.
        RECT r = w->rect;
        if (screen.x < r.left || screen.y < r.top || screen.x >= r.right || screen.y >= r.bottom)
            continue;
        // A disabled window (the owner of a modal dialog) takes no input, and neither does what
        // lies below it.
        if (w->style & WS_DISABLED)
            return nullptr;
        HWND child = ChildFromPointLocked(*w, screen);
        return child ? child : *it;
    }
    return nullptr;
}

// Moves a window to the top among its siblings only; raising a child leaves its top-level window
// where it is.
void RaiseLocked(HWND window) {
    auto w = FindWindowLocked(window);
    if (!w)
        return;
    std::vector<HWND>* list = &State().topLevels;
    if (w->parent) {
        auto p = FindWindowLocked(w->parent);
        if (!p)
            return;
        list = &p->children;
    }
    list->erase(std::remove(list->begin(), list->end(), window), list->end());
    list->push_back(window);
    if (!w->parent) {
        // Owned windows stay above their owner.
        std::vector<HWND> owned;
        // The owned windows are collected first because the recursive calls reorder topLevels.
        // With {A, D, B} and D owned by A, raising A gives {D, B, A} and then {B, A, D}.
        for (HWND t : State().topLevels) {
            auto o = FindWindowLocked(t);
            if (o && o->owner == window)
                owned.push_back(t);
        }
        for (HWND o : owned)
            RaiseLocked(o);
    }
    MarkScreenDirtyLocked();
}

}  // namespace qv

using namespace qv;

BOOL IsWindowVisible(HWND window) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    return w && IsShownLocked(*w) ? TRUE : FALSE;
}

// Returns whether the window's own visible bit was set before, regardless of its ancestors.
BOOL ShowWindow(HWND window, int command) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return FALSE;
    bool was = (w->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    if (show != was) {
        // Sent before the style changes, so the procedure still sees the old state. The lock is
        // released meanwhile, hence the new lookup of the handle.
        SendLocked(lock, window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!FindWindowLocked(window))
            return was ? TRUE : FALSE;
        if (show) {
            w->style |= WS_VISIBLE;
            InvalidateLocked(*w, nullptr, true);
        } else {
            w->style &= ~WS_VISIBLE;
            // Needs the visible bit cleared first, as it hands activation, focus and capture on
            // from a window already hidden.
            WindowLeavingLocked(lock, window);
        }
        MarkScreenDirtyLocked();
    }
    // Lies outside the change test, so SW_SHOW also activates a window that was visible but not
    // active.
    if (show && !w->parent && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
        IsActivatableLocked(*w) && State().active != window)
        ActivateLocked(lock, window);
    return was ? TRUE : FALSE;
}

// Applies the new rectangle, surface and stacking order under the lock before any message goes
// out, so the procedures see the finished state. Showing or hiding comes last, through ShowWindow.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return FALSE;
    RECT old = w->rect;
    RECT r = old;
    // A move keeps the size: the right and bottom edges are worked out from the old rectangle. The
    // size step below then measures from the new corner.
    if (!(flags & SWP_NOMOVE)) {
        r.right = x + (old.right - old.left);
        r.bottom = y + (old.bottom - old.top);
        r.left = x;
        r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::clamp(width, 0, 4096);
        r.bottom = r.top + std::clamp(height, 0, 4096);
    }
    bool moved = r.left != old.left || r.top != old.top;
    bool resized = (r.right - r.left) != (old.right - old.left) ||
                   (r.bottom - r.top) != (old.bottom - old.top);
    // Must precede the drawing and the strips below, since ClientWidth and ClientHeight read
    // w->rect.
    w->rect = r;
    if (resized) {
        ResizeSurface(*w, r.right - r.left, r.bottom - r.top);
        DrawFrameLocked(*w);
        DrawScrollBarsLocked(*w);
        if (!(flags & SWP_NOREDRAW)) {
            UINT cs = w->cls->info.style;
            // Both flags mean only that the size differs, so a window that becomes narrower with
            // CS_HREDRAW also repaints in full.
            bool wider = (r.right - r.left) != (old.right - old.left);
            bool taller = (r.bottom - r.top) != (old.bottom - old.top);
            if ((wider && (cs & CS_HREDRAW)) || (taller && (cs & CS_VREDRAW))) {
                InvalidateLocked(*w, nullptr, true);
            } else {
                // Only what the window did not cover before needs painting.
                RECT right{static_cast<LONG>(old.right - old.left - 2 * FrameWidth(*w)), 0,
                           ClientWidth(*w), ClientHeight(*w)};
                RECT bottom{0, static_cast<LONG>(old.bottom - old.top - 2 * FrameWidth(*w)),
                            ClientWidth(*w), ClientHeight(*w)};
                // Without a frame, going from 100 by 80 to 120 by 70 invalidates only x from 100
                // to 120; the bottom strip would start at 80, beyond the new height of 70, and is
                // left out.
                if (right.left < right.right)
                    InvalidateLocked(*w, &right, true);
                if (bottom.top < bottom.bottom)
                    InvalidateLocked(*w, &bottom, true);
            }
        }
    }
    if (!(flags & SWP_NOZORDER)) {
        // HWND_TOPMOST raises the window once, like HWND_TOP; no lasting topmost state is kept.
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
            RaiseLocked(window);
        } else if (insertAfter == HWND_BOTTOM) {
            // The front of the list is the bottom. Owned windows keep their places here, unlike in
            // RaiseLocked.
            std::vector<HWND>* list = &State().topLevels;
            if (w->parent) {
                if (auto p = FindWindowLocked(w->parent))
                    list = &p->children;
            }
            list->erase(std::remove(list->begin(), list->end(), window), list->end());
            list->insert(list->begin(), window);
        }
    }
    if (moved || resized || !(flags & SWP_NOZORDER))
        MarkScreenDirtyLocked();
    // The procedure may destroy the window during this call; `w` keeps the object alive for the
    // lines after it.
    if (resized)
        SendLocked(lock, window, WM_SIZE, SIZE_RESTORED,
                   MAKELPARAM(ClientWidth(*w), ClientHeight(*w)));
    if (moved)
        SendLocked(lock, window, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
    // ShowWindow takes the lock itself, so it must be free here.
    lock.unlock();
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
        // Showing by SetWindowPos always repaints, even a window that was visible.
        InvalidateRect(window, nullptr, TRUE);
    }
    // With both the show and hide flags set, the window ends up hidden.
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    // The null insertAfter equals HWND_TOP, so it is SWP_NOZORDER that keeps the window's place.
    // Without repaint the new area is not invalidated, though WM_SIZE and WM_MOVE are still sent.
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The corner is (0, 0) by definition, so right and bottom are the client size.
BOOL GetClientRect(HWND window, LPRECT rect) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w || !rect)
        return FALSE;
    *rect = RECT{0, 0, ClientWidth(*w), ClientHeight(*w)};
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w || !rect)
        return FALSE;
    RECT r = w->rect;
    // A child's rectangle is relative to its parent's client area and is shifted to the screen; a
    // top-level one is there already.
    if (w->parent) {
        if (auto p = FindWindowLocked(w->parent)) {
            POINT o = ClientOriginOnScreenLocked(*p);
            r.left += o.x;
            r.right += o.x;
            r.top += o.y;
            r.bottom += o.y;
        }
    }
    *rect = r;
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w || !point)
        return FALSE;
    POINT o = ClientOriginOnScreenLocked(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

// The exact inverse of ClientToScreen; both leave the point untouched when they fail.
BOOL ScreenToClient(HWND window, POINT* point) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w || !point)
        return FALSE;
    POINT o = ClientOriginOnScreenLocked(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Null when no visible top-level window covers the point, or when the topmost one there is
// disabled.
HWND WindowFromPoint(POINT point) {
    auto lock = LockState();
    return WindowFromPointLocked(point);
}
