// Look-ups from outside the window: the command line's word, --selection and --clipboard,
// and the requests another start hands over (WM_COPYDATA): the first hit's entry on show, the
// list one tap away, the text in the history, and the bad input that is cut or refused while
// the window goes on working.
#include <gtest/gtest.h>

#include "app/look_up.h"
#include "app/main_window.h"
#include "app/resource_ids.h"
#include "program_fixture.h"
#include "user/copy_data.h"

namespace {

using namespace qvprogram;
using Rows = std::vector<std::string>;
using Items = std::vector<std::u16string>;

const std::vector<Entry> kWords = {
    {"中国", "zhōng guó\nChina"}, {"国家", "country"}, {"中国人", "Chinese person"},
    {"人民", "people"},           {"中", "middle"},
};

TEST(CommandLine, WordsOptionsAndRefusals) {
    struct Case {
        std::u16string line;
        LookUpRequest::Kind kind;
        std::u16string text;
        const char* error;  // part of the message, or nullptr
    } cases[] = {
        {u"", LookUpRequest::None, u"", nullptr},
        {u"中国", LookUpRequest::Word, u"中国", nullptr},
        {u"\"中 国\"", LookUpRequest::Word, u"中 国", nullptr},
        {u"ice cream", LookUpRequest::Word, u"ice cream", nullptr},
        {u"\"say \\\"hi\\\"\"", LookUpRequest::Word, u"say \"hi\"", nullptr},
        {u"\"a\\\\b\"", LookUpRequest::Word, u"a\\\\b", nullptr},
        {u"-- -x", LookUpRequest::Word, u"-x", nullptr},
        {u"--selection", LookUpRequest::Selection, u"", nullptr},
        {u"--clipboard", LookUpRequest::Clipboard, u"", nullptr},
        {u"第一行\n第二行", LookUpRequest::Word, u"第一行", nullptr},
        {std::u16string(300, u'长'), LookUpRequest::Word, std::u16string(255, u'长'), nullptr},
        {u"--bogus", LookUpRequest::None, u"", "unknown option"},
        {u"--selection --clipboard", LookUpRequest::None, u"", "unknown option"},
        {u"\"   \"", LookUpRequest::None, u"", "no word"},
        {u"\n中国", LookUpRequest::None, u"", "no word"},
        {u"中\U0001F600", LookUpRequest::None, u"", "GBK"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<LookUpRequest> request = ParseCommandLine(c.line, error);
        if (c.error) {
            EXPECT_FALSE(request) << Utf8(c.line);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(request) << Utf8(c.line) << ": " << error;
        EXPECT_EQ(request->kind, c.kind) << Utf8(c.line);
        EXPECT_EQ(request->text, c.text) << Utf8(c.line);
    }
    // The 255-character cut never leaves half a surrogate pair behind.
    std::string error;
    std::optional<LookUpRequest> cut =
        ParseCommandLine(std::u16string(254, u'长') + u"\U0001F600", error);
    ASSERT_TRUE(cut) << error;
    EXPECT_EQ(cut->text, std::u16string(254, u'长'));
}

class LookUpTest : public ::testing::Test {
  protected:
    void StartWith(const std::u16string& commandLine = u"") {
        AddDictionary(program, "dicts/words", kWords, u"词");
        ASSERT_TRUE(program.Start(WinMain, commandLine));
    }
    // Hands a request to the window as another start would.
    LRESULT HandOver(ULONG_PTR kind, const std::u16string& text) {
        COPYDATASTRUCT data{0x51560000 | kind, static_cast<DWORD>(text.size() * 2),
                            text.empty() ? nullptr : const_cast<char16_t*>(text.data())};
        LRESULT result =
            program.Send(App().hwndMain, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        EXPECT_TRUE(program.WaitIdle());
        return result;
    }
    // Hands a request over as the single-instance registry's thread does for another process:
    // into the main window's mailbox, without waiting for the window.
    static bool Arrive(ULONG_PTR kind, const std::u16string& text) {
        return qv::ServeCopyData(App().hwndMain, 0x51560000 | kind,
                                 reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size() * sizeof(char16_t)) != FALSE;
    }
    static size_t Waiting() { return qv::WaitingCopyDataCount(App().hwndMain); }
    std::u16string Box() { return program.Text(App().hwndSearchBox); }
    Program program;
};

TEST_F(LookUpTest, TheCommandLinesWordShowsItsFirstHitWithTheListOneTapAway) {
    StartWith(u"中国");
    EXPECT_EQ(Box(), u"中国");
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_TEXT));
    EXPECT_EQ(Shown().shownTitle, u"中国");
    EXPECT_EQ(HistoryItems(program), Items{u"中国"});
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_LIST));
    EXPECT_EQ(ResultRows(program), (Rows{"中国|词", "中国人|词"}));
}

