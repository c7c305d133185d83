// The wheel for the program's views: a WM_MOUSEWHEEL turn as whole notches, the rest of a
// notch (a fine-grained wheel turns by parts) carried to the next turn. Each view that scrolls
// by the wheel keeps its own carry.
#pragma once

#include <platform.h>

// Rows or lines a view scrolls for one notch of the wheel, as desktops do.
constexpr int kWheelStepsPerNotch = 3;

// The whole notches of the turn in `wParam` (positive away from the user: scroll up), with
// `carry` holding the part of a notch left over. A turn the other way drops the carry.
inline int WheelNotches(int& carry, WPARAM wParam) {
    int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if ((carry > 0 && delta < 0) || (carry < 0 && delta > 0))
        carry = 0;
    carry += delta;
    int notches = carry / WHEEL_DELTA;
    carry -= notches * WHEEL_DELTA;
    return notches;
}
