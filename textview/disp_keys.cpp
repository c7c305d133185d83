// The keys and the wheel of the text display: each stands for a scroll request, so the scroll
// bar follows as it does for a tap on it.
#include "textview/disp_text.h"

void CDispText::OnKey(HWND window, WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
        case VK_UP:
            Scroll(window, SB_LINEUP, 0);
            break;
        case VK_DOWN:
            Scroll(window, SB_LINEDOWN, 0);
            break;
        case VK_PRIOR:
            Scroll(window, SB_PAGEUP, 0);
            break;
        case VK_NEXT:
            Scroll(window, SB_PAGEDOWN, 0);
            break;
        case VK_SPACE:
            Scroll(window, shift ? SB_PAGEUP : SB_PAGEDOWN, 0);
            break;
        case VK_HOME:
            Scroll(window, SB_TOP, 0);
            break;
        case VK_END:
            Scroll(window, SB_BOTTOM, 0);
            break;
        default:
            break;
    }
}

void CDispText::OnWheel(HWND window, WPARAM wParam) {
    const int notches = WheelNotches(wheelCarry, wParam);
    const int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int step = 0; step < (notches < 0 ? -notches : notches) * kWheelStepsPerNotch; ++step)
        Scroll(window, code, 0);
}
