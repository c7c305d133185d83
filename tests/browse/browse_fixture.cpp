/*
 * Writes hand-made tree dictionaries to disk, drives the browse window with posted messages and
 * taps, and checks what it painted. TreeLayout turns nested TreeItems into index, title and text
 * bytes, which AddTreeDictionary stores before the program starts. OpenBrowse has to succeed
 * first, because the helpers that read the window's state, post to it or measure its font go
 * through App().hwndBrowse. RowsOnScreen takes the visible rows from the dictionary as RowLook
 * values; CompareDecorations has a Canvas draw such rows and compares the picture with the screen
 * pixel by pixel.
 */
#include "browse_fixture.h"
#include "ui/dict_commands.h"

#include <algorithm>
#include <sstream>

#include "app/resource_ids.h"
#include "browse/browse_state.h"
#include "browse/browse_window.h"
#include "dict/catalog.h"
#include "dict/dict.h"
#include "test_files.h"

namespace qvbrowse {

namespace {

// Must equal the bytes qvtest::TreeNode produces per record, since child offsets are worked out
// from it before any record is written.
constexpr int32_t kTreeRecordSize = 17;

// Lays out the nodes in pre-order after the marker: the offset of each node, children after
// their parent's node.
struct TreeLayout {
    qvtest::StringFile titles;
    qvtest::StringFile texts;
    std::string nodes;  // every node's bytes, root first

    int32_t NodeSize(const std::vector<TreeItem>& items) const {
        return 4 + kTreeRecordSize * static_cast<int32_t>(items.size());
    }

    // Appends the node of `items` at its offset (4 + nodes.size()), then its children's nodes.
    void Write(const std::vector<TreeItem>& items) {
        // An index, not a pointer: the recursive calls below grow `nodes` and may move its
        // storage.
        const size_t at = nodes.size();
        // Reserves this node's bytes so that the children land behind it. A root of three items
        // takes 4 + 3 * 17 = 55 bytes, so its first child node starts at offset 4 + 55 = 59.
        nodes += std::string(static_cast<size_t>(NodeSize(items)), '\0');
        std::vector<qvtest::TreeRecord> records;
        for (const TreeItem& item : items) {
            std::string gbkTitle = qvtest::GbkFromUtf8(item.title);
            int32_t title = titles.Add(gbkTitle);
            bool hasText = !item.group || item.groupHasText;
            int32_t text = hasText ? texts.Add(qvtest::GbkFromUtf8(item.text)) : -1;
            if (item.group) {
                // Taken before the recursion, while the end of `nodes` is still the place where
                // the child's node will begin; the 4 is the marker in front of the root.
                int32_t child = 4 + static_cast<int32_t>(nodes.size());
                Write(item.children);
                records.push_back({1, title, -1, text, child});
            } else {
                // An entry carries its title's length in GBK bytes, not characters (甲乙 gives 4); a
                // group has -1 there.
                records.push_back({2, title, static_cast<int32_t>(gbkTitle.size()), text, 0});
            }
        }
        // Fills in the reserved zeros. The node must come out at exactly NodeSize bytes: a longer
        // one would overwrite the start of its first child.
        std::string bytes = qvtest::TreeNode(static_cast<int32_t>(items.size()), records);
        nodes.replace(at, bytes.size(), bytes);
    }
};

// An expected picture of the window's decorations, drawn as the row geometry says.
class Canvas {
  public:
    Canvas(int h, int xOffset)
        : h_(h), x0_(xOffset), pixels_(static_cast<size_t>(kBrowseWidth * kBrowseHeight), kWhite) {}

    uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y * kBrowseWidth + x)]; }

    // The low four bits of the shape choose the drawing, and shape / 16 tells how a group's box
    // joins its neighbours: 37 = 2 * 16 + 5 is a box with a minus and short lines both above and
    // below.
    void Row(int i, const RowLook& row) {
        const int h = h_;
        const int a = row.depth;
        const int top = i * h;
        const int mid = top + h / 2;
        const int X = a * h + h / 2;
        for (int k = 0; k < 32; ++k) {
            if (row.branchMask & (1u << k))
                Fill(k * h + h / 2, top, k * h + h / 2, top + h, kDarkGrey);
        }
        switch (row.shape & 15) {
            case 0:
                if (a == 0) {
                    Fill(0, mid, h - 1, mid, kDarkGrey);
                } else {
                    Fill(X, top, X, mid, kDarkGrey);
                    Fill(X, mid, X + h, mid, kDarkGrey);
                }
                break;
            case 1:
                if (a == 0) {
                    Fill(h / 2, mid, 2 * (h / 2), mid, kDarkGrey);
                    Fill(h / 2, mid, h / 2, mid + h / 2, kDarkGrey);
                    break;
                }
                // Below depth 0 the first of several rows also has a line coming from above, so it
                // looks like a middle row.
                [[fallthrough]];
            case 2:
                Fill(X, top, X, top + h, kDarkGrey);
                Fill(X, mid, X + h / 2, mid, kDarkGrey);
                break;
            case 3:
                Fill(X, top, X, mid, kDarkGrey);
                Fill(X, mid, X + h / 2, mid, kDarkGrey);
                break;
            case 4:
            case 5: {
                const int g = h / 4;
                const int L = a * h + g, R = a * h + h - g;
                const int T = top + g, B = top + h - g;
                // A black rectangle with a white one inset by a pixel leaves the outline. With h =
                // 16 at depth 0 in row 0, g is 4 and the box spans 4 to 12 both ways.
                Fill(L, T, R, B, kBlack);
                Fill(L + 1, T + 1, R - 1, B - 1, kWhite);
                const int cx = (h * (2 * a + 1)) / 2;
                const int cy = (h * (2 * i + 1)) / 2;
                if ((row.shape & 15) == 4) {
                    // Half the length of the plus's arms: h = 16 gives (16 - 8 - 4) / 2 = 2, so
                    // they run from 6 to 10 around the centre 8.
                    const int s = (h - 2 * g - 4) / 2;
                    Fill(cx - s, cy, cx + s, cy, kBlack);
                    Fill(cx, cy - s, cx, cy + s, kBlack);
                } else {
                    Fill(L + 2, cy, R - 3, cy, kBlack);
                }
                // The stub starts on the box's right edge (x = 12 for h = 16 at depth 0) and turns
                // that edge pixel grey, so it has to be drawn after the box.
                Fill((a + 1) * h - h / 4, mid, (a + 1) * h, mid, kDarkGrey);
                const int bottom = (i + 1) * h - 1;
                // 1 joins the box downwards only, 2 both ways, 3 upwards only; 0 draws neither
                // line.
                const int position = row.shape / 16;
                if (position == 1 || position == 2)
                    Fill(X, bottom - h / 4, X, bottom, kDarkGrey);
                if (position == 2)
                    Fill(X, top + 1, X, top + h / 4, kDarkGrey);
                if (position == 3)
                    Fill(X, top, X, top + h / 4, kDarkGrey);
                break;
            }
            default:
                break;
        }
    }

  private:
    // Fills x0..x1, y0..y1, both ends included, before the horizontal shift.
    void Fill(int x0, int y0, int x1, int y1, uint32_t color) {
        // Clips to the window, so rows and columns scrolled or reaching outside it are harmless; a
        // span whose end lies before its start draws nothing.
        for (int y = std::max(y0, 0); y <= std::min(y1, kBrowseHeight - 1); ++y) {
            for (int x = std::max(x0 - x0_, 0); x <= std::min(x1 - x0_, kBrowseWidth - 1); ++x)
                pixels_[static_cast<size_t>(y * kBrowseWidth + x)] = color;
        }
    }

    int h_;
    int x0_;
    std::vector<uint32_t> pixels_;
};

bool BarShown(int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    GetScrollInfo(App().hwndBrowse, bar, &info);
    // A bar counts as shown when its range is longer than one page. Widening to long long keeps
    // the subtraction from overflowing.
    return static_cast<long long>(info.nMax) - info.nMin + 1 > info.nPage;
}

std::string Hex(uint32_t value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

}  // namespace

void AddTreeDictionary(Program& program, const std::string& folder, const std::string& name,
                       const std::vector<TreeItem>& root) {
    TreeLayout layout;
    layout.Write(root);
    const std::string dir = program.Path(folder);
    qvtest::MakeDir(dir);
    // The four marker bytes come first, which is why TreeLayout's offsets count from 4.
    qvtest::WriteFile(dir + "/tree_index.dat", qvtest::Int32Bytes(-1) + layout.nodes);
    qvtest::WriteFile(dir + "/tree_title.dat", layout.titles.bytes());
    qvtest::WriteFile(dir + "/tree_content.dat", layout.texts.bytes());
    qvtest::WriteDescriptor(dir + "/tree.ini", qvtest::GbkFromUtf8(name), "tree_index.dat",
                            "tree_title.dat", "tree_content.dat");
}

