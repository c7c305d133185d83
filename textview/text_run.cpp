#include "textview/text_run.h"

#include "textview/text_style.h"

namespace {

// How many of the first `count` units fit into `extent` pixels.
int32_t FittingUnits(HDC dc, const WCHAR* text, int32_t count, int32_t extent) {
    INT fit = 0;
    SIZE size{};
    if (count <= 0 || !GetTextExtentExPointW(dc, text, count, extent, &fit, nullptr, &size))
        return 0;
    return fit;
}

int32_t MeasureWidth(HDC dc, const WCHAR* text, int32_t count) {
    SIZE size{};
    if (count <= 0 || !GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, &size))
        return 0;
    return size.cx;
}

// The fitting count of `n` units within `extent` pixels, as one GetTextExtentExPointW over all
// of them gives it, and their whole size when they all fit. Measured over a prefix that doubles
// until a unit falls outside the extent or the text ends: advances are never negative, so the
// count is then the same, and a long paragraph costs each line its own length rather than the
// length of all the text that follows it.
void MeasureLine(HDC dc, const WCHAR* text, int32_t n, int32_t extent, INT& fit, SIZE& size) {
    constexpr int32_t kFirstPrefix = 40;
    int32_t count = n < kFirstPrefix ? n : kFirstPrefix;
    while (true) {
        fit = 0;
        size = {};
        if (!GetTextExtentExPointW(dc, text, count, extent, &fit, nullptr, &size))
            return;
        if (fit < count || count == n)
            return;
        count = count > n / 2 ? n : count * 2;
    }
}

}  // namespace

std::u16string_view CTextRun::Fit(HDC dc, std::u16string_view remaining, LayoutPen& pen,
                                  int32_t layoutWidth) {
    text = remaining.empty() ? nullptr : remaining.data();
    x = pen.x;
    y = pen.y;
    slot = pen.slot;
    if (remaining.empty()) {
        // An empty paragraph: a blank line, and the pen goes on to the next one.
        width = 0;
        length = 0;
        pen.y = pen.y + pen.SlotValue() + 2;
        pen.x = 0;
        return {};
    }
    const auto n = static_cast<int32_t>(remaining.size());
    INT fit = 0;
    SIZE size{};
    MeasureLine(dc, text, n, layoutWidth - x, fit, size);
    if (fit >= n) {
        length = n;
        width = size.cx;
        pen.x = x + width;
        return {};
    }
    // The line ends where a reader expects (after a word, between Chinese characters, never
    // before closing punctuation), with the spaces there. A word longer than a whole line is
    // broken by character, so that every line makes progress; one that does not fit after
    // text already on the line goes to the next line whole.
    const int32_t taken = QvLineBreak(text, n, fit, x > 0 ? TRUE : FALSE);
    length = taken;
    width = layoutWidth - x;
    if (taken >= n) {
        // The whole text is on the line: one unit wider than the line (as wide as it is), or
        // text whose spaces alone go past the line's end (cut at the end).
        length = n;
        width = fit == 0 ? MeasureWidth(dc, text, n) : layoutWidth - x;
        pen.x = x + width;
        return {};
    }
    return remaining.substr(static_cast<size_t>(taken));
}

RunSelection CTextRun::GetSelection(HDC dc, POINT selStart, POINT selEnd) const {
    const RunSelection none;
    const int32_t top = y;
    const int32_t bottom = Bottom();
    if ((selStart.x == selEnd.x && selStart.y == selEnd.y) || selEnd.y < top ||
        selStart.y > bottom) {
        return none;
    }
    if (selStart.y < top && selEnd.y >= bottom)
        return {0, 0, length, 0};

    // A start on the lower edge counts as on the line; an end there counts as below it.
    const bool startOnLine = selStart.y >= top;
    const bool endOnLine = selEnd.y < bottom;
    int32_t startX = selStart.x;
    int32_t endX = selEnd.x;
    if (startOnLine && endOnLine && endX < startX) {
        // Both points on this line, the later one to the left: measure from the left one.
        startX = selEnd.x;
        endX = selStart.x;
    }

    RunSelection sel;
    if (!startOnLine || startX <= x) {
        sel.startIndex = -1;
    } else if (startX >= x + width) {
        return none;  // the run lies before the selection on its line
    } else {
        sel.startIndex = FittingUnits(dc, text, length, startX - x);
        sel.startOffset = MeasureWidth(dc, text, sel.startIndex);
    }

    if (!endOnLine || endX < x) {
        sel.endIndex = -1;
    } else if (endX >= x + width) {
        sel.endIndex = length;
        sel.endOffset = endX - x;  // the highlight reaches the pointer
    } else {
        sel.endIndex = FittingUnits(dc, text, length, endX - x);
        sel.endOffset = MeasureWidth(dc, text, sel.endIndex);
    }

    // Begun at or left of the run's edge on its line and ended below it: the whole run.
    if (sel.startIndex == -1 && sel.endIndex == -1 && startOnLine && !endOnLine)
        return {0, 0, length, 0};
    return sel;
}

