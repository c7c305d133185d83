// "SysListView32" in report mode: rows of columns, one selected row, a vertical scroll bar.
//
// The list keeps its columns, the number of items, the texts of items inserted with their own
// text (without LVS_OWNERDATA) and the selection. Every other text is asked from the parent
// with LVN_GETDISPINFOW while painting, and only for the rows in view, so the cost of a paint
// depends on the window's height and never on the number of items. A parent that answers
// NM_CUSTOMDRAW may draw rows itself (platform/commctrl.h's NMLVCUSTOMDRAW).
//
// The wheel scrolls three rows a notch and leaves the selection where it is. A list with no
// items asks its parent for a text to paint in place of the rows (LVN_GETEMPTYMARKUP).
//
// Selection follows the stylus (on stylus-down) and the Up/Down keys; each change of the
// selected row sends exactly one LVN_ITEMCHANGED. The parent's handler may hide the list or
// destroy it: after every notification the list checks that it is still alive before it
// touches its window again.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/control_paint.h"
#include "controls/control_registry.h"
#include "controls/control_util.h"
#include "controls/list_view.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace qv {
namespace {

constexpr int kBarWidth = 12;     // the vertical scroll bar lies over this many right pixels
constexpr int kTextIndent = 2;    // text starts this far inside its column
constexpr int kMarkupMargin = 8;  // the empty list's text keeps this far from the edges
constexpr size_t kMaxColumnText = 259;
// Limits that keep every row and column coordinate within an int.
constexpr int kMaxItems = 100000000;
constexpr int kMaxColumnWidth = 32767;

struct Column {
    int fmt = LVCFMT_LEFT;
    int width = 0;
    std::u16string text;
};

struct Item {
    bool callback = true;  // ask the parent for subitem 0 too
    std::u16string text;
    LPARAM param = 0;
};

class ListView {
  public:
    explicit ListView(HWND window, DWORD style) : hwnd_(window), style_(style) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Kill() { dead_ = true; }

  private:
    bool OwnerData() const { return (style_ & LVS_OWNERDATA) != 0; }
    int HeaderHeight() const { return (style_ & LVS_NOCOLUMNHEADER) ? 0 : rowHeight_ + 2; }
    int ClientWidth() const;
    int ClientHeight() const;
    bool BarShown() const;
    int RowsPerPage() const;
    int RowTop(int row) const { return HeaderHeight() + (row - top_) * rowHeight_; }
    void MeasureFont();

    LRESULT InsertColumn(WPARAM index, const LVCOLUMNW* column);
    LRESULT InsertItem(const LVITEMW* item);
    void DeleteAll();
    void SetCount(int count);

    // The scroll bar follows count_, the page and top_; top_ becomes what the bar accepted.
    void UpdateScrollBar();
    void ScrollTo(int top);
    void OnVScroll(int code);
    // Makes `row` the selected one, scrolls it into view, and notifies the parent once. A row
    // that is already selected changes nothing.
    void Select(int row, POINT action);
    void EnsureVisible(int row);
    void InvalidateRow(int row);
    void OnStylusDown(int x, int y);
    void OnKey(UINT key);

    void Paint();
    void PaintHeader(HDC dc, int width);
    // Draws one row, or lets the parent draw it when it asked for each row (`perItem`).
    void PaintRow(HDC dc, int row, int width, bool perItem);
    // Sends one stage of NM_CUSTOMDRAW and returns the parent's CDRF_ answer.
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw, DWORD stage, HDC dc, const RECT& rc);
    void PaintEmptyMarkup(HDC dc, int width);
    // The text of one cell: the item's own text, or the parent's answer to LVN_GETDISPINFOW.
    std::u16string CellText(int row, int subItem);
    LRESULT Notify(NMHDR& header);

    HWND hwnd_;
    DWORD style_;
    DWORD exStyle_ = 0;
    HFONT font_ = nullptr;
    int rowHeight_ = 16;
    int fontHeight_ = 12;
    std::vector<Column> columns_;
    std::vector<Item> items_;  // without LVS_OWNERDATA only
    int count_ = 0;
    int selected_ = -1;
    int top_ = 0;
    int wheelCarry_ = 0;  // the part of a wheel notch not yet scrolled
    bool dead_ = false;
};

ControlRegistry<ListView>& Registry() {
    static auto* registry = new ControlRegistry<ListView>();
    return *registry;
}

int ListView::ClientWidth() const {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    return rc.right;
}