bool OpenBrowse(Program& program, int position) {
    if (!qvprogram::PostCommand(program, IDM_VIEW_BROWSE) || !App().hwndBrowse)
        return false;
    // Position 0 is the first pop-up command itself. True means the command was posted and the
    // program went idle, not that a dictionary was picked.
    return PostToBrowse(program, WM_COMMAND, kBrowseMenuCommandFirst + static_cast<UINT>(position));
}

CDBrow& Browse() {
    return *BrowseState(App().hwndBrowse);
}

bool PostToBrowse(Program& program, UINT message, WPARAM wParam, LPARAM lParam) {
    // Posting returns before the message is handled, so the wait is what lets a caller look at the
    // result.
    return PostMessageW(App().hwndBrowse, message, wParam, lParam) && program.WaitIdle();
}

bool TapBrowse(Program& program, int x, int y) {
    return program.Tap(kBrowseLeft + x, kBrowseTop + y);
}

int DefaultFontHeight() {
    HDC dc = GetDC(App().hwndBrowse);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(App().hwndBrowse, dc);
    return metrics.tmHeight;
}

int TextWidth(const std::u16string& text) {
    HDC dc = GetDC(App().hwndBrowse);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(App().hwndBrowse, dc);
    return size.cx;
}

// Gaps inside the span go unnoticed: the colour at x = 2 and x = 9 alone gives {2, 9}.
std::pair<int, int> ColorSpan(const qv::Surface& screen, int y, uint32_t color) {
    std::pair<int, int> span{-1, -1};
    for (int x = 0; x < kBrowseWidth; ++x) {
        if (screen.At(kBrowseLeft + x, kBrowseTop + y) != color)
            continue;
        if (span.first < 0)
            span.first = x;
        span.second = x;
    }
    return span;
}

std::vector<RowLook> RowsOnScreen() {
    std::vector<RowLook> rows;
    const CDBrow& browse = Browse();
    if (!browse.dict)
        return rows;
    VisibleRow row;
    // Asks for one row more than BrowsePageRows; the loop ends sooner when the dictionary has no
    // further visible row.
    for (int i = 0; i <= BrowsePageRows(browse); ++i) {
        if (!browse.dict->FindVisibleRow(browse.topRow + i, row))
            break;
        rows.push_back({row.depth, row.ShapeCode(), row.branchMask});
    }
    return rows;
}

std::string CompareDecorations(const qv::Surface& screen, const std::vector<RowLook>& rows, int h,
                               int xOffset) {
    // Also keeps the division by h below from dividing by zero.
    if (h <= 0)
        return "no row height";
    Canvas expected(h, xOffset);
    for (size_t i = 0; i < rows.size(); ++i)
        expected.Row(static_cast<int>(i), rows[i]);
    // The scroll bars, while shown, cover the rightmost and the bottom 12 pixels.
    const int right = BarShown(SB_VERT) ? kBrowseWidth - 12 : kBrowseWidth;
    const int bottom = BarShown(SB_HORZ) ? kBrowseHeight - 12 : kBrowseHeight;
    std::ostringstream out;
    int differences = 0;
    for (int y = 0; y < bottom; ++y) {
        const size_t row = static_cast<size_t>(y / h);
        // Left of the title only: depth 1, h = 16 and xOffset 30 give 2 * 16 - 30 = 2, so x = 0
        // and 1 are compared, and a limit of 0 or less skips the line. Below the last row the
        // whole width must be white.
        const int limit =
            row < rows.size() ? std::min(right, (rows[row].depth + 1) * h - xOffset) : right;
        for (int x = 0; x < limit; ++x) {
            uint32_t want = expected.At(x, y);
            uint32_t got = screen.At(kBrowseLeft + x, kBrowseTop + y);
            // Every mismatch is counted, but only the first eight are described, which keeps a
            // failure message readable.
            if (want != got && ++differences <= 8)
                out << "(" << x << "," << y << ") want " << Hex(want) << " got " << Hex(got)
                    << "; ";
        }
    }
    if (differences > 8)
        out << differences << " differences in all";
    return out.str();
}

}  // namespace qvbrowse
