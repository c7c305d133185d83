// The browse window, the result list and the text display without the program: each is made
// under a parent window that records what reaches it, is handed its catalogue or dictionary,
// and tells the parent to open an entry with QVN_OPENENTRY and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browse/browse_state.h"
#include "browse/browse_window.h"
#include "builder/build_writer.h"
#include "dict/catalog.h"
#include "kernel/path.h"
#include "results/result_list.h"
#include "save/save_writer.h"
#include "test_files.h"
#include "textview/disp_text.h"
#include "ui/dict_commands.h"
#include "ui/program_ids.h"

namespace {

// What the parent window was told: one line per notification.
struct Notice {
    UINT code;
    HWND from;
    CDict* dict;
    int32_t titleOffset;
    int32_t contentOffset;
};
std::vector<Notice> g_notices;
CResultList* g_resultList = nullptr;  // the parent passes the list view's notifications on

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_NOTIFY)
        return DefWindowProcW(window, message, wParam, lParam);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == QVN_OPENENTRY) {
        const auto* open = reinterpret_cast<const NMOPENENTRY*>(header);
        g_notices.push_back(
            {header->code, header->hwndFrom, open->dict, open->titleOffset, open->contentOffset});
    } else if (header->code == LVN_ITEMCHANGED) {
        g_notices.push_back({header->code, header->hwndFrom, nullptr, 0, 0});
    }
    if (g_resultList && static_cast<int>(wParam) == IDC_RESULT_LIST)
        g_resultList->OnNotify(header);
    return 0;
}

// The program's layout: views at (0, 20)-(240, 268) of the main window, painting in its
// client area (0, 0)-(240, 268).
constexpr RECT kViewArea{0, 20, 240, 268};
constexpr RECT kPaintArea{0, 0, 240, 268};

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool registered = [] {
            InitCommonControls();
            WNDCLASSW wc{};
            wc.lpfnWndProc = ParentProc;
            wc.lpszClassName = u"ViewTestParent";
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        parent = CreateWindowExW(0, u"ViewTestParent", u"views", WS_VISIBLE, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        g_notices.clear();
        g_resultList = nullptr;

        // A tree dictionary: the group 甲 with two entries, then 乙 with one.
        folder = std::filesystem::temp_directory_path() /
                 ("qv_views_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        DictWriter writer(folder.string(), "tree", /*tree=*/true);
        const char* const kEntries[][3] = {
            {"甲", "甲一", "第一条"}, {"甲", "甲二", "第二条"}, {"乙", "乙一", "第三条"}};
        for (const auto& e : kEntries) {
            SourceEntry entry;
            entry.title = qvtest::Utf16FromUtf8(e[1]);
            entry.text = qvtest::Utf16FromUtf8(e[2]);
            entry.groups.push_back({qvtest::Utf16FromUtf8(e[0]), u""});
            writer.Add(entry);
        }
        const std::string descriptor = writer.Finish(u"树");
        catalog.Scan(qv::DevicePathFromHost(folder.string()));
        ASSERT_EQ(catalog.dicts.size(), 1u);
        dict = catalog.dicts[0].get();
        ASSERT_TRUE(dict->opened) << descriptor;
    }
    void TearDown() override {
        g_resultList = nullptr;
        DestroyWindow(parent);
        std::filesystem::remove_all(folder);
    }

    HWND parent = nullptr;
    std::filesystem::path folder;
    CDictCatalog catalog;
    CDict* dict = nullptr;
};

TEST_F(ViewTest, BrowseWindowKeepsItsStateAndAsksItsParentToOpenATappedEntry) {
    HWND browse = CreateBrowseWindow(nullptr, parent, kViewArea, kPaintArea, &catalog);
    ASSERT_NE(browse, nullptr);
    CDBrow* state = BrowseState(browse);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->catalog, &catalog);
    EXPECT_EQ(state->dict, nullptr);
    EXPECT_EQ(BrowsePageRows(*state), 0);

    // The pop-up menu's pick, then a paint, which measures the row height.
    SendMessageW(browse, WM_COMMAND, kBrowseMenuCommandFirst, 0);
    ASSERT_EQ(state->dict, dict);
    UpdateWindow(browse);
    const int h = state->rowHeight;
    ASSERT_GT(h, 0);
    EXPECT_EQ(BrowsePageRows(*state), 268 / h);  // the paint area's height, not the window's

    // The first group's box opens it; that opens nothing.
    SendMessageW(browse, WM_LBUTTONUP, 0, MAKELPARAM(h / 2, h / 2));
    ASSERT_EQ(dict->root.CountVisible(), 4);
    EXPECT_TRUE(g_notices.empty());

    // Its first entry's title: one notice naming the row's entry. A second tap of the selected
    // row, and a tap of the group's title (a group has no text), tell nothing.
    VisibleRow row;
    ASSERT_TRUE(dict->FindVisibleRow(1, row));
    SendMessageW(browse, WM_LBUTTONUP, 0, MAKELPARAM(3 * h, h + h / 2));
    SendMessageW(browse, WM_LBUTTONUP, 0, MAKELPARAM(3 * h, h + h / 2));
    SendMessageW(browse, WM_LBUTTONUP, 0, MAKELPARAM(3 * h, h / 2));
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].code, QVN_OPENENTRY);
    EXPECT_EQ(g_notices[0].from, browse);
    EXPECT_EQ(g_notices[0].dict, dict);
    EXPECT_EQ(g_notices[0].titleOffset, row.titleOffset);
    EXPECT_EQ(g_notices[0].contentOffset, row.contentOffset);
    EXPECT_EQ(state->selectedRow, 0);

    DestroyWindow(browse);
    EXPECT_EQ(BrowseState(browse), nullptr);
}

