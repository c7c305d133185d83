// The update region (kept as one rectangle), BeginPaint/EndPaint and window device contexts.
// A window's device context draws into the window's own surface at the client origin, clipped
// to the client area less its scroll bars and, in a paint, to what is being updated.
#include <algorithm>

#include "user/user_state.h"

namespace qv {
namespace {

// Tracks which part of a window needs painting and hands out device contexts on window surfaces.
// InvalidateLocked grows the update rectangle and notifies the thread, WindowToPaintLocked finds
// the window for the message queue, and BeginPaint takes the rectangle and clips its context to
// it. Contexts are entered in a map with their window until ReleaseDC, which EndPaint also uses,
// removes them. Rectangles are in client coordinates with right and bottom exclusive, and are
// moved by the frame width to reach the surface.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom)
        return RECT{0, 0, 0, 0};
    return r;
}

bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// The bounding box: {0,0,10,10} and {50,50,60,60} give {0,0,60,60}. Empty inputs are left out, as
// {0,0,0,0} would stretch the box to the origin.
RECT Union(const RECT& a, const RECT& b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Device contexts handed out by GetDC and BeginPaint, so ReleaseDC and EndPaint take back
// only their own.
std::map<HDC, HWND>& OpenContextsLocked() {
    static auto* contexts = new std::map<HDC, HWND>();
    return *contexts;
}

// A context on the window's surface for `clip` (client coordinates).
HDC ContextLocked(Window& w, RECT clip) {
    int f = FrameWidth(w);
    // With a frame of 1, the client area {0,0,100,50} lies at {1,1,101,51} on the surface.
    RECT onSurface{clip.left + f, clip.top + f, clip.right + f, clip.bottom + f};
    // Called for its effect: it creates the surface if there is none yet, so it must precede the
    // use of w.surface.
    WindowSurfaceLocked(w);
    HDC dc = CreateSurfaceDC(w.surface, POINT{f, f}, onSurface);
    if (dc)
        OpenContextsLocked()[dc] = w.handle;
    return dc;
}

// A screen-sized surface made on first use for GetDC(nullptr); drawing on it touches no window's
// surface.
std::shared_ptr<Surface>& ScratchSurface() {
    static auto* scratch =
        new std::shared_ptr<Surface>(NewDeviceSurface(kScreenWidth, kScreenHeight));
    return *scratch;
}

HWND PaintableInLocked(HWND window, const ThreadState& thread, HWND filter) {
    auto w = FindWindowLocked(window);
    // A hidden window hides its whole subtree from painting, even children that are marked
    // visible.
    if (!w || !(w->style & WS_VISIBLE))
        return nullptr;
    // A parent comes before its children. A window of another thread is passed over, but its
    // children are still searched.
    if (w->thread.get() == &thread && w->hasUpdate && MatchesFilterLocked(window, filter))
        return window;
    for (HWND child : w->children)
        if (HWND found = PaintableInLocked(child, thread, filter))
            return found;
    return nullptr;
}

}  // namespace

// Each shown bar takes 12 off its side: a client width of 100 with a vertical bar leaves 88. The
// max keeps a very small window from getting an inverted rectangle.
RECT PaintableClientRect(const Window& w) {
    RECT r{0, 0, ClientWidth(w), ClientHeight(w)};
    if (w.bars[SB_VERT].shown)
        r.right = std::max<LONG>(r.left, r.right - 12);
    if (w.bars[SB_HORZ].shown)
        r.bottom = std::max<LONG>(r.top, r.bottom - 12);
    return r;
}

void InvalidateLocked(Window& w, const RECT* clientRect, bool erase) {
    RECT client{0, 0, ClientWidth(w), ClientHeight(w)};
    // A null rectangle means the whole client area. One that lies fully outside it changes nothing
    // and wakes nobody.
    RECT r = clientRect ? Intersect(*clientRect, client) : client;
    if (IsEmpty(r))
        return;
    w.update = w.hasUpdate ? Union(w.update, r) : r;
    w.hasUpdate = true;
    // Erasing sticks: a later call without it does not cancel an earlier request.
    if (erase)
        w.erase = true;
    NotifyLocked(*w.thread);
}

Surface& WindowSurfaceLocked(Window& w) {
    if (!w.surface) {
        // Sized by the whole window, frame included, and made only when first needed. It must be
        // set before DrawFrameLocked, which does nothing without a surface.
        w.surface = NewDeviceSurface(w.rect.right - w.rect.left, w.rect.bottom - w.rect.top);
        DrawFrameLocked(w);
        DrawScrollBarsLocked(w);
    }
    return *w.surface;
}

// Draws four strips one pixel wide along the edges; the far ones start at size - 1 because the
// ends are exclusive.
void DrawFrameLocked(Window& w) {
    if (FrameWidth(w) == 0 || !w.surface)
        return;
    Surface& s = *w.surface;
    s.FillDevice(0, 0, s.width, 1, 0);
    s.FillDevice(0, s.height - 1, s.width, s.height, 0);
    s.FillDevice(0, 0, 1, s.height, 0);
    s.FillDevice(s.width - 1, 0, s.width, s.height, 0);
}

HWND WindowToPaintLocked(const ThreadState& thread, HWND filter) {
    for (HWND top : State().topLevels)
        if (HWND found = PaintableInLocked(top, thread, filter))
            return found;
    return nullptr;
}

}  // namespace qv