TEST_F(LookUpTest, AHandedOverWordIsLookedUpInTheRunningWindow) {
    StartWith();
    EXPECT_EQ(HandOver(LookUpRequest::Word, u"人民"), TRUE);
    EXPECT_EQ(Box(), u"人民");
    EXPECT_EQ(Shown().shownTitle, u"人民");
    EXPECT_EQ(HistoryItems(program), Items{u"人民"});
    // A word without hits: the list shows none, and the entry on show stays.
    EXPECT_EQ(HandOver(LookUpRequest::Word, u"日本"), TRUE);
    EXPECT_EQ(Box(), u"日本");
    EXPECT_TRUE(ResultRows(program).empty());
    EXPECT_EQ(Shown().shownTitle, u"人民");
}

// After a look-up from outside the entry shows, and the focus is in the box with its text
// selected, so that the next word typed replaces it: at the start, and from a view.
TEST_F(LookUpTest, TheFocusStaysInTheBoxWithItsTextSelected) {
    StartWith(u"中国");
    HWND field = GetWindow(App().hwndSearchBox, GW_CHILD);
    auto selection = [&] {
        DWORD start = 0, end = 0;
        program.Send(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return std::make_pair(start, end);
    };
    EXPECT_EQ(Shown().shownTitle, u"中国");
    EXPECT_TRUE(IsWindowVisible(App().hwndText));
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(selection(), std::make_pair(DWORD{0}, DWORD{2}));
    ASSERT_TRUE(program.Type(u"人民"));
    EXPECT_EQ(Box(), u"人民");

    ASSERT_TRUE(PostCommand(program, IDM_VIEW_LIST));
    ASSERT_EQ(GetFocus(), App().hwndResultList);
    EXPECT_EQ(HandOver(LookUpRequest::Word, u"国家"), TRUE);
    EXPECT_EQ(Shown().shownTitle, u"国家");
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_TEXT));
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(selection(), std::make_pair(DWORD{0}, DWORD{2}));
}

TEST_F(LookUpTest, TheSelectionAndTheClipboardAreReadByTheWindowThatAnswers) {
    StartWith();
    ASSERT_TRUE(Search(program, u"国家"));
    // Cut to the first line.
    const std::u16string selected = u"中国\n第二行";
    program.SetHostSelection(&selected);
    EXPECT_EQ(HandOver(LookUpRequest::Selection, u""), TRUE);
    EXPECT_EQ(Box(), u"中国");
    EXPECT_EQ(Shown().shownTitle, u"中国");
    program.SetHostClipboard(u"人民");
    EXPECT_EQ(HandOver(LookUpRequest::Clipboard, u""), TRUE);
    EXPECT_EQ(Box(), u"人民");
    EXPECT_EQ(HistoryItems(program), (Items{u"人民", u"中国", u"国家"}));
    // Nothing selected, an empty or blank selection: the box stays as it was.
    const std::u16string empty, blank = u"  \t";
    for (const std::u16string* selection :
         {static_cast<const std::u16string*>(nullptr), &empty, &blank}) {
        program.SetHostSelection(selection);
        EXPECT_EQ(HandOver(LookUpRequest::Selection, u""), TRUE);
        EXPECT_EQ(Box(), u"人民");
        EXPECT_EQ(HistoryItems(program).size(), 3u);
    }
}