void CTextRun::Draw(HDC dc, int32_t scrollY, POINT selStart, POINT selEnd,
                    const CTextStyle& style) const {
    if (!text)
        return;
    const RunSelection sel = GetSelection(dc, selStart, selEnd);
    const int32_t s = sel.startIndex, so = sel.startOffset;
    const int32_t e = sel.endIndex, eo = sel.endOffset;
    if (s == -1 && e == -1) {
        DrawSegment(dc, scrollY, text, x, length, width, false, style);
    } else if (s == -1) {
        DrawSegment(dc, scrollY, text, x, e, eo, true, style);
        DrawSegment(dc, scrollY, text + e, x + eo, length - e, width - eo, false, style);
    } else if (s == 0 && e == length) {
        DrawSegment(dc, scrollY, text, x, length, width, true, style);
    } else if (e == -1) {
        DrawSegment(dc, scrollY, text, x, s, so, false, style);
        DrawSegment(dc, scrollY, text + s, x + so, length - s, width - so, true, style);
    } else {
        DrawSegment(dc, scrollY, text, x, s, so, false, style);
        DrawSegment(dc, scrollY, text + s, x + so, e - s, eo - so, true, style);
        DrawSegment(dc, scrollY, text + e, x + eo, length - e, width - eo, false, style);
    }
}

void CTextRun::DrawSegment(HDC dc, int32_t scrollY, const WCHAR* first, int32_t left, int32_t count,
                           int32_t segmentWidth, bool highlighted, const CTextStyle& style) const {
    SetBkColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHT) : style.backColor);
    SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : style.textColor);
    const int32_t lineBottom = y + *slot - scrollY;
    RECT band{left, y - scrollY, left + segmentWidth, lineBottom};
    const COLORREF* unitColors = highlighted || !colors ? nullptr : colors + (first - text);
    if (!unitColors || count <= 0) {
        ExtTextOutW(dc, left, lineBottom - style.lineHeight, ETO_OPAQUE, &band, first,
                    static_cast<UINT>(count > 0 ? count : 0), nullptr);
        return;
    }
    // The band first, then each stretch of one colour where the whole segment would put it.
    ExtTextOutW(dc, left, lineBottom - style.lineHeight, ETO_OPAQUE, &band, nullptr, 0, nullptr);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    for (int32_t from = 0; from < count;) {
        int32_t to = from + 1;
        while (to < count && unitColors[to] == unitColors[from])
            ++to;
        SetTextColor(dc, unitColors[from]);
        ExtTextOutW(dc, left + MeasureWidth(dc, first, from), lineBottom - style.lineHeight,
                    ETO_CLIPPED, &band, first + from, static_cast<UINT>(to - from), nullptr);
        from = to;
    }
    SetBkMode(dc, oldMode);
}

void CTextRun::CollectSelection(HDC dc, POINT selStart, POINT selEnd, std::u16string& out) const {
    if (!text)
        return;
    const RunSelection sel = GetSelection(dc, selStart, selEnd);
    const int32_t s = sel.startIndex, e = sel.endIndex;
    if (s == -1 && e == -1)
        return;
    const int32_t from = s == -1 ? 0 : s;
    const int32_t to = e == -1 ? length : e;
    if (to > from)
        out.append(text + from, text + to);
}
