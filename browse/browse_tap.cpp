#include "browse/browse_tap.h"

#include "browse/browse_scroll.h"
#include "browse/browse_state.h"
#include "dict/dict.h"
#include "textview/disp_text.h"

void OnBrowseTap(HWND window, int x, int y) {
    if (!BrowseActive())
        return;
    CDBrow& browse = Browse();
    const int h = browse.rowHeight;
    const int oldSelected = browse.selectedRow;
    browse.selectedRow = y / h + browse.topRow;
    VisibleRow row;
    if (!browse.dict->FindVisibleRow(browse.selectedRow, row))
        return;

    // The cell of the row's connector or box, as painted.
    const int cellLeft = row.depth * h - browse.xOffset;
    const int cellTop = (browse.selectedRow - browse.topRow) * h;
    const bool inCell = x >= cellLeft && x < cellLeft + h && y >= cellTop && y < cellTop + h;
    if (inCell) {
        if (row.IsGroup() && row.node) {
            row.node->ToggleExpanded();
            SetVScroll(window, browse.topRow);
            InvalidateBrowse(window);
        }
        return;
    }
    if (browse.selectedRow != oldSelected && row.contentOffset != -1)
        ShowEntry(browse.dict, row.titleOffset, row.contentOffset);
}
