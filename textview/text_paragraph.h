// A paragraph of the text display: a text paragraph in one style, broken into one run per line,
// or a separator (a 10-pixel band with a rule across it).
//
// A paragraph owns its runs and a copy of its text; its style belongs to the document's style
// cache and must outlive it. Runs point into the text, which never changes after SetText.
#pragma once

#include <platform.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "textview/text_run.h"

class CTextStyle;

class CTextParagraph {
  public:
    static constexpr int32_t kLineGap = 2;
    static constexpr int32_t kSeparatorExtent = 10;

    std::vector<std::unique_ptr<CTextRun>> runs;
    int32_t left = 0;    // a separator's band
    int32_t top = 0;     // the first line's top, or the band's
    int32_t extent = 0;  // from top to the bottom of the last line; 10 for a separator
    int32_t width = 0;   // a separator's band: the layout width
    int32_t kind = 0;    // 0 text, 1 separator
    CTextStyle* style = nullptr;
    std::u16string text;  // empty for an empty paragraph
    // A colour for each unit of `text`, for the pinyin line's tones; empty: the style's colour.
    // Draws only: layout, selection and copying never read it.
    std::vector<COLORREF> colors;
    uint8_t newLine = 0;
    int32_t lineHeight = 0;

    // Stores the flag and the style and copies `text` (none or empty: an empty paragraph).
    void SetText(bool startsNewLine, CTextStyle* paragraphStyle, const WCHAR* source);
    // Lays the paragraph out from the pen for `layoutWidth` and moves the pen on. A text
    // paragraph leaves its style's font selected in `dc`.
    void Layout(HDC dc, LayoutPen& pen, int32_t layoutWidth);
    // Draws what lies within [scrollY, scrollY + viewHeight] of the document.
    void Draw(HDC dc, int32_t scrollY, int32_t viewHeight, POINT selStart, POINT selEnd);
    // Appends the selected text: a line break before each selected paragraph, a line of 35
    // hyphens and a line break for a selected separator.
    void CollectSelection(HDC dc, POINT selStart, POINT selEnd, std::u16string& out);

  private:
    void LayoutSeparator(LayoutPen& pen, int32_t layoutWidth);
    void DrawSeparator(HDC dc, int32_t scrollY, POINT selStart, POINT selEnd) const;
    bool SeparatorSelected(POINT selStart, POINT selEnd) const;
};
