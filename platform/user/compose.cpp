// The screen: the visible top-level windows from the bottom up, each with its children over it
// (clipped to the parent's client area), then the taskbar strip on top.
#include <algorithm>

#include "user/user_state.h"

namespace qv {
namespace {

struct Clip {
    int left, top, right, bottom;
};

void BlitWindowLocked(Surface& screen, Window& w, int x, int y, Clip clip) {
    const Surface& src = WindowSurfaceLocked(w);
    int left = std::max(clip.left, x);
    int top = std::max(clip.top, y);
    int right = std::min(clip.right, x + src.width);
    int bottom = std::min(clip.bottom, y + src.height);
    CopyDeviceRect(screen, left, top, src, left - x, top - y, right - left, bottom - top);
    int f = FrameWidth(w);
    int cx = x + f;
    int cy = y + f;
    Clip inner{std::max(clip.left, cx), std::max(clip.top, cy),
               std::min(clip.right, cx + ClientWidth(w)),
               std::min(clip.bottom, cy + ClientHeight(w))};
    if (inner.left >= inner.right || inner.top >= inner.bottom)
        return;
    for (HWND child : w.children) {
        auto c = FindWindowLocked(child);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        BlitWindowLocked(screen, *c, cx + c->rect.left, cy + c->rect.top, inner);
    }
}

// A window and all its children: their frames and scroll bars drawn, their clients invalid.
void RepaintTreeLocked(HWND window) {
    auto w = FindWindowLocked(window);
    if (!w)
        return;
    DrawFrameLocked(*w);
    DrawScrollBarsLocked(*w);
    InvalidateLocked(*w, nullptr, true);
    for (HWND child : w->children)
        RepaintTreeLocked(child);
}

}  // namespace

void ComposeLocked(Surface& screen) {
    const int scale = SurfaceScaleFor(kScreenWidth, kScreenHeight);
    if (screen.width != kScreenWidth || screen.height != kScreenHeight || screen.scale != scale)
        screen.Resize(kScreenWidth, kScreenHeight, 0x00FFFFFF, scale);
    else
        std::fill(screen.pixels.begin(), screen.pixels.end(), 0x00FFFFFFu);
    for (HWND top : State().topLevels) {
        auto w = FindWindowLocked(top);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        BlitWindowLocked(screen, *w, w->rect.left, w->rect.top,
                         Clip{0, 0, kScreenWidth, kScreenHeight});
    }
}

Surface ComposeScreen() {
    Surface screen;
    ComposeScreenInto(screen);
    return screen;
}

void ComposeScreenInto(Surface& screen) {
    ShellHooks hooks;
    HWND active = nullptr;
    std::u16string caption;
    {
        auto lock = LockState();
        ComposeLocked(screen);
        hooks = State().hooks;
        active = State().active;
        if (auto w = FindWindowLocked(active))
            caption = w->text;
    }
    if (hooks.paintTaskbar) {
        hooks.paintTaskbar(screen, active, caption);
    } else {
        // Without the shell the strip is plain: dark blue with a white rule below.
        screen.FillDevice(0, 0, kScreenWidth, kTaskbarHeight - 1, 0x00000080u);
        screen.FillDevice(0, kTaskbarHeight - 1, kScreenWidth, kTaskbarHeight, 0x00FFFFFFu);
    }
}

void RescaleLocked(int scale) {
    if (scale == DeviceScale())
        return;
    SetDeviceScale(scale);
    // Every window paints itself anew at the scale; the layer's own parts (frames and scroll
    // bars) are drawn here. The screen is presented again only when the input thread next
    // waits, after the paints, so no half-drawn screen is shown.
    for (HWND top : State().topLevels)
        RepaintTreeLocked(top);
    MarkScreenDirtyLocked();
}

void MarkScreenDirtyLocked() {
    UserState& s = State();
    s.screenDirty = true;
    if (s.inputThread)
        ActiveBackend().Wake();
}

}  // namespace qv