TEST_F(ViewTest, TwoBrowseWindowsKeepStatesOfTheirOwn) {
    HWND first = CreateBrowseWindow(nullptr, parent, kViewArea, kPaintArea, &catalog);
    HWND second = CreateBrowseWindow(nullptr, parent, kViewArea, RECT{0, 0, 240, 100}, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SendMessageW(first, WM_COMMAND, kBrowseMenuCommandFirst, 0);
    SendMessageW(second, WM_COMMAND, kBrowseMenuCommandFirst, 0);  // no catalogue: no pick
    EXPECT_EQ(BrowseState(first)->dict, dict);
    EXPECT_EQ(BrowseState(second)->dict, nullptr);
    EXPECT_EQ(BrowseState(second)->paintArea.bottom, 100);
    DestroyWindow(second);
    EXPECT_EQ(BrowseState(first)->dict, dict);
    DestroyWindow(first);
}

TEST_F(ViewTest, ResultListAsksItsParentToOpenTheSelectedRow) {
    CResultList list;
    ASSERT_TRUE(list.Create(nullptr, parent, kViewArea, IDC_RESULT_LIST));
    g_resultList = &list;
    std::vector<SearchHit> hits;
    for (const IndexEntry* entry : {&dict->root.Child(dict->root.entries[0])->entries[1],
                                    &dict->root.Child(dict->root.entries[1])->entries[0]}) {
        hits.push_back({dict, entry->titleOffset, entry->titleLength, entry->contentOffset, 0});
    }
    list.AddHits(hits.data(), hits.size());
    ASSERT_EQ(SendMessageW(list.Window(), LVM_GETITEMCOUNT, 0, 0), 2);

    // Down selects row 0, then row 1: each change is one LVN_ITEMCHANGED, which the parent
    // passes to the list, and one notice to open that row's entry.
    SetFocus(list.Window());
    SendMessageW(list.Window(), WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(list.Window(), WM_KEYDOWN, VK_DOWN, 0);
    const std::vector<std::pair<UINT, int32_t>> expected = {{LVN_ITEMCHANGED, 0},
                                                            {QVN_OPENENTRY, hits[0].titleOffset},
                                                            {LVN_ITEMCHANGED, 0},
                                                            {QVN_OPENENTRY, hits[1].titleOffset}};
    std::vector<std::pair<UINT, int32_t>> got;
    for (const Notice& notice : g_notices)
        got.emplace_back(notice.code, notice.titleOffset);
    EXPECT_EQ(got, expected);
    for (const Notice& notice : g_notices) {
        EXPECT_EQ(notice.from, list.Window());
        if (notice.code == QVN_OPENENTRY) {
            EXPECT_EQ(notice.dict, dict);
        }
    }
    EXPECT_EQ(g_notices.back().contentOffset, hits[1].contentOffset);
}

TEST_F(ViewTest, TextDisplayKeepsTheEntryItShowedAfterItsDictionaryCloses) {
    HWND text = CreateTextWindow(nullptr, parent, kViewArea, kPaintArea);
    ASSERT_NE(text, nullptr);
    CDispText* display = DispText(text);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->Window(), text);
    EXPECT_EQ(display->PaintArea().bottom, 268);
    EXPECT_TRUE(display->Shown().shownTitle.empty());

    const IndexEntry& entry = dict->root.Child(dict->root.entries[0])->entries[1];
    CTextStyle style;
    ShowEntry(*display, dict, entry.titleOffset, entry.contentOffset, style);
    const ShownEntry& shown = display->Shown();
    EXPECT_EQ(shown.shownTitle, u"甲二");
    EXPECT_EQ(shown.shownTitleGbk, qvtest::GbkFromUtf8("甲二"));
    EXPECT_EQ(shown.shownContent, qvtest::GbkFromUtf8("第二条"));
    EXPECT_EQ(shown.shownDictName, qvtest::GbkFromUtf8("树"));
    EXPECT_TRUE(g_notices.empty());

    // Closed, as the Dictionary menu closes it: the record still saves the same bytes.
    dict->Close();
    const std::string file = (folder / "saved.txt").string();
    SaveShownEntry(shown, qv::DevicePathFromHost(file), /*append=*/false);
    const std::string hyphens = std::string(37, '-') + "\r\n";
    EXPECT_EQ(qvtest::ReadFile(file), "\xA1\xBE" + qvtest::GbkFromUtf8("甲二") + "\xA1\xBF\r\n" +
                                          hyphens + qvtest::GbkFromUtf8("第二条") + "\r\n" +
                                          hyphens + "\xA1\xBE" + qvtest::GbkFromUtf8("树") +
                                          "\xA1\xBF\r\n");

    DestroyWindow(text);
    EXPECT_EQ(DispText(text), nullptr);
}

}  // namespace
