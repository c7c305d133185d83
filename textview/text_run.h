// One laid-out line of a text paragraph, the pen that carries the layout from paragraph to
// paragraph, and the part of a run that a selection covers.
//
// Coordinates are document pixels: x from the window's left edge, y from the top of the first
// line, whatever the scroll position. A selection is two points, selStart not after selEnd
// (smaller y first, then smaller x); equal points select nothing.
#pragma once

#include <platform.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CTextStyle;

// The height of one laid-out line, shared by the runs on that line and by the pen while the
// line is current, so that raising it later moves where the whole line is drawn.
using LineHeightSlot = std::shared_ptr<int32_t>;

struct LayoutPen {
    int32_t x = 0;
    int32_t y = -1;  // -1 until the first line opens
    LineHeightSlot slot;

    int32_t SlotValue() const { return slot ? *slot : 0; }
    // Starts a new line of height `height` at the current y.
    void OpenLine(int32_t height) {
        slot = std::make_shared<int32_t>(height);
        x = 0;
    }
};

// startIndex/endIndex -1: the selection begins before / ends after the run; both -1: the run is
// not selected. The whole run is (0, length), and its offsets are then not used. Offsets are in
// pixels from the run's x.
struct RunSelection {
    int32_t startIndex = -1;
    int32_t startOffset = 0;
    int32_t endIndex = -1;
    int32_t endOffset = 0;
};

class CTextRun {
  public:
    const WCHAR* text = nullptr;  // into the paragraph's text; none for an empty paragraph
    int32_t length = 0;
    int32_t x = 0;
    int32_t width = 0;  // a broken line reaches to the layout width, whatever its characters
    int32_t y = 0;
    LineHeightSlot slot;
    // The colour of each of the run's units when not selected (none: the style's), set by its
    // paragraph before each drawing.
    const COLORREF* colors = nullptr;

    int32_t Bottom() const { return y + *slot; }

    // Takes as many units of `remaining` as fit between the pen and `layoutWidth`, at least
    // one, and returns the rest (empty when everything fitted). The pen moves past the run when
    // the text ended on this line, or to the next line for an empty paragraph. The font of the
    // paragraph's style is selected in `dc`.
    std::u16string_view Fit(HDC dc, std::u16string_view remaining, LayoutPen& pen,
                            int32_t layoutWidth);
    // The part of this run between the two points; `dc` holds the run's font.
    RunSelection GetSelection(HDC dc, POINT selStart, POINT selEnd) const;
    // Draws the run, its selected part in the system's highlight colours.
    void Draw(HDC dc, int32_t scrollY, POINT selStart, POINT selEnd, const CTextStyle& style) const;
    // Fills `segmentWidth` pixels of the line from `left` and draws `count` units from
    // `first` on the bottom of the line.
    void DrawSegment(HDC dc, int32_t scrollY, const WCHAR* first, int32_t left, int32_t count,
                     int32_t segmentWidth, bool highlighted, const CTextStyle& style) const;
    // Appends the run's selected units to `out`.
    void CollectSelection(HDC dc, POINT selStart, POINT selEnd, std::u16string& out) const;
};
