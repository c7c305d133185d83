// A window's own scroll bars. A bar lies over the client area's rightmost (vertical) or bottom
// (horizontal) 12 pixels without changing GetClientRect; it shows while max - min + 1 > page;
// the position stays within min .. max - page + 1. Taps and drags on a bar become WM_VSCROLL /
// WM_HSCROLL for the window, which moves the thumb itself with SetScrollInfo.
#include <algorithm>

#include "user/user_state.h"

namespace qv {
namespace {

// The thickness of a bar and also the length of each arrow box at its ends.
constexpr int kBar = 12;
constexpr int kMinThumb = 8;
constexpr uint32_t kTrack = 0x00E8E8E8;
constexpr uint32_t kFace = 0x00C0C0C0;
constexpr uint32_t kInk = 0x00000000;

// The last position at which a full page still fits: for 0 to 99 with page 10 it is 99 - 10 + 1 =
// 90. It never falls below min, so it can serve as the upper bound of a clamp.
int MaxPos(const ScrollBar& b) {
    // In 64 bits: a range of the whole int span with a page near it must not overflow.
    long long hi = b.page > 0 ? static_cast<long long>(b.max) - b.page + 1 : b.max;
    return static_cast<int>(std::max<long long>(b.min, hi));
}

// The bar along its length: where the arrows end and the thumb lies (client coordinates on the
// bar's axis).
struct BarLayout {
    RECT bar{};      // the whole bar
    int start = 0;   // track start (after the first arrow)
    int end = 0;     // track end (before the second arrow)
    int thumb = 0;   // thumb start
    int length = 0;  // thumb length
};

// Works out the arrows, track and thumb for a given position. For a vertical bar 100 long with
// range 0 to 99, page 10 and position 45, the track runs from 12 to 88 (76 long). The thumb would
// be 76 * 10 / 100 = 7 and is raised to 8, which leaves 68 to move in, so it starts at 12 + 68 *
// 45 / 90 = 46.
BarLayout Layout(const Window& w, int which, int pos) {
    BarLayout l;
    l.bar = ScrollBarRect(w, which);
    bool vertical = which == SB_VERT;
    int a = vertical ? l.bar.top : l.bar.left;
    int b = vertical ? l.bar.bottom : l.bar.right;
    // On a bar too short for both arrows the track shrinks to nothing instead of turning negative:
    // a length of 20 gives start 12 and end 12.
    l.start = std::min(a + kBar, b);
    l.end = std::max(l.start, b - kBar);
    int track = l.end - l.start;
    const ScrollBar& s = w.bars[which];
    long long range = static_cast<long long>(s.max) - s.min + 1;
    long long len =
        s.page > 0 && range > 0 ? track * static_cast<long long>(s.page) / range : track;
    // The lower bound is cut to the track, because std::clamp needs its low bound not to exceed
    // the high one.
    l.length = static_cast<int>(std::clamp<long long>(len, std::min(kMinThumb, track), track));
    long long span = static_cast<long long>(MaxPos(s)) - s.min;
    int room = track - l.length;
    l.thumb =
        l.start +
        (span > 0 ? static_cast<int>(
                        static_cast<long long>(room) *
                        (static_cast<long long>(std::clamp(pos, s.min, MaxPos(s))) - s.min) / span)
                  : 0);
    return l;
}

void Fill(Surface& s, int left, int top, int right, int bottom, uint32_t color) {
    s.FillDevice(left, top, right, bottom, color);
}

// Fills the box with ink, then its inside with the face colour, which leaves a border one pixel
// wide.
void Box(Surface& s, int left, int top, int right, int bottom, uint32_t face) {
    Fill(s, left, top, right, bottom, kInk);
    Fill(s, left + 1, top + 1, right - 1, bottom - 1, face);
}

// A small solid triangle pointing up, down, left or right, centred in the box.
void Arrow(Surface& s, int left, int top, int dir) {
    int cx = left + kBar / 2;
    int cy = top + kBar / 2;
    // Three strips, 1, 3 and 5 pixels long, make the triangle. The offset runs from -1 to 1 for up
    // and left and is mirrored for down and right, so the point faces the other way.
    for (int i = 0; i < 3; ++i) {
        int half = i;
        int off = i - 1;
        switch (dir) {
            case 0:  // up
                Fill(s, cx - half - 1, cy + off, cx + half, cy + off + 1, kInk);
                break;
            case 1:  // down
                Fill(s, cx - half - 1, cy - off - 1, cx + half, cy - off, kInk);
                break;
            case 2:  // left
                Fill(s, cx + off, cy - half - 1, cx + off + 1, cy + half, kInk);
                break;
            default:  // right
                Fill(s, cx - off - 1, cy - half - 1, cx - off, cy + half, kInk);
                break;
        }
    }
}

void DrawBarLocked(Window& w, int which) {
    if (!w.bars[which].shown || !w.surface)
        return;  // a window without pixels yet gets its bars when it gets them
    BarLayout l = Layout(w, which, w.bars[which].pos);
    Surface& s = *w.surface;
    // The layout is in client coordinates, but the surface starts at the window's frame, so every
    // coordinate is shifted by the frame width.
    int f = FrameWidth(w);
    RECT r{l.bar.left + f, l.bar.top + f, l.bar.right + f, l.bar.bottom + f};
    Fill(s, r.left, r.top, r.right, r.bottom, kTrack);
    if (which == SB_VERT) {
        Box(s, r.left, r.top, r.right, l.start + f, kFace);
        Arrow(s, r.left, r.top, 0);
        Box(s, r.left, l.end + f, r.right, r.bottom, kFace);
        Arrow(s, r.left, l.end + f, 1);
        if (l.length > 0)
            Box(s, r.left, l.thumb + f, r.right, l.thumb + l.length + f, kFace);
    } else {
        Box(s, r.left, r.top, l.start + f, r.bottom, kFace);
        Arrow(s, r.left, r.top, 2);
        Box(s, l.end + f, r.top, r.right, r.bottom, kFace);
        Arrow(s, l.end + f, r.top, 3);
        if (l.length > 0)
            Box(s, l.thumb + f, r.top, l.thumb + l.length + f, r.bottom, kFace);
    }
}

// The message is posted, not sent, so no window procedure runs while the state lock is held.
// MAKEWPARAM keeps 16 bits of the position: 70000 arrives as 4464, and the full value is read
// through SIF_TRACKPOS.
void SendScrollLocked(Window& w, int which, int code, int pos) {
    PostLocked(*w.thread, MSG{w.handle,
                              static_cast<UINT>(which == SB_VERT ? WM_VSCROLL : WM_HSCROLL),
                              MAKEWPARAM(code, pos),
                              0,
                              static_cast<DWORD>(NowMs()),
                              {0, 0}});
}

// The reverse of Layout: turns a thumb start into a position. Adding half the room rounds to the
// nearest: with room 68 and span 90, offset 5 is 6.6 and gives 7.
int TrackPosFor(const Window& w, int which, int thumbStart) {
    const ScrollBar& s = w.bars[which];
    BarLayout l = Layout(w, which, s.pos);
    int room = (l.end - l.start) - l.length;
    long long span = static_cast<long long>(MaxPos(s)) - s.min;
    if (room <= 0 || span <= 0)
        return s.min;
    int offset = std::clamp(thumbStart - l.start, 0, room);
    return static_cast<int>(s.min + (offset * span + room / 2) / room);
}

}  // namespace

// Gives the bar in client coordinates, or an empty rect when it is hidden, which no point hits.
// With both bars shown each stops short of the shared corner: in a 200 x 100 client the vertical
// one is 188, 0 to 200, 88 and the horizontal one 0, 88 to 188, 100.
RECT ScrollBarRect(const Window& w, int which) {
    if (which != SB_VERT && which != SB_HORZ)
        return RECT{0, 0, 0, 0};
    if (!w.bars[which].shown)
        return RECT{0, 0, 0, 0};
    int cw = ClientWidth(w);
    int ch = ClientHeight(w);
    if (which == SB_VERT) {
        int bottom = w.bars[SB_HORZ].shown ? std::max(0, ch - kBar) : ch;
        return RECT{std::max(0, cw - kBar), 0, cw, bottom};
    }
    int right = w.bars[SB_VERT].shown ? std::max(0, cw - kBar) : cw;
    return RECT{0, std::max(0, ch - kBar), right, ch};
}

void DrawScrollBarsLocked(Window& w) {
    DrawBarLocked(w, SB_VERT);
    DrawBarLocked(w, SB_HORZ);
}

// Returns true when the point lies on a bar. Only a hit on the thumb starts a drag; the other
// parts post one message at once.
bool ScrollBarDownLocked(Window& w, POINT p) {
    for (int which : {SB_VERT, SB_HORZ}) {
        RECT r = ScrollBarRect(w, which);
        if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom)
            continue;
        BarLayout l = Layout(w, which, w.bars[which].pos);
        int along = which == SB_VERT ? p.y : p.x;
        BarTrack track;
        track.window = w.handle;
        track.bar = which;
        // The tests go along the bar from the arrows inwards, and each relies on the ones before
        // it. The horizontal bar uses the same codes, as SB_LINELEFT and SB_PAGELEFT have the
        // values of their vertical twins.
        if (along < l.start) {
            SendScrollLocked(w, which, SB_LINEUP, 0);
        } else if (along >= l.end) {
            SendScrollLocked(w, which, SB_LINEDOWN, 0);
        } else if (along < l.thumb) {
            SendScrollLocked(w, which, SB_PAGEUP, 0);
        } else if (along >= l.thumb + l.length) {
            SendScrollLocked(w, which, SB_PAGEDOWN, 0);
        } else {
            track.thumb = true;
            // Remembers where the thumb was gripped so that it does not jump: with the thumb at 46
            // and a tap at 50, grab is 4, and a move to 60 puts its start at 56.
            track.grab = along - l.thumb;
            w.bars[which].trackPos = w.bars[which].pos;
        }
        State().barTrack = track;
        return true;
    }
    return false;
}

