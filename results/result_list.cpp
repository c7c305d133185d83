/*
 * Keeps search hits in a vector and shows them through a list view that stores no row text of its
 * own. AddHits and Clear change the vector first and then tell the list, whose notifications come
 * back through OnNotify carrying a row number that indexes the same vector. Painting, text
 * requests and selection each check that number against the vector's size before using it.
 */
#include "results/result_list.h"

#include <algorithm>
#include <string>

#include "config/gbk_text.h"
#include "dict/dict.h"
#include "ui/program_ids.h"

namespace {
constexpr int kTitleColumnWidth = 180;
constexpr int kNameColumnWidth = 60;
}  // namespace

bool CResultList::Create(HINSTANCE instance, HWND parent, const RECT& area, int controlId) {
    listView = CreateWindowExW(
        0, WC_LISTVIEWW, u"",
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA | LVS_NOCOLUMNHEADER,
        area.left, area.top, area.right - area.left, area.bottom - area.top, parent,
        reinterpret_cast<HMENU>(static_cast<intptr_t>(controlId)), instance, nullptr);
    if (!listView)
        return false;
    // The set message with a zero mask replaces the whole extended style, so the current bits are
    // read first and kept.
    LRESULT style = SendMessageW(listView, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    SendMessageW(listView, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 static_cast<LPARAM>(style) | LVS_EX_FULLROWSELECT);
    InsertColumns();
    return true;
}

void CResultList::InsertColumns() {
    SendMessageW(listView, LVM_DELETEALLITEMS, 0, 0);
    // pszText points to non-const characters, so the headings are local arrays, not literals.
    WCHAR title[] = u"标题";
    WCHAR name[] = u"辞典";
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = kTitleColumnWidth;
    column.pszText = title;
    column.iSubItem = 0;
    SendMessageW(listView, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = kNameColumnWidth;
    column.pszText = name;
    column.iSubItem = 1;
    SendMessageW(listView, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
}

void CResultList::AddHits(const SearchHit* batch, size_t count) {
    if (count == 0)
        return;
    // The hits go in before the count is raised, so a row the list asks for at once is already
    // there.
    hits.insert(hits.end(), batch, batch + count);
    itemCount = static_cast<int>(hits.size());
    SendMessageW(listView, LVM_SETITEMCOUNT, static_cast<WPARAM>(itemCount), 0);
}

void CResultList::Clear() {
    hits.clear();
    // clear() keeps the capacity; this asks for the memory of a large search back.
    hits.shrink_to_fit();
    itemCount = 0;
    SendMessageW(listView, LVM_DELETEALLITEMS, 0, 0);
}

LRESULT CResultList::OnNotify(const NMHDR* header) {
    if (!header)
        return 0;
    if (header->code == LVN_GETDISPINFOW) {
        // NMHDR is the first member of the larger record that the code identifies. The const is
        // cast away because the answer is written through it.
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header));
        FillText(*info);
    } else if (header->code == NM_CUSTOMDRAW) {
        return DrawRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header)));
    } else if (header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        // Deselection arrives here too: moving from row 3 to row 5 reports 3 without
        // LVIS_SELECTED, which is ignored, and 5 with it, which opens hits[5]. An iItem of -1
        // stands for all rows at once and names no hit.
        if (change->iItem == -1 || !(change->uNewState & LVIS_SELECTED) || change->iItem < 0 ||
            static_cast<size_t>(change->iItem) >= hits.size()) {
            return 0;
        }
        NotifyOpenEntry(hits[static_cast<size_t>(change->iItem)]);
    }
    return 0;
}

void CResultList::SetLook(const ResultRowLook& rowLook) {
    look = rowLook;
    if (listView)
        InvalidateRect(listView, nullptr, FALSE);
}

LRESULT CResultList::DrawRow(NMLVCUSTOMDRAW& draw) const {
    // Without this answer the list would send no CDDS_ITEMPREPAINT and would draw the rows itself.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || !draw.nmcd.hdc ||
        draw.nmcd.dwItemSpec >= hits.size())
        return CDRF_DODEFAULT;
    const SearchHit& hit = hits[draw.nmcd.dwItemSpec];
    DrawResultRow(draw.nmcd.hdc, draw.nmcd.rc, ReadResultRow(hit),
                  hit.dict ? std::u16string_view(hit.dict->name) : std::u16string_view(),
                  (draw.nmcd.uItemState & CDIS_SELECTED) != 0, look);
    // Keeps the list from painting its own column text over the finished row.
    return CDRF_SKIPDEFAULT;
}

void CResultList::NotifyOpenEntry(const SearchHit& hit) const {
    NMOPENENTRY open{};
    open.hdr.hwndFrom = listView;
    open.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(listView));
    open.hdr.code = QVN_OPENENTRY;
    open.dict = hit.dict;
    open.titleOffset = hit.titleOffset;
    open.contentOffset = hit.contentOffset;
    // SendMessageW returns only after the parent has handled the message, so the record can live
    // on the stack; its address is invalid afterwards.
    SendMessageW(GetParent(listView), WM_NOTIFY, open.hdr.idFrom, reinterpret_cast<LPARAM>(&open));
}

void CResultList::FillText(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0 || item.iItem < 0 ||
        static_cast<size_t>(item.iItem) >= hits.size()) {
        return;
    }
    const SearchHit& hit = hits[static_cast<size_t>(item.iItem)];
    const size_t room = static_cast<size_t>(item.cchTextMax);
    if (item.iSubItem != 0) {
        const std::u16string& name = hit.dict->name;
        // One place is kept for the terminator: with cchTextMax 5, a name of 8 units gives 4 and
        // the zero. The check for cchTextMax above 0 keeps room - 1 from wrapping.
        size_t units = std::min(name.size(), room - 1);
        std::copy_n(name.data(), units, item.pszText);
        item.pszText[units] = 0;
        return;
    }
    // At most titleLength characters and the terminator, and never more than the buffer.
    size_t units = std::min(static_cast<size_t>(std::max(hit.titleLength, 0)), room - 1);
    std::string_view gbk = hit.dict->GetTitle(hit.titleOffset);
    // A GBK character takes one or two bytes, so 2 x units bytes give at least units units.
    gbk = gbk.substr(0, std::min(gbk.size(), 2 * units));
    size_t written = 0;
    if (!gbk.empty()) {
        thread_local std::u16string wide;
        Utf16FromGbk(gbk, wide);
        // Drops what the byte cut let through in excess: for 3 units 6 bytes are kept, which may
        // be 6 one-byte characters. If the cut halved a character, the 5 bytes before it already
        // hold at least 3, so the half is never copied.
        written = std::min(wide.size(), units);
        std::copy_n(wide.data(), written, item.pszText);
    }
    item.pszText[written] = 0;
}
