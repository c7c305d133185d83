// The device's system colours (0x00BBGGRR).
#include "platform/user.h"

// Maps a colour index to a fixed value; an index not listed gives 0, which is also black, so the
// result cannot tell the two apart.
DWORD GetSysColor(int index) {
    switch (index) {
        case COLOR_SCROLLBAR:
            return 0x00C8C8C8;
        case COLOR_BACKGROUND:
        case COLOR_ACTIVECAPTION:
            // Blue is the highest of the three colour bytes, so this is blue 128 without green or
            // red.
            return 0x00800000;
        case COLOR_WINDOW:
            return 0x00FFFFFF;
        case COLOR_WINDOWFRAME:
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT:
        case COLOR_3DDKSHADOW:
            return 0x00000000;
        case COLOR_CAPTIONTEXT:
        case COLOR_HIGHLIGHTTEXT:
        case COLOR_BTNHIGHLIGHT:
            return 0x00FFFFFF;
        case COLOR_HIGHLIGHT:
            return 0x00800000;  // navy
        case COLOR_BTNFACE:
        case COLOR_3DLIGHT:
            return 0x00C0C0C0;
        case COLOR_BTNSHADOW:
        case COLOR_GRAYTEXT:
            return 0x00808080;
        default:
            return 0;
    }
}