TEST_F(LookUpTest, AStartWithSelectionReadsItItself) {
    const std::u16string word = u"国家";
    program.SetHostSelection(&word);
    StartWith(u"--selection");
    EXPECT_EQ(Box(), u"国家");
    EXPECT_EQ(Shown().shownTitle, u"国家");
}

TEST_F(LookUpTest, BadRequestsAreCutOrRefusedAndTheWindowGoesOn) {
    StartWith();
    // 10,000 characters: cut to the box's 255.
    EXPECT_EQ(HandOver(LookUpRequest::Word, std::u16string(10000, u'长')), TRUE);
    EXPECT_EQ(Box(), std::u16string(255, u'长'));
    // A zero unit ends the word.
    EXPECT_EQ(HandOver(LookUpRequest::Word, std::u16string(u"中国\0人民", 5)), TRUE);
    EXPECT_EQ(Box(), u"中国");
    // Data without our mark, or of a kind we do not know, is not a request.
    COPYDATASTRUCT other{7, 0, nullptr};
    EXPECT_EQ(program.Send(App().hwndMain, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other)),
              FALSE);
    EXPECT_EQ(HandOver(9, u"人民"), FALSE);
    EXPECT_EQ(Box(), u"中国");
    // A thousand hand-overs at once: the newest is looked up, and the window still works.
    for (int i = 0; i < 1000; ++i) {
        std::u16string text = i % 2 ? u"国家" : u"人民";
        COPYDATASTRUCT data{0x51560000 | LookUpRequest::Word, static_cast<DWORD>(text.size() * 2),
                            text.data()};
        ASSERT_EQ(program.Send(App().hwndMain, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)),
                  TRUE);
    }
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(Box(), u"国家");
    EXPECT_EQ(Shown().shownTitle, u"国家");
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_EQ(ResultRows(program).size(), 3u);
}

// A text GBK cannot write is refused in the window with a message box; hand-overs that come
// while it is up wait, and when it closes only the newest is served. So a flood of refused
// hand-overs never opens a box inside a box (which, thousands deep, overflowed the stack).
TEST_F(LookUpTest, RefusedHandOversWhileABoxIsUpLeaveOneBox) {
    StartWith();
    ASSERT_TRUE(Search(program, u"国家"));
    const std::u16string smiley = u"\U0001F600";
    program.SetHostSelection(&smiley);
    struct Round {
        const char* what;
        const char16_t* newest;  // the last hand-over, when one that is found
    } rounds[] = {{"the newest is found", u"人民"}, {"the newest is refused too", nullptr}};
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.what);
        ASSERT_TRUE(Arrive(LookUpRequest::Selection, u""));
        ASSERT_TRUE(program.WaitIdle());
        const HWND box = program.Active();
        ASSERT_NE(box, App().hwndMain);
        const std::u16string before = Box();
        for (int i = 0; i < 1000; ++i) {
            ASSERT_TRUE(i % 2 ? Arrive(LookUpRequest::Selection, u"")
                              : Arrive(LookUpRequest::Word, u"中\U0001F600"));
            ASSERT_LE(Waiting(), qv::kMaxWaitingCopyData);
        }
        if (round.newest) {
            ASSERT_TRUE(Arrive(LookUpRequest::Word, round.newest));
        }
        ASSERT_TRUE(program.WaitIdle());
        // Still the one box, over a window that has looked nothing up meanwhile.
        EXPECT_EQ(program.Active(), box);
        EXPECT_EQ(Box(), before);
        ASSERT_TRUE(program.AnswerDialog(IDOK));
        EXPECT_EQ(Waiting(), 0u);
        if (round.newest) {
            EXPECT_EQ(program.Active(), App().hwndMain);
            EXPECT_EQ(Box(), round.newest);
            EXPECT_EQ(Shown().shownTitle, round.newest);
        } else {
            // The newest was refused as well: its one box, then none.
            ASSERT_NE(program.Active(), App().hwndMain);
            ASSERT_TRUE(program.AnswerDialog(IDOK));
            EXPECT_EQ(program.Active(), App().hwndMain);
        }
    }
    EXPECT_FALSE(program.AnswerDialog(IDOK));
    EXPECT_EQ(HistoryItems(program), (Items{u"人民", u"国家"}));
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_EQ(ResultRows(program).size(), 3u);
}

