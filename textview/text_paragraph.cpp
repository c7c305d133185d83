/*
 * Lays out, draws and copies one paragraph at a time. Layout turns the text into runs and passes
 * the pen on, so paragraphs must be laid out in document order. Draw and CollectSelection then
 * walk those runs from top to bottom and can stop at the first one past their range. Text needs
 * its style's font selected for measuring and drawing, while separators take a path of their own
 * without runs.
 */
#include "textview/text_paragraph.h"

#include "textview/text_style.h"

namespace {

const char16_t kSeparatorText[] = u"-----------------------------------\r\n";  // 35 hyphens
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr int32_t kRuleInset = 4;

}  // namespace

// Runs of an earlier layout are kept here and point into the old text, so Layout must run again
// before the paragraph is drawn or copied.
void CTextParagraph::SetText(bool startsNewLine, CTextStyle* paragraphStyle, const WCHAR* source) {
    newLine = startsNewLine ? 1 : 0;
    style = paragraphStyle;
    text.clear();
    if (source)
        text = source;
}

void CTextParagraph::Layout(HDC dc, LayoutPen& pen, int32_t layoutWidth) {
    runs.clear();
    if (kind == 1) {
        LayoutSeparator(pen, layoutWidth);
        return;
    }
    style->Select(dc);
    // GetLineHeight measures whatever font the DC holds, so Select has to come first.
    const int32_t h = style->GetLineHeight(dc);
    lineHeight = h;
    // A taller paragraph also makes the line it continues (or follows) taller.
    if (pen.slot && *pen.slot < h)
        *pen.slot = h;
    // A continuing paragraph that comes first has no line to join and opens one too.
    if (newLine || !pen.slot) {
        // The first line goes to 0. After a line at y 0 with height 16, the next starts at 18.
        pen.y = pen.y < 0 ? 0 : pen.y + pen.SlotValue() + kLineGap;
        pen.OpenLine(h);
    }
    top = pen.y;
    std::u16string_view rest = text;
    while (true) {
        auto run = std::make_unique<CTextRun>();
        rest = run->Fit(dc, rest, pen, layoutWidth);
        runs.push_back(std::move(run));
        if (rest.empty())
            break;
        pen.y = pen.y + pen.SlotValue() + kLineGap;
        pen.OpenLine(h);
    }
    // Two lines of height 16 from top 0 leave the pen at 18, so the extent is 34.
    extent = pen.y + pen.SlotValue() - top;
}

void CTextParagraph::LayoutSeparator(LayoutPen& pen, int32_t layoutWidth) {
    // The band follows the line above without a gap, and the slot, which still belongs to
    // that line, holds the band's height until the next text paragraph raises it.
    pen.x = 0;
    // A line at y 18 with height 16 puts the band at 34 to 44. A following 16-pixel paragraph on a
    // new line raises the slot to 16 again and starts at 52.
    pen.y = pen.y + pen.SlotValue();
    if (pen.slot)
        *pen.slot = kSeparatorExtent;
    left = 0;
    top = pen.y;
    extent = kSeparatorExtent;
    width = layoutWidth;
}

void CTextParagraph::Draw(HDC dc, int32_t scrollY, int32_t viewHeight, POINT selStart,
                          POINT selEnd) {
    if (top + extent < scrollY || top > scrollY + viewHeight)
        return;
    if (kind == 1) {
        DrawSeparator(dc, scrollY, selStart, selEnd);
        return;
    }
    HGDIOBJ previous = style->Select(dc);
    for (const auto& run : runs) {
        if (run->Bottom() < scrollY)
            continue;
        if (run->y > scrollY + viewHeight)
            break;
        // Colours count only when there is one for each unit; a run that starts at unit 40 then
        // reads from colour 40.
        run->colors = colors.size() == text.size() && run->text
                          ? colors.data() + (run->text - text.data())
                          : nullptr;
        run->Draw(dc, scrollY, selStart, selEnd, *style);
    }
    // A font cannot be deleted while it is selected in a DC, so the previous one goes back.
    if (previous)
        SelectObject(dc, previous);
}

bool CTextParagraph::SeparatorSelected(POINT selStart, POINT selEnd) const {
    // Compares heights only. For a band from 20 to 30, points at y 5 and 50 select it, while 5 and
    // 19 do not.
    const bool bothAbove = selStart.y < top && selEnd.y < top;
    const bool bothBelow = selStart.y > top + extent && selEnd.y > top + extent;
    return !bothAbove && !bothBelow;
}

void CTextParagraph::DrawSeparator(HDC dc, int32_t scrollY, POINT selStart, POINT selEnd) const {
    const bool selected = SeparatorSelected(selStart, selEnd);
    RECT band{left, top - scrollY, left + width, top + extent - scrollY};
    HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : kWhite);
    FillRect(dc, &band, brush);
    DeleteObject(brush);

    HPEN pen = CreatePen(PS_SOLID, 1, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kBlack);
    HGDIOBJ previous = SelectObject(dc, pen);
    // With top 20, extent 10 and no scrolling the rule is at 25. Rectangle excludes its lower
    // edge, so the rule is one pixel high.
    const int32_t ruleY = top + extent / 2 - scrollY;
    Rectangle(dc, left + kRuleInset, ruleY, left + width - kRuleInset, ruleY + 1);
    if (previous)
        SelectObject(dc, previous);
    DeleteObject(pen);
}

void CTextParagraph::CollectSelection(HDC dc, POINT selStart, POINT selEnd, std::u16string& out) {
    if (selEnd.y < top || selStart.y > top + extent)
        return;
    if (kind == 1) {
        if (SeparatorSelected(selStart, selEnd))
            out += kSeparatorText;
        return;
    }
    HGDIOBJ previous = style->Select(dc);
    for (size_t i = 0; i < runs.size(); ++i) {
        const CTextRun& run = *runs[i];
        if (run.y > selEnd.y)
            break;
        if (run.Bottom() < selStart.y)
            continue;
        if (i == 0 && newLine) {
            // A selected paragraph starts on a line of its own in the copied text.
            RunSelection sel = run.GetSelection(dc, selStart, selEnd);
            // True when the selection takes in the run's beginning; one that starts at unit 3 adds
            // no break. An empty paragraph wholly inside the selection still gives its break.
            if (sel.startIndex == 0 || (sel.startIndex == -1 && sel.endIndex != -1))
                out += u"\r\n";
        }
        run.CollectSelection(dc, selStart, selEnd, out);
    }
    if (previous)
        SelectObject(dc, previous);
}
