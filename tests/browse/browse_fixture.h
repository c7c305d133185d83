// Helpers for the browse window's tests: hand-made tree dictionaries (the builder puts a node's
// groups before its entries, these keep any order), reaching the browse view with a picked
// dictionary, the measured row height, and the decorations as the row geometry draws them,
// for pixel comparisons with the screen.
#pragma once

#include <platform.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "browse/browse_state.h"
#include "program_fixture.h"

namespace qvbrowse {

using qvprogram::Program;

// The browse window's place on the screen.
constexpr int kBrowseLeft = 0;
constexpr int kBrowseTop = qvprogram::kViewTop;
constexpr int kBrowseWidth = 240;
constexpr int kBrowseHeight = qvprogram::kViewBottom - qvprogram::kViewTop;

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0x00000000;
constexpr uint32_t kDarkGrey = 0x00404040;
constexpr uint32_t kNavy = 0x00000080;  // COLOR_HIGHLIGHT as a screen pixel

// One record of a hand-made tree index: an entry, or a group (with its child records).
struct TreeItem {
    std::string title;  // UTF-8
    std::string text;   // UTF-8; an entry's text, or a group's when groupHasText
    std::vector<TreeItem> children;
    bool group = false;
    bool groupHasText = false;  // a group's contentOffset is -1 unless set

    static TreeItem Entry(std::string title, std::string text = "text") {
        return TreeItem{std::move(title), std::move(text), {}, false, false};
    }
    static TreeItem Group(std::string title, std::vector<TreeItem> children) {
        return TreeItem{std::move(title), "", std::move(children), true, false};
    }
};

// Writes a tree-format dictionary named `name` into `folder` below the program's folder
// (before Start).
void AddTreeDictionary(Program& program, const std::string& folder, const std::string& name,
                       const std::vector<TreeItem>& root);

// Shows the browse view (IDM_VIEW_BROWSE) and picks the dictionary at `position` with its
// pop-up command; waits until idle.
bool OpenBrowse(Program& program, int position);
// The browse window's own state, reached through the window (the view must exist).
CDBrow& Browse();
// Posts a message to the browse window and waits until idle.
bool PostToBrowse(Program& program, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Taps a point given in the browse window's coordinates.
bool TapBrowse(Program& program, int x, int y);

// tmHeight of the font a fresh device context of the browse window has, and a text's width
// in that font.
int DefaultFontHeight();
int TextWidth(const std::u16string& text);

// The first and last x (window coordinates) of `color` along window row y; {-1, -1} when the
// colour is not there.
std::pair<int, int> ColorSpan(const qv::Surface& screen, int y, uint32_t color);

// The rows of the browse window as the screen shows them: one per painted row.
struct RowLook {
    int depth = 0;
    int shape = 0;
    uint32_t branchMask = 0;
};

// The rows the window paints now (topRow and the page after it), from the dictionary.
std::vector<RowLook> RowsOnScreen();

// The decoration pixels of `rows` (row 0 at the window's top), drawn in paint order with row
// height `h` and shifted left by `xOffset`, compared with the screen wherever a pixel lies left
// of its row's title (x < (depth + 1) * h - xOffset) and inside the window. Returns a
// description of the first differences, empty when they match.
std::string CompareDecorations(const qv::Surface& screen, const std::vector<RowLook>& rows, int h,
                               int xOffset);

}  // namespace qvbrowse
