/*
 * Reads the state pointer from the window's user data and derives from paintArea and rowHeight
 * what painting, scrolling and tapping share; rowHeight 0 means nothing is measured yet.
 */
#include "browse/browse_state.h"

CDBrow* BrowseState(HWND window) {
    if (!window)
        return nullptr;
    return reinterpret_cast<CDBrow*>(GetWindowLongPtrW(window, GWL_USERDATA));
}

int BrowsePageRows(const CDBrow& browse) {
    const RECT& area = browse.paintArea;
    return browse.rowHeight > 0 ? (area.bottom - area.top) / browse.rowHeight : 0;
}

bool BrowseActive(const CDBrow& browse) {
    return browse.dict != nullptr && browse.rowHeight != 0;
}

void InvalidateBrowse(HWND window, const CDBrow& browse) {
    InvalidateRect(window, &browse.paintArea, TRUE);
}
