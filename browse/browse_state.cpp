#include "browse/browse_state.h"

#include "app/app_state.h"

namespace {
CDBrow g_browse;
}  // namespace

CDBrow& Browse() {
    return g_browse;
}

void ResetBrowse() {
    g_browse = CDBrow{};
}

int BrowsePageRows() {
    const RECT& area = App().clientArea;
    return g_browse.rowHeight > 0 ? (area.bottom - area.top) / g_browse.rowHeight : 0;
}

bool BrowseActive() {
    return g_browse.dict != nullptr && g_browse.rowHeight != 0;
}

void InvalidateBrowse(HWND window) {
    InvalidateRect(window, &App().clientArea, TRUE);
}
