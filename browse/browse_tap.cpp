/*
 * Turns a tap into a row by dividing y by the row height and adding topRow, then either toggles a
 * group or tells the parent window to open the entry.
 */
#include "browse/browse_tap.h"

#include "browse/browse_scroll.h"
#include "browse/browse_state.h"
#include "dict/dict.h"
#include "ui/program_ids.h"

namespace {

void NotifyOpenEntry(HWND window, CDict* dict, const VisibleRow& row) {
    NMOPENENTRY open{};
    open.hdr.hwndFrom = window;
    open.hdr.idFrom = 0;
    open.hdr.code = QVN_OPENENTRY;
    open.dict = dict;
    open.titleOffset = row.titleOffset;
    open.contentOffset = row.contentOffset;
    // Sent, not posted: `open` lives on this stack frame and must last until the parent has
    // handled it.
    SendMessageW(GetParent(window), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&open));
}

}  // namespace

void OnBrowseTap(HWND window, CDBrow& browse, int x, int y) {
    if (!BrowseActive(browse))
        return;
    const int h = browse.rowHeight;
    const int oldSelected = browse.selectedRow;
    browse.selectedRow = y / h + browse.topRow;
    VisibleRow row;
    if (!browse.dict->FindVisibleRow(browse.selectedRow, row))
        return;

    // The cell of the row's connector or box, as painted.
    const int cellLeft = row.depth * h - browse.xOffset;
    // With 16-pixel rows, depth 2 and xOffset 10, the cell covers x 22 to 37.
    const int cellTop = (browse.selectedRow - browse.topRow) * h;
    const bool inCell = x >= cellLeft && x < cellLeft + h && y >= cellTop && y < cellTop + h;
    if (inCell) {
        if (row.IsGroup() && row.node) {
            row.node->ToggleExpanded();
            // The row count has changed, so the bar needs its new range and may move topRow back.
            SetVScroll(window, browse, browse.topRow);
            InvalidateBrowse(window, browse);
        }
        return;
    }
    if (browse.selectedRow != oldSelected && row.contentOffset != -1)
        NotifyOpenEntry(window, browse.dict, row);
}
