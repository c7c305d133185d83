// A white memory surface with a device context for drawing paragraphs of the text display
// directly, and the pixel colours those tests look for.
#pragma once

#include <platform.h>

#include <memory>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "textview/text_paragraph.h"
#include "textview/text_style.h"

namespace textview_test {

inline const uint32_t kWhitePixel = 0xFFFFFF;
inline const uint32_t kBlackPixel = 0x000000;
inline uint32_t HighlightPixel() {
    return qv::PixelFromColor(GetSysColor(COLOR_HIGHLIGHT));
}
inline uint32_t HighlightTextPixel() {
    return qv::PixelFromColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
}

// A style as the program's templates fill it: face, size, and otherwise the defaults.
inline void FillStyle(CTextStyle& style, int32_t pointSize, bool bold = false) {
    const std::u16string face = u"宋体";
    face.copy(style.faceName, face.size());
    style.pointSize = pointSize;
    style.bold = bold ? 1 : 0;
}

// Paragraphs laid out and drawn on a w x h white surface, in one or more styles owned here.
class LayoutCanvas {
  public:
    std::shared_ptr<qv::Surface> surface;
    HDC dc = nullptr;
    std::vector<std::unique_ptr<CTextStyle>> styles;
    std::vector<std::unique_ptr<CTextParagraph>> paragraphs;
    int32_t docHeight = 0;

    explicit LayoutCanvas(int w = 240, int h = 400)
        : surface(std::make_shared<qv::Surface>(w, h, kWhitePixel)),
          dc(qv::CreateSurfaceDC(surface, {0, 0}, {0, 0, w, h})) {}
    ~LayoutCanvas() {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        paragraphs.clear();
        styles.clear();
        qv::DestroySurfaceDC(dc);
    }
    LayoutCanvas(const LayoutCanvas&) = delete;
    LayoutCanvas& operator=(const LayoutCanvas&) = delete;

    CTextStyle* AddStyle(int32_t pointSize, bool bold = false) {
        styles.push_back(std::make_unique<CTextStyle>());
        FillStyle(*styles.back(), pointSize, bold);
        return styles.back().get();
    }
    // The line height of a style, read from the font itself rather than from the style.
    int32_t MeasuredHeight(CTextStyle* style) {
        HGDIOBJ previous = style->Select(dc);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        return metrics.tmHeight;
    }
    int32_t Width(CTextStyle* style, const std::u16string& text) {
        HGDIOBJ previous = style->Select(dc);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        SelectObject(dc, previous);
        return size.cx;
    }
    CTextParagraph& Text(CTextStyle* style, const std::u16string& text) {
        paragraphs.push_back(std::make_unique<CTextParagraph>());
        paragraphs.back()->SetText(true, style, text.empty() ? nullptr : text.c_str());
        return *paragraphs.back();
    }
    CTextParagraph& Separator() {
        paragraphs.push_back(std::make_unique<CTextParagraph>());
        paragraphs.back()->kind = 1;
        return *paragraphs.back();
    }
    // One layout pass over every paragraph, as the document makes it.
    LayoutPen Layout(int32_t width) {
        LayoutPen pen;
        for (auto& p : paragraphs)
            p->Layout(dc, pen, width);
        docHeight = pen.y + pen.SlotValue();
        return pen;
    }
    void Draw(POINT selStart, POINT selEnd, int32_t scrollY = 0) {
        std::fill(surface->pixels.begin(), surface->pixels.end(), kWhitePixel);
        for (auto& p : paragraphs)
            p->Draw(dc, scrollY, surface->height, selStart, selEnd);
    }
    std::u16string Collect(POINT selStart, POINT selEnd) {
        std::u16string out;
        for (auto& p : paragraphs)
            p->CollectSelection(dc, selStart, selEnd, out);
        return out;
    }
    uint32_t At(int x, int y) const { return surface->At(x, y); }
    // How many pixels of row y, from x0 up to x1 (exclusive), have this colour.
    int CountInRow(int y, int x0, int x1, uint32_t pixel) const {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += At(x, y) == pixel;
        return n;
    }
    bool RowsBlank(int y0, int y1) const {
        for (int y = y0; y < y1; ++y)
            if (CountInRow(y, 0, surface->width, kWhitePixel) != surface->width)
                return false;
        return true;
    }
};

}  // namespace textview_test