int ListView::ClientHeight() const {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    return rc.bottom;
}

bool ListView::BarShown() const {
    return count_ > RowsPerPage();
}

int ListView::RowsPerPage() const {
    int h = ClientHeight() - HeaderHeight();
    return h > 0 ? std::max(h / rowHeight_, 1) : 1;
}

void ListView::MeasureFont() {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = font_ ? SelectObject(dc, font_) : nullptr;
    fontHeight_ = FontHeight(dc);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    rowHeight_ = fontHeight_ + 4;
}

LRESULT ListView::Notify(NMHDR& header) {
    header.hwndFrom = hwnd_;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    HWND parent = GetParent(hwnd_);
    if (!parent)
        return 0;
    return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT ListView::InsertColumn(WPARAM index, const LVCOLUMNW* column) {
    if (!column)
        return -1;
    Column c;
    if (column->mask & LVCF_FMT)
        c.fmt = column->fmt;
    if (column->mask & LVCF_WIDTH)
        c.width = std::clamp(column->cx, 0, kMaxColumnWidth);
    if ((column->mask & LVCF_TEXT) && column->pszText && column->pszText != LPSTR_TEXTCALLBACKW) {
        for (size_t i = 0; i < kMaxColumnText && column->pszText[i]; ++i)
            c.text.push_back(column->pszText[i]);
    }
    size_t at = std::min<size_t>(index, columns_.size());
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(at), std::move(c));
    InvalidateRect(hwnd_, nullptr, TRUE);
    return static_cast<LRESULT>(at);
}

LRESULT ListView::InsertItem(const LVITEMW* item) {
    if (!item || item->iSubItem != 0 || count_ >= kMaxItems)
        return -1;
    int at = std::clamp(item->iItem, 0, count_);
    if (!OwnerData()) {
        Item it;
        if ((item->mask & LVIF_TEXT) && item->pszText && item->pszText != LPSTR_TEXTCALLBACKW) {
            it.callback = false;
            for (size_t i = 0; i < kMaxColumnText && item->pszText[i]; ++i)
                it.text.push_back(item->pszText[i]);
        }
        if (item->mask & LVIF_PARAM)
            it.param = item->lParam;
        items_.insert(items_.begin() + at, std::move(it));
    }
    ++count_;
    // The selected item keeps its selection as rows are inserted before it.
    if (selected_ >= at)
        ++selected_;
    UpdateScrollBar();
    // Rows from the new one down change; nothing is painted now.
    if (at < top_ + RowsPerPage() + 1) {
        int y = std::max(RowTop(std::max(at, top_)), HeaderHeight());
        RECT rc{0, y, ClientWidth(), ClientHeight()};
        InvalidateRect(hwnd_, &rc, FALSE);
    }
    return at;
}

