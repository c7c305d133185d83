#include "ui/tone_colors.h"

COLORREF ToneColor(int tone) {
    switch (tone) {
        case 1:
            return RGB(0xD0, 0x1C, 0x1C);  // red
        case 2:
            return RGB(0xD2, 0x6A, 0x00);  // orange
        case 3:
            return RGB(0x1A, 0x8A, 0x2E);  // green
        case 4:
            return RGB(0x1C, 0x48, 0xD0);  // blue
        default:
            return RGB(0x80, 0x80, 0x80);  // neutral: grey
    }
}