// Hand-overs wait while any modal loop of the program runs (a dialog, a pop-up menu), and the
// newest is served when it ends.
TEST_F(LookUpTest, HandOversWaitForADialogOrAMenuToClose) {
    StartWith();
    struct Modal {
        const char* what;
        UINT opening[2];  // commands that open it
        bool menu;        // closed with Escape, else answered
    } modals[] = {{"the About box", {IDM_ABOUT, 0}, false},
                  {"the browse pop-up menu", {IDM_VIEW_BROWSE, IDM_VIEW_BROWSE}, true}};
    const std::u16string words[] = {u"人民", u"国家"};
    for (size_t m = 0; m < std::size(modals); ++m) {
        SCOPED_TRACE(modals[m].what);
        for (UINT command : modals[m].opening) {
            if (command) {
                ASSERT_TRUE(PostCommand(program, command));
            }
        }
        if (!modals[m].menu) {
            ASSERT_NE(program.Active(), App().hwndMain);  // a menu takes no activation
        }
        const std::u16string before = Box();
        ASSERT_TRUE(Arrive(LookUpRequest::Word, u"中国"));
        ASSERT_TRUE(Arrive(LookUpRequest::Word, words[m]));
        ASSERT_TRUE(program.WaitIdle());
        EXPECT_EQ(Box(), before);
        EXPECT_EQ(Waiting(), 2u);
        ASSERT_TRUE(modals[m].menu ? program.Press(VK_ESCAPE) : program.AnswerDialog(IDOK));
        EXPECT_EQ(Waiting(), 0u);
        EXPECT_EQ(Box(), words[m]);
        EXPECT_EQ(Shown().shownTitle, words[m]);
    }
    EXPECT_EQ(HistoryItems(program), (Items{u"国家", u"人民"}));
}

// A flood of hand-overs waits in a mailbox of a fixed size, whose oldest request gives way to
// a newer one, and the last word is the one the window shows.
TEST_F(LookUpTest, AFloodOfHandOversStaysBoundedAndTheLastWordIsShown) {
    StartWith();
    constexpr int kFlood = 100000;
    // While a box is up, nothing is served: the mailbox fills, and stays full.
    ASSERT_TRUE(PostCommand(program, IDM_ABOUT));
    for (int i = 0; i < kFlood; ++i) {
        ASSERT_TRUE(Arrive(LookUpRequest::Word, i % 2 ? u"国家" : u"人民"));
        ASSERT_LE(Waiting(), qv::kMaxWaitingCopyData);
    }
    ASSERT_TRUE(Arrive(LookUpRequest::Word, u"中国"));
    EXPECT_EQ(Waiting(), qv::kMaxWaitingCopyData);
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    EXPECT_EQ(Box(), u"中国");
    EXPECT_EQ(Shown().shownTitle, u"中国");
    // The whole burst was one look-up.
    EXPECT_EQ(HistoryItems(program), Items{u"中国"});

    // With the window free, it serves while the flood goes on; it ends with the last word.
    size_t most = 0;
    for (int i = 0; i < kFlood; ++i) {
        ASSERT_TRUE(Arrive(LookUpRequest::Word, i % 2 ? u"中国" : u"国家"));
        most = std::max(most, Waiting());
    }
    ASSERT_TRUE(Arrive(LookUpRequest::Word, u"人民"));
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_LE(most, qv::kMaxWaitingCopyData);
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(Box(), u"人民");
    EXPECT_EQ(Shown().shownTitle, u"人民");
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_EQ(ResultRows(program).size(), 3u);
}

}  // namespace
