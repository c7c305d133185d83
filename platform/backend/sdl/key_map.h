// The host keys the device knows, as VK_ codes, and the control characters that some of them
// type. Keys not in the table are not delivered at all.
#pragma once

#include <SDL.h>

#include "platform/types.h"

namespace qv {

// The VK_ code of a host key, or 0 for a key the device does not have.
UINT VirtualKeyFromSdl(SDL_Keycode key);

// The character a key types that SDL does not report as text: Enter (CR), Backspace, Tab,
// Escape and Ctrl+letter (1 to 26). 0 when the key types nothing of that kind (its text, if
// any, arrives as committed text).
char16_t ControlCharFromSdl(SDL_Keycode key, Uint16 modifiers);

// The window's own keys, which the device never sees: Ctrl with plus (or the = key that
// holds plus, or the keypad's plus) makes the window one step bigger (+1), Ctrl with minus
// one step smaller (-1); 0 for every other key.
int ScaleStepOfKey(UINT vk, Uint16 modifiers);

}  // namespace qv
