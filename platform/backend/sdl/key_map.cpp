// The table of host keys. The numbers are the device's VK_ codes (letters and digits are their
// upper-case ASCII codes).
#include "backend/sdl/key_map.h"

namespace qv {
namespace {

struct KeyEntry {
    SDL_Keycode key;
    UINT vk;
};

constexpr KeyEntry kKeys[] = {
    {SDLK_BACKSPACE, 0x08},  // VK_BACK
    {SDLK_TAB, 0x09},        // VK_TAB
    {SDLK_RETURN, 0x0D},     // VK_RETURN
    {SDLK_KP_ENTER, 0x0D},   // VK_RETURN
    {SDLK_LSHIFT, 0x10},     // VK_SHIFT
    {SDLK_RSHIFT, 0x10},     // VK_SHIFT
    {SDLK_LCTRL, 0x11},      // VK_CONTROL
    {SDLK_RCTRL, 0x11},      // VK_CONTROL
    {SDLK_LALT, 0x12},       // VK_MENU
    {SDLK_RALT, 0x12},       // VK_MENU
    {SDLK_ESCAPE, 0x1B},     // VK_ESCAPE
    {SDLK_SPACE, 0x20},      // VK_SPACE
    {SDLK_PAGEUP, 0x21},     // VK_PRIOR
    {SDLK_PAGEDOWN, 0x22},   // VK_NEXT
    {SDLK_END, 0x23},        // VK_END
    {SDLK_HOME, 0x24},       // VK_HOME
    {SDLK_LEFT, 0x25},       // VK_LEFT
    {SDLK_UP, 0x26},         // VK_UP
    {SDLK_RIGHT, 0x27},      // VK_RIGHT
    {SDLK_DOWN, 0x28},       // VK_DOWN
    {SDLK_INSERT, 0x2D},     // VK_INSERT
    {SDLK_DELETE, 0x2E},     // VK_DELETE
};

constexpr UINT kVkF1 = 0x70;

}  // namespace

UINT VirtualKeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return kVkF1 + static_cast<UINT>(key - SDLK_F1);
    for (const KeyEntry& entry : kKeys) {
        if (entry.key == key)
            return entry.vk;
    }
    return 0;
}

char16_t ControlCharFromSdl(SDL_Keycode key, Uint16 modifiers) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return u'\r';
        case SDLK_BACKSPACE:
            return u'\b';
        case SDLK_TAB:
            return u'\t';
        case SDLK_ESCAPE:
            return 0x1B;
        default:
            break;
    }
    // Ctrl+letter types a control character, as on the device; SDL reports no text for it.
    if ((modifiers & KMOD_CTRL) && !(modifiers & KMOD_ALT) && key >= SDLK_a && key <= SDLK_z)
        return static_cast<char16_t>(1 + (key - SDLK_a));
    return 0;
}

}  // namespace qv