void ScrollBarMoveLocked(Window& w, POINT p) {
    BarTrack& t = State().barTrack;
    if (!t.thumb)
        return;
    int along = t.bar == SB_VERT ? p.y : p.x;
    int pos = TrackPosFor(w, t.bar, along - t.grab);
    ScrollBar& b = w.bars[t.bar];
    // Several pixels can map to one position; the window hears of each new position once.
    if (pos == b.trackPos)
        return;
    b.trackPos = pos;
    SendScrollLocked(w, t.bar, SB_THUMBTRACK, pos);
}

void ScrollBarUpLocked(Window& w) {
    BarTrack& t = State().barTrack;
    if (!t.thumb)
        return;
    // Sends the last tracked position, even if the thumb was never moved.
    SendScrollLocked(w, t.bar, SB_THUMBPOSITION, w.bars[t.bar].trackPos);
}

}  // namespace qv

using namespace qv;

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w || !info || (bar != SB_VERT && bar != SB_HORZ))
        return 0;
    ScrollBar& b = w->bars[bar];
    ScrollBar old = b;
    if (info->fMask & SIF_RANGE) {
        b.min = info->nMin;
        // A maximum below the minimum is raised to it, so the range has at least one position.
        b.max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        b.page = info->nPage;
    if (info->fMask & SIF_POS)
        b.pos = info->nPos;
    // The page is cut to the range before the position is clamped, since MaxPos depends on it.
    // With range 0 to 99 and page 10, position 95 becomes 90; page 200 becomes 100, which hides
    // the bar.
    long long range = static_cast<long long>(b.max) - b.min + 1;
    if (b.page > range)
        b.page = static_cast<UINT>(range);  // range <= page <= UINT_MAX here
    b.pos = std::clamp(b.pos, b.min, MaxPos(b));
    b.shown = range > static_cast<long long>(b.page);
    // During a drag of this bar the tracked position belongs to the pointer, so the window's own
    // updates must not overwrite it.
    bool tracking =
        State().barTrack.window == window && State().barTrack.bar == bar && State().barTrack.thumb;
    if (!tracking)
        b.trackPos = b.pos;
    bool changed = b.min != old.min || b.max != old.max || b.page != old.page || b.pos != old.pos ||
                   b.shown != old.shown;
    if (!changed)
        return b.pos;
    if (b.shown != old.shown) {
        // The bar came or went: the strip it covers (and the other bar, which changes length)
        // is drawn again; a strip the bar leaves is the window's to repaint.
        if (!b.shown) {
            // A hidden bar has an empty rect, so the old state is put back for a moment to find
            // the strip it covered. The lock keeps others from seeing this.
            ScrollBar now = b;
            b = old;
            RECT freed = ScrollBarRect(*w, bar);
            b = now;
            InvalidateLocked(*w, &freed, true);
            int other = bar == SB_VERT ? SB_HORZ : SB_VERT;
            // Measured after the new state is back, so it includes the corner the other bar has
            // just gained.
            RECT corner = ScrollBarRect(*w, other);
            if (w->bars[other].shown)
                InvalidateLocked(*w, &corner, true);
        }
    }
    DrawScrollBarsLocked(*w);
    MarkScreenDirtyLocked();
    return b.pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w || !info || (bar != SB_VERT && bar != SB_HORZ))
        return FALSE;
    const ScrollBar& b = w->bars[bar];
    // Only the fields named in fMask are written; the rest keep the caller's values.
    if (info->fMask & SIF_RANGE) {
        info->nMin = b.min;
        info->nMax = b.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = b.page;
    if (info->fMask & SIF_POS)
        info->nPos = b.pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = b.trackPos;
    return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
    // Read before the change, as SetScrollInfo returns the new position. It is 0 for an unknown
    // window.
    int old = GetScrollPos(window, bar);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(window, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND window, int bar) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(window, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    // SetScrollInfo returns a position, where 0 is an ordinary value, so success is taken from
    // IsWindow instead.
    return IsWindow(window) && (SetScrollInfo(window, bar, &si, redraw), TRUE);
}