void ListView::DeleteAll() {
    items_.clear();
    count_ = 0;
    selected_ = -1;
    top_ = 0;
    UpdateScrollBar();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void ListView::SetCount(int count) {
    count_ = std::clamp(count, 0, kMaxItems);
    if (!OwnerData())
        items_.resize(static_cast<size_t>(count_));
    if (selected_ >= count_)
        selected_ = -1;
    UpdateScrollBar();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void ListView::UpdateScrollBar() {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = count_ > 0 ? count_ - 1 : 0;
    si.nPage = static_cast<UINT>(RowsPerPage());
    si.nPos = top_;
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    top_ = GetScrollPos(hwnd_, SB_VERT);
}

void ListView::ScrollTo(int top) {
    int limit = std::max(count_ - RowsPerPage(), 0);
    top = std::clamp(top, 0, limit);
    if (top == top_)
        return;
    top_ = top;
    UpdateScrollBar();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ListView::OnVScroll(int code) {
    int page = RowsPerPage();
    switch (code) {
        case SB_LINEUP:
            ScrollTo(top_ - 1);
            break;
        case SB_LINEDOWN:
            ScrollTo(top_ + 1);
            break;
        case SB_PAGEUP:
            ScrollTo(top_ - page);
            break;
        case SB_PAGEDOWN:
            ScrollTo(top_ + page);
            break;
        case SB_TOP:
            ScrollTo(0);
            break;
        case SB_BOTTOM:
            ScrollTo(count_);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            if (GetScrollInfo(hwnd_, SB_VERT, &si))
                ScrollTo(si.nTrackPos);
            break;
        }
        default:
            break;
    }
}

void ListView::EnsureVisible(int row) {
    if (row < top_)
        ScrollTo(row);
    else if (row >= top_ + RowsPerPage())
        ScrollTo(row - RowsPerPage() + 1);
}

void ListView::InvalidateRow(int row) {
    if (row < top_ || row > top_ + RowsPerPage())
        return;
    RECT rc{0, RowTop(row), ClientWidth(), RowTop(row) + rowHeight_};
    InvalidateRect(hwnd_, &rc, FALSE);
}

void ListView::Select(int row, POINT action) {
    if (row < 0 || row >= count_ || row == selected_)
        return;
    int old = selected_;
    selected_ = row;
    InvalidateRow(old);
    InvalidateRow(row);
    EnsureVisible(row);
    NMLISTVIEW nm{};
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = row;
    nm.iSubItem = 0;
    nm.uNewState = LVIS_SELECTED | LVIS_FOCUSED;
    nm.uOldState = 0;
    nm.uChanged = LVIF_STATE;
    nm.ptAction = action;
    nm.lParam = (!OwnerData() && static_cast<size_t>(row) < items_.size()) ? items_[row].param : 0;
    Notify(nm.hdr);
    // The handler may have hidden or destroyed the list; nothing of it is touched here.
}

void ListView::OnStylusDown(int x, int y) {
    SetFocus(hwnd_);
    if (dead_)
        return;
    if (y < HeaderHeight() || x < 0 || x >= ClientWidth())
        return;
    int row = top_ + (y - HeaderHeight()) / rowHeight_;
    // Without full-row selection only the first column selects.
    if (!(exStyle_ & LVS_EX_FULLROWSELECT) && !columns_.empty() && x >= columns_[0].width)
        return;
    Select(row, POINT{x, y});
}

void ListView::OnKey(UINT key) {
    if (count_ == 0)
        return;
    int row = selected_;
    int page = RowsPerPage();
    switch (key) {
        case VK_UP:
            row = row < 0 ? 0 : row - 1;
            break;
        case VK_DOWN:
            row = row < 0 ? 0 : row + 1;
            break;
        case VK_PRIOR:
            row = row < 0 ? 0 : row - page;
            break;
        case VK_NEXT:
            row = row < 0 ? 0 : row + page;
            break;
        case VK_HOME:
            row = 0;
            break;
        case VK_END:
            row = count_ - 1;
            break;
        default:
            return;
    }
    row = std::clamp(row, 0, count_ - 1);
    Select(row, POINT{0, 0});
}

std::u16string ListView::CellText(int row, int subItem) {
    if (!OwnerData() && subItem == 0 && static_cast<size_t>(row) < items_.size() &&
        !items_[row].callback)
        return items_[row].text;
    WCHAR buffer[LV_DISPINFO_TEXT_MAX] = {};
    NMLVDISPINFOW info{};
    info.hdr.code = LVN_GETDISPINFOW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = subItem;
    info.item.pszText = buffer;
    info.item.cchTextMax = LV_DISPINFO_TEXT_MAX;
    if (!OwnerData() && static_cast<size_t>(row) < items_.size())
        info.item.lParam = items_[row].param;
    Notify(info.hdr);
    // The answer is either in our buffer or in one of the parent's own; neither is read past
    // the buffer's size, and ours is cut at its last unit whatever the parent wrote.
    buffer[LV_DISPINFO_TEXT_MAX - 1] = 0;
    const WCHAR* text = info.item.pszText;
    if (!text || text == LPSTR_TEXTCALLBACKW)
        return {};
    std::u16string out;
    for (int i = 0; i < LV_DISPINFO_TEXT_MAX - 1 && text[i]; ++i)
        out.push_back(text[i]);
    return out;
}

void ListView::PaintHeader(HDC dc, int width) {
    int h = HeaderHeight();
    FillSysColor(dc, RECT{0, 0, width, h}, COLOR_BTNFACE);
    HLine(dc, 0, width, h - 1, GetSysColor(COLOR_BTNSHADOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int x = 0;
    for (const Column& c : columns_) {
        if (x >= width)
            break;
        RECT cell{x, 0, std::min(x + c.width, width), h - 1};
        RECT text{cell.left + kTextIndent, cell.top, cell.right - kTextIndent, cell.bottom};
        DrawTextW(dc, c.text.c_str(), static_cast<int>(c.text.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                      (c.fmt == LVCFMT_RIGHT    ? DT_RIGHT
                       : c.fmt == LVCFMT_CENTER ? DT_CENTER
                                                : DT_LEFT));
        x += c.width;
        if (x - 1 < width)
            FillColor(dc, RECT{x - 1, 1, x, h - 2}, GetSysColor(COLOR_BTNSHADOW));
    }
}

LRESULT ListView::CustomDraw(NMLVCUSTOMDRAW& draw, DWORD stage, HDC dc, const RECT& rc) {
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = rc;
    LRESULT answer = Notify(draw.nmcd.hdr);
    // The parent may have selected a font of its own into the DC.
    if (!dead_ && font_)
        SelectObject(dc, font_);
    return answer;
}

void ListView::PaintRow(HDC dc, int row, int width, bool perItem) {
    int y = RowTop(row);
    RECT band{0, y, width, y + rowHeight_};
    bool selected = row == selected_;
    bool fullRow = (exStyle_ & LVS_EX_FULLROWSELECT) != 0;
    COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF backColor = GetSysColor(COLOR_WINDOW);
    if (perItem) {
        NMLVCUSTOMDRAW draw{};
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        draw.nmcd.uItemState =
            selected ? CDIS_SELECTED | (GetFocus() == hwnd_ ? CDIS_FOCUS : 0u) : 0u;
        draw.nmcd.lItemlParam =
            (!OwnerData() && static_cast<size_t>(row) < items_.size()) ? items_[row].param : 0;
        draw.clrText = textColor;
        draw.clrTextBk = backColor;
        if ((CustomDraw(draw, CDDS_ITEMPREPAINT, dc, band) & CDRF_SKIPDEFAULT) || dead_)
            return;
        textColor = draw.clrText;
        backColor = draw.clrTextBk;
    }
    if (selected && fullRow)
        FillSysColor(dc, band, COLOR_HIGHLIGHT);
    else
        FillColor(dc, band, backColor);
    SetBkMode(dc, TRANSPARENT);
    int x = 0;
    for (size_t c = 0; c < columns_.size() && x < width; ++c) {
        const Column& col = columns_[c];
        RECT cell{x, y, std::min(x + col.width, width), y + rowHeight_};
        x += col.width;
        if (cell.right <= cell.left)
            continue;
        std::u16string text = CellText(row, static_cast<int>(c));
        if (dead_)
            return;
        RECT clip{cell.left + kTextIndent, cell.top, cell.right - kTextIndent, cell.bottom};
        bool highlighted = selected && (fullRow || c == 0);
        if (selected && !fullRow && c == 0) {
            // Only the first column's text carries the highlight.
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            RECT mark{cell.left, cell.top,
                      std::min<LONG>(clip.left + size.cx + kTextIndent, cell.right), cell.bottom};
            FillSysColor(dc, mark, COLOR_HIGHLIGHT);
        }
        SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
        UINT align = col.fmt == LVCFMT_RIGHT    ? DT_RIGHT
                     : col.fmt == LVCFMT_CENTER ? DT_CENTER
                                                : DT_LEFT;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &clip,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
    }
}

void ListView::PaintEmptyMarkup(HDC dc, int width) {
    auto markup = std::make_unique<NMLVEMPTYMARKUP>();
    markup->hdr.code = LVN_GETEMPTYMARKUP;
    if (!Notify(markup->hdr) || dead_)
        return;
    markup->szMarkup[L_MAX_URL_LENGTH - 1] = 0;  // whatever the parent wrote
    const std::u16string text(markup->szMarkup);
    if (text.empty())
        return;
    const int lineWidth = width - 2 * kMarkupMargin;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const UINT align = (markup->dwFlags & EMF_CENTERED) ? DT_CENTER : DT_LEFT;
    int y = HeaderHeight() + kMarkupMargin;
    for (const controls::TextLine& line : controls::WrapLines(dc, text, lineWidth)) {
        RECT rc{kMarkupMargin, y, kMarkupMargin + lineWidth, y + fontHeight_};
        DrawTextW(dc, text.data() + line.start, static_cast<int>(line.length), &rc,
                  DT_SINGLELINE | DT_NOPREFIX | DT_TOP | align);
        y += fontHeight_;
    }
}

void ListView::Paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd_, &ps);
    if (!dc)
        return;
    HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
    int width = ClientWidth() - (BarShown() ? kBarWidth : 0);
    int height = ClientHeight();
    NMLVCUSTOMDRAW draw{};
    const LRESULT prePaint = CustomDraw(draw, CDDS_PREPAINT, dc, RECT{0, 0, width, height});
    if (dead_ || (prePaint & CDRF_SKIPDEFAULT)) {
        if (!dead_ && oldFont)
            SelectObject(dc, oldFont);
        EndPaint(hwnd_, &ps);
        return;
    }
    const bool perItem = (prePaint & CDRF_NOTIFYITEMDRAW) != 0;
    if (HeaderHeight() > 0 && ps.rcPaint.top < HeaderHeight())
        PaintHeader(dc, width);
    // Only the rows that meet the area to paint, and never one past the last item.
    int first = top_ + std::max<int>(ps.rcPaint.top - HeaderHeight(), 0) / rowHeight_;
    int last = top_ + std::max<int>(ps.rcPaint.bottom - 1 - HeaderHeight(), 0) / rowHeight_;
    last = std::min(last, count_ - 1);
    // A text request may empty the list (a handler clearing it): stop at its current end.
    for (int row = first; row <= last && row < count_ && !dead_; ++row)
        PaintRow(dc, row, width, perItem);
    if (!dead_) {
        int below = std::max(RowTop(std::max(last + 1, first)), HeaderHeight());
        FillSysColor(dc, RECT{0, below, width, height}, COLOR_WINDOW);
        if (count_ == 0)
            PaintEmptyMarkup(dc, width);
        if (!dead_ && oldFont)
            SelectObject(dc, oldFont);
    }
    EndPaint(hwnd_, &ps);
}

LRESULT ListView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // every pixel is painted by WM_PAINT
        case WM_SIZE:
            UpdateScrollBar();
            InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            MeasureFont();
            UpdateScrollBar();
            if (lParam)
                InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_LBUTTONDOWN:
            OnStylusDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_KEYDOWN:
            OnKey(static_cast<UINT>(wParam));
            return 0;
        case WM_VSCROLL:
            OnVScroll(LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            if (int notches = WheelNotches(wheelCarry_, wParam))
                ScrollTo(top_ - notches * kWheelStepsPerNotch);
            return 0;
        case LVM_GETITEMCOUNT:
            return count_;
        case LVM_DELETEALLITEMS:
            DeleteAll();
            return TRUE;
        case LVM_SETITEMCOUNT:
            if (!OwnerData())
                return FALSE;
            SetCount(static_cast<int>(std::min<WPARAM>(wParam, INT32_MAX)));
            return TRUE;
        case LVM_GETNEXTITEM: {
            int start = static_cast<int>(static_cast<intptr_t>(wParam));
            if (lParam & LVNI_SELECTED)
                return selected_ > start ? selected_ : -1;
            return start + 1 < count_ ? start + 1 : -1;
        }
        case LVM_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            int row = static_cast<int>(wParam);
            if (!rect || row < 0 || row >= count_)
                return FALSE;
            *rect = RECT{0, RowTop(row), ClientWidth() - (BarShown() ? kBarWidth : 0),
                         RowTop(row) + rowHeight_};
            return TRUE;
        }
        case LVM_GETITEMSTATE:
            return (static_cast<int>(wParam) == selected_ && selected_ >= 0)
                       ? ((LVIS_SELECTED | LVIS_FOCUSED) & static_cast<UINT>(lParam))
                       : 0;
        case LVM_ENSUREVISIBLE:
            if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= count_)
                return FALSE;
            EnsureVisible(static_cast<int>(wParam));
            return TRUE;
        case LVM_GETTOPINDEX:
            return top_;
        case LVM_GETCOUNTPERPAGE:
            return RowsPerPage();
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            DWORD old = exStyle_;
            DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
            exStyle_ = (exStyle_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
            if (exStyle_ != old)
                InvalidateRect(hwnd_, nullptr, FALSE);
            return old;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return exStyle_;
        case LVM_INSERTITEMW:
            return InsertItem(reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_INSERTCOLUMNW:
            return InsertColumn(wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

LRESULT ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto view = std::make_shared<ListView>(window, cs ? static_cast<DWORD>(cs->style) : 0u);
        Registry().Add(window, view);
        view->Handle(WM_SETFONT, 0, 0);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        if (auto view = Registry().Remove(window))
            view->Kill();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // The reference keeps the object alive while a handler destroys the window.
    std::shared_ptr<ListView> view = Registry().Find(window);
    if (!view)
        return DefWindowProcW(window, message, wParam, lParam);
    return view->Handle(message, wParam, lParam);
}

}  // namespace

void RegisterListViewClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ListViewProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = WC_LISTVIEWW;
        RegisterClassW(&wc);
    });
}

}  // namespace qv