using namespace qv;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return FALSE;
    InvalidateLocked(*w, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return FALSE;
    // The region is one rectangle: validating part of it keeps the whole (a later paint covers
    // more than needed, never less), unless the part covers it.
    if (!rect || (rect->left <= w->update.left && rect->top <= w->update.top &&
                  rect->right >= w->update.right && rect->bottom >= w->update.bottom)) {
        // The erase request goes with the region, or the next paint would erase for an update
        // already validated.
        w->hasUpdate = false;
        w->erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    return w->hasUpdate ? TRUE : FALSE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (!paint)
        return nullptr;
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return nullptr;
    RECT update = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->erase;
    // Cleared before the erase message is sent, so whatever is invalidated while erasing or
    // painting counts for the next paint and is not lost.
    w->hasUpdate = false;
    w->erase = false;
    // The scroll bars are cut from the clip only; rcPaint reports the update rectangle uncut. With
    // no update the clip is empty, but a context is still made.
    RECT clip = Intersect(update, PaintableClientRect(*w));
    HDC dc = ContextLocked(*w, clip);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = update;
    paint->fErase = FALSE;
    if (dc && erase) {
        LRESULT erased = SendLocked(lock, window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // An answer of 0 means the background was not erased, and fErase tells the painter to do
        // it.
        paint->fErase = erased ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    return ReleaseDC(window, paint->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND window) {
    auto lock = LockState();
    if (!window) {
        HDC dc =
            CreateSurfaceDC(ScratchSurface(), POINT{0, 0}, RECT{0, 0, kScreenWidth, kScreenHeight});
        if (dc)
            OpenContextsLocked()[dc] = nullptr;
        return dc;
    }
    auto w = FindWindowLocked(window);
    if (!w)
        return nullptr;
    return ContextLocked(*w, PaintableClientRect(*w));
}

int ReleaseDC(HWND window, HDC dc) {
    auto lock = LockState();
    auto& open = OpenContextsLocked();
    auto it = open.find(dc);
    // The window must be the one the context was made for; otherwise the result is 0 and the
    // context stays open.
    if (it == open.end() || it->second != window)
        return 0;
    open.erase(it);
    DestroySurfaceDC(dc);
    // The scratch surface belongs to no window, so releasing its context needs no redraw.
    if (window)
        MarkScreenDirtyLocked();
    return 1;
}

BOOL UpdateWindow(HWND window) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return FALSE;
    // Sent straight to the window, ahead of posted messages. The update rectangle is left in place
    // for BeginPaint to take; with none pending or the window not shown, nothing is sent and the
    // result is still TRUE.
    if (w->hasUpdate && IsShownLocked(*w))
        SendLocked(lock, window, WM_PAINT, 0, 0);
    return TRUE;
}
