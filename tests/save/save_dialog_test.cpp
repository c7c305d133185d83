// The save dialog: its controls, the proposal from the title or FileName, the check box and
// the radio group, Cancel, the title bar's OK, and the "..." button's file-save dialog.
#include <filesystem>

#include "app/app_state.h"
#include "app/resource_ids.h"
#include "save_steps.h"
#include "shell/taskbar.h"
#include "test_files.h"

namespace savetest {
namespace {

using qvprogram::ReadSettings;
using qvprogram::SettingValue;
using qvprogram::Utf16;

// Items of the file-save dialog.
constexpr int kSaveFilePathId = 100;
constexpr int kSaveFileNameId = 102;

TEST_F(SaveTest, DialogFillsTheScreenWithItsControls) {
    StartProgram();
    OpenEntry("天");
    HWND dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), App().hwndMain);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(dialog, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    struct Item {
        int id;
        const char16_t* text;
    } items[] = {
        {IDOK, u"OK"},
        {IDCANCEL, u"Cancel"},
        {IDC_SAVE_BROWSE, u"..."},
        {IDC_SAVE_USE_TITLE, u"用标题做文件名"},
        {IDC_SAVE_OVERWRITE, u"覆盖"},
        {IDC_SAVE_APPEND, u"追加"},
    };
    for (const Item& item : items) {
        HWND window = GetDlgItem(dialog, item.id);
        ASSERT_NE(window, nullptr) << item.id;
        EXPECT_EQ(program.Text(window), item.text) << item.id;
    }
    ASSERT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/save_dialog.png"));
    ASSERT_TRUE(program.AnswerDialog(IDCANCEL));
    EXPECT_FALSE(IsWindow(dialog));
}

// The name field is a text field of the desktop: Ctrl+A selects the proposal, so that typing
// replaces it, and Ctrl+Z brings it back; Escape is the dialog's, and cancels.
TEST_F(SaveTest, TheNameFieldTakesTheDesktopsEditKeys) {
    StartProgram();
    OpenEntry("天");
    HWND dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(Name(dialog), u"天.txt");
    TapItem(dialog, IDC_SAVE_FILENAME);
    ASSERT_TRUE(program.Press('A', VK_CONTROL));
    ASSERT_TRUE(program.Type(u"地"));
    EXPECT_EQ(Name(dialog), u"地");
    ASSERT_TRUE(program.KeyDown(VK_CONTROL));
    ASSERT_TRUE(program.Press(VK_BACK));  // a word
    ASSERT_TRUE(program.Press('Z'));
    ASSERT_TRUE(program.Press('Z'));
    ASSERT_TRUE(program.KeyUp(VK_CONTROL));
    EXPECT_EQ(Name(dialog), u"天.txt");
    EXPECT_EQ(program.Active(), dialog);
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    EXPECT_FALSE(IsWindow(dialog));
}

// The edit box proposes the title with ".txt" while UseTitle is set and an entry is shown,
// else FileName; the check box shows UseTitle and the radio buttons Append.
TEST(SaveDialog, ProposalAndChoicesFollowTheSettings) {
    struct Case {
        const char* settings;
        bool showEntry;
        const char16_t* proposal;
        bool useTitle, append;
    } cases[] = {
        {"[Save]\nFileName=上次.txt\n", false, u"上次.txt", true, false},
        {"[Save]\nFileName=上次.txt\n", true, u"天.txt", true, false},
        {"[Save]\nUseTitle=0\nAppend=1\nFileName=上次.txt\n", true, u"上次.txt", false, true},
        {"[Save]\nUseTitle=1\nAppend=1\n", true, u"天.txt", true, true},
        {"[Save]\nUseTitle=1\n", false, u"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + (c.showEntry ? "(entry shown)" : ""));
        SaveSteps run;
        run.StartProgram(c.settings);
        if (c.showEntry)
            run.OpenEntry("天");
        HWND dialog = run.OpenSaveDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(run.Name(dialog), c.proposal);
        EXPECT_EQ(run.Checked(dialog, IDC_SAVE_USE_TITLE), c.useTitle);
        EXPECT_EQ(run.Checked(dialog, IDC_SAVE_APPEND), c.append);
        EXPECT_EQ(run.Checked(dialog, IDC_SAVE_OVERWRITE), !c.append);
        ASSERT_TRUE(run.program.AnswerDialog(IDCANCEL));
    }
}

// Tapping a radio button clears the other; the check box toggles without touching the name.
// The choices shown at OK are the ones stored, and the title bar's OK saves as OK does.
TEST_F(SaveTest, TappedChoicesAreStoredByTheTitleBarOk) {
    StartProgram();
    OpenEntry("地");
    HWND dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    SetName(dialog, DevicePath("tapped.txt"));
    TapItem(dialog, IDC_SAVE_APPEND);
    EXPECT_TRUE(Checked(dialog, IDC_SAVE_APPEND));
    EXPECT_FALSE(Checked(dialog, IDC_SAVE_OVERWRITE));
    TapItem(dialog, IDC_SAVE_OVERWRITE);
    EXPECT_FALSE(Checked(dialog, IDC_SAVE_APPEND));
    EXPECT_TRUE(Checked(dialog, IDC_SAVE_OVERWRITE));
    TapItem(dialog, IDC_SAVE_APPEND);
    TapItem(dialog, IDC_SAVE_USE_TITLE);
    EXPECT_FALSE(Checked(dialog, IDC_SAVE_USE_TITLE));
    EXPECT_EQ(Name(dialog), DevicePath("tapped.txt"));

    RECT ok = qv::TaskbarOkButtonRect();
    ASSERT_TRUE(program.Tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(qvtest::ReadFile(program.Path("tapped.txt")), ExpectedBlock("地", "大地"));
    EXPECT_EQ(SettingValue(program, "Save", "UseTitle"), "0");
    EXPECT_EQ(SettingValue(program, "Save", "Append"), "1");
    EXPECT_EQ(Utf16(SettingValue(program, "Save", "FileName")), DevicePath("tapped.txt"));

    // The next dialog opens with what was stored: UseTitle off, so FileName is proposed.
    dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Name(dialog), DevicePath("tapped.txt"));
    EXPECT_FALSE(Checked(dialog, IDC_SAVE_USE_TITLE));
    EXPECT_TRUE(Checked(dialog, IDC_SAVE_APPEND));
    ASSERT_TRUE(program.AnswerDialog(IDCANCEL));
}

// Cancel, whatever was changed in the dialog, writes neither the settings nor a file.
TEST_F(SaveTest, CancelChangesNothing) {
    StartProgram();
    OpenEntry("天");
    for (int way = 0; way < 2; ++way) {
        HWND dialog = OpenSaveDialog();
        ASSERT_NE(dialog, nullptr);
        SetName(dialog, DevicePath("cancelled.txt"));
        TapItem(dialog, IDC_SAVE_APPEND);
        TapItem(dialog, IDC_SAVE_USE_TITLE);
        if (way == 0)
            TapItem(dialog, IDCANCEL);
        else
            ASSERT_TRUE(program.AnswerDialog(IDCANCEL));
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(program.Active(), App().hwndMain);
    }
    EXPECT_FALSE(std::filesystem::exists(program.Path("cancelled.txt")));
    EXPECT_FALSE(std::filesystem::exists(program.Path("Tobrim.ini")));
    EXPECT_EQ(ReadSettings(program), "");

    // The next dialog shows the settings as they were.
    HWND dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Name(dialog), u"天.txt");
    EXPECT_TRUE(Checked(dialog, IDC_SAVE_USE_TITLE));
    EXPECT_TRUE(Checked(dialog, IDC_SAVE_OVERWRITE));
    ASSERT_TRUE(program.AnswerDialog(IDCANCEL));
}

// "...": the file-save dialog starts in the folder of the name in the edit box with its file
// part, lists the .txt files only, adds ".txt", refuses a missing folder; its choice replaces
// the name, and Cancel keeps it.
TEST_F(SaveTest, BrowseButtonChoosesTheNameThroughTheFileSaveDialog) {
    StartProgram();
    qvtest::MakeDir(program.Path("docs"));
    qvtest::WriteFile(program.Path("docs/a.txt"), "a");
    qvtest::WriteFile(program.Path("docs/b.log"), "b");
    OpenEntry("天");
    HWND dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    const std::u16string docs = DevicePath("docs");
    SetName(dialog, docs + u"\\draft");

    TapItem(dialog, IDC_SAVE_BROWSE);
    HWND files = program.Active();
    ASSERT_NE(files, dialog);
    EXPECT_EQ(GetWindow(files, GW_OWNER), dialog);
    EXPECT_EQ(program.Text(GetDlgItem(files, kSaveFilePathId)), docs);
    HWND fileName = GetDlgItem(files, kSaveFileNameId);
    EXPECT_EQ(program.Text(fileName), u"draft");
    // The list's rows, 14 pixels from y 49: "..", then "a.txt"; b.log is not listed.
    ASSERT_TRUE(program.Tap(30, 49 + 1 * 14 + 7));
    EXPECT_EQ(program.Text(fileName), u"a.txt");
    ASSERT_TRUE(program.Tap(30, 49 + 2 * 14 + 7));
    EXPECT_EQ(program.Text(fileName), u"a.txt");

    // A name in a folder that does not exist is refused, and the dialog stays.
    program.Send(fileName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"missing\\x"));
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    HWND refusal = program.Active();
    ASSERT_NE(refusal, files);
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    EXPECT_EQ(program.Active(), files);

    program.Send(fileName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"chosen"));
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    EXPECT_FALSE(IsWindow(files));
    EXPECT_EQ(program.Active(), dialog);
    EXPECT_EQ(Name(dialog), docs + u"\\chosen.txt");

    TapItem(dialog, IDC_SAVE_BROWSE);
    files = program.Active();
    ASSERT_NE(files, dialog);
    ASSERT_TRUE(program.AnswerDialog(IDCANCEL));
    EXPECT_EQ(program.Active(), dialog);
    EXPECT_EQ(Name(dialog), docs + u"\\chosen.txt");

    ASSERT_TRUE(program.AnswerDialog(IDOK));
    EXPECT_EQ(qvtest::ReadFile(program.Path("docs/chosen.txt")),
              ExpectedBlock("天", StoredText("天")));
}

}  // namespace
}  // namespace savetest
