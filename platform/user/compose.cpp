// The screen: the visible top-level windows from the bottom up, each with its children over it
// (clipped to the parent's client area), then the taskbar strip on top.
#include <algorithm>

#include "user/user_state.h"

namespace qv {
namespace {

struct Clip {
    int left, top, right, bottom;
};

void BlitWindowLocked(Surface& screen, const Window& w, int x, int y, Clip clip) {
    const Surface& src = *w.surface;
    int left = std::max(clip.left, x);
    int top = std::max(clip.top, y);
    int right = std::min(clip.right, x + src.width);
    int bottom = std::min(clip.bottom, y + src.height);
    for (int sy = top; sy < bottom; ++sy) {
        const uint32_t* from = &src.pixels[static_cast<size_t>(sy - y) * src.width + (left - x)];
        uint32_t* to = &screen.pixels[static_cast<size_t>(sy) * screen.width + left];
        if (right > left)
            std::copy(from, from + (right - left), to);
    }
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

}  // namespace

void ComposeLocked(Surface& screen) {
    if (screen.width != kScreenWidth || screen.height != kScreenHeight)
        screen.Resize(kScreenWidth, kScreenHeight, 0x00FFFFFF);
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
    Surface screen(kScreenWidth, kScreenHeight);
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
        for (int y = 0; y < kTaskbarHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                screen.pixels[static_cast<size_t>(y) * kScreenWidth + x] =
                    y == kTaskbarHeight - 1 ? 0x00FFFFFFu : 0x00000080u;
    }
    return screen;
}

void MarkScreenDirtyLocked() {
    UserState& s = State();
    s.screenDirty = true;
    if (s.inputThread)
        ActiveBackend().Wake();
}

}  // namespace qv
