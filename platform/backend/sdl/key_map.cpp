// The table of host keys. Letters and digits are their upper-case ASCII codes, as VK_ codes
// are.
#include "backend/sdl/key_map.h"

#include "platform/user.h"

namespace qv {
namespace {

// Turns SDL key codes into device input without keeping any state. For each key event Translate
// first asks for the VK_ code, and 0 drops the event; a press is then tested as a scale step, and
// only if it is none does its control character follow the KeyDown.
struct KeyEntry {
    SDL_Keycode key;
    UINT vk;
};

// Several host keys may share one VK_ code, so left and right Shift look the same to the device.
constexpr KeyEntry kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},         {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},       {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},       {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},       {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},   {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_PLUS, VK_OEM_PLUS},
    {SDLK_MINUS, VK_OEM_MINUS}, {SDLK_KP_PLUS, VK_ADD},     {SDLK_KP_MINUS, VK_SUBTRACT},
};

}  // namespace

UINT VirtualKeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    // Relies on SDL numbering F1 to F12 consecutively: F5 is 4 past SDLK_F1 and gives VK_F1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    for (const KeyEntry& entry : kKeys) {
        if (entry.key == key)
            return entry.vk;
    }
    return 0;
}

char16_t ControlCharFromSdl(SDL_Keycode key, Uint16 modifiers) {
    // These keys are matched before the modifiers are looked at, so Ctrl+Enter still types CR.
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

int ScaleStepOfKey(UINT vk, Uint16 modifiers) {
    // With Alt also held the key is no scale step and goes on to the device.
    if (!(modifiers & KMOD_CTRL) || (modifiers & KMOD_ALT))
        return 0;
    if (vk == VK_OEM_PLUS || vk == VK_ADD)
        return 1;
    if (vk == VK_OEM_MINUS || vk == VK_SUBTRACT)
        return -1;
    return 0;
}

}  // namespace qv
