// The pop-up menu window and its modal loop, shared by TrackPopupMenuEx and the menu bar's
// drop-down buttons. The caller keeps ownership of the menu; the loop reads a snapshot of its
// items taken when it opens.
#pragma once

#include "platform/commctrl.h"

namespace qv {

// Shows `menu` at screen point (x, y) with the TPM_ alignment flags, moved up and left until it
// fits the screen below the taskbar strip, and runs the menu's modal loop until the user chooses an
// item or closes the menu. Returns the chosen command, 0 when nothing was chosen or the menu has no
// items. Keys and stylus input reach only the menu while it is open; other messages are dispatched.
UINT RunPopupMenu(HMENU menu, UINT flags, int x, int y);

// Where RunPopupMenu puts a menu of width x height whose anchor is (x, y).
struct PopupPlacement {
    RECT rect;     // on the screen
    bool scrolls;  // taller than the screen: arrows at top and bottom
};
PopupPlacement PlacePopup(UINT flags, int x, int y, int width, int height);

}  // namespace qv
