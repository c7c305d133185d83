// Dialogs from a template (the dictionary's save dialog), the shell's set-up, keyboard and
// stylus handling inside and outside, message boxes, and a golden screen of a full-screen
// dialog (rewritten only with QV_UPDATE_GOLDEN=1).
#include <cstdlib>

#include "controls_test_util.h"
#include "gdi/surface.h"
#include "shell/shell_setup.h"
#include "shell/taskbar.h"

namespace controls_test {
namespace {

constexpr DWORD kFullScreen = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;

class DialogTest : public ControlsTest {
  protected:
    // Opens the save dialog from the main window's message loop; the test kit waits until
    // it sits in its modal loop.
    HWND OpenDialog(DWORD flags) {
        EXPECT_TRUE(PostMessageW(main, kRunDialog, flags, 0));
        EXPECT_TRUE(program.WaitIdle());
        HWND dialog = program.Active();
        EXPECT_NE(dialog, main);
        return dialog;
    }
    INT_PTR Result() {
        std::lock_guard<std::mutex> lock(Recorded().mutex);
        return Recorded().dialogResult;
    }
    std::vector<Seen> DialogSaw(std::initializer_list<UINT> kinds) {
        std::vector<Seen> out;
        std::lock_guard<std::mutex> lock(Recorded().mutex);
        for (const Seen& s : Recorded().dialogMessages)
            for (UINT k : kinds)
                if (s.message == k)
                    out.push_back(s);
        return out;
    }
};

TEST_F(DialogTest, InitialisationComesInOrderAndFillsTheScreen) {
    HWND dialog = OpenDialog(kFullScreen);
    ASSERT_NE(dialog, nullptr);
    // The dialog procedure's view of its start, the layer's own traffic left out.
    struct Expected {
        UINT message;
        WPARAM wParam;
    };
    const Expected expected[] = {
        {WM_INITDIALOG, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDOK))},
        {WM_SHOWWINDOW, TRUE},
        {WM_ACTIVATE, WA_ACTIVE},
    };
    std::vector<Seen> seen = DialogSaw({WM_INITDIALOG, WM_SHOWWINDOW, WM_ACTIVATE, WM_COMMAND});
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].message, expected[i].message) << "at " << i;
        EXPECT_EQ(LOWORD(seen[i].wParam), LOWORD(expected[i].wParam)) << "at " << i;
    }
    {
        std::lock_guard<std::mutex> lock(Recorded().mutex);
        EXPECT_TRUE(Recorded().dialogItemsAtInit);
        EXPECT_FALSE(Recorded().dialogVisibleAtInit);
    }
    RECT r{};
    ASSERT_TRUE(GetWindowRect(dialog, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(program.Text(dialog), u"Dialog");
    EXPECT_FALSE(IsWindowEnabled(main));
    // The focus is on the first tab stop (OK); the values set at initialisation show.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    EXPECT_EQ(program.Text(GetDlgItem(dialog, 1001)), u"entry.txt");
    EXPECT_EQ(SendDlgItemMessageW(dialog, 1003, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(qv::TaskbarHasDoneButton(dialog));
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    EXPECT_EQ(Result(), IDOK);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(program.Active(), main);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(DialogTest, TheTaskbarOkButtonSendsIdok) {
    HWND dialog = OpenDialog(kFullScreen);
    RECT ok = qv::TaskbarOkButtonRect();
    ASSERT_TRUE(program.Tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
    EXPECT_EQ(Result(), IDOK);
    EXPECT_FALSE(IsWindow(dialog));
    // Without SHIDIF_DONEBUTTON a tap there does nothing.
    dialog = OpenDialog(SHIDIF_SIZEDLGFULLSCREEN);
    EXPECT_FALSE(qv::TaskbarHasDoneButton(dialog));
    ASSERT_TRUE(program.Tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
    EXPECT_TRUE(IsWindow(dialog));
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    EXPECT_EQ(Result(), IDCANCEL);
}

TEST_F(DialogTest, TabMovesBetweenTabStopsAndEnterPressesTheDefaultButton) {
    HWND dialog = OpenDialog(kFullScreen);
    ASSERT_TRUE(program.Press(VK_TAB));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    ASSERT_TRUE(program.Press(VK_TAB));
    HWND edit = GetDlgItem(dialog, 1001);
    EXPECT_EQ(GetFocus(), edit);
    // Tabbing into a field selects its text, so typing replaces it.
    ASSERT_TRUE(program.Type(u"新.txt"));
    EXPECT_EQ(program.Text(edit), u"新.txt");
    ASSERT_TRUE(program.Press(VK_TAB, VK_SHIFT));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    ASSERT_TRUE(program.Press(VK_TAB));
    // Enter in the field is the default button, OK.
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(Result(), IDOK);
    std::lock_guard<std::mutex> lock(Recorded().mutex);
    EXPECT_EQ(Recorded().editAtOk, u"新.txt");
}

TEST_F(DialogTest, EnterOnAFocusedButtonAndEscapeCancel) {
    OpenDialog(kFullScreen);
    ASSERT_TRUE(program.Press(VK_TAB));  // Cancel
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(Result(), IDCANCEL);
    OpenDialog(kFullScreen);
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    EXPECT_EQ(Result(), IDCANCEL);
}

TEST_F(DialogTest, RadioButtonsOfTheTemplateFormOneGroup) {
    HWND dialog = OpenDialog(kFullScreen);
    HWND overwrite = GetDlgItem(dialog, 1005);
    HWND append = GetDlgItem(dialog, 1007);
    ASSERT_EQ(SendMessageW(overwrite, BM_GETCHECK, 0, 0), BST_CHECKED);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(append, &r));
    ASSERT_TRUE(program.Tap(r.left + 4, (r.top + r.bottom) / 2));
    EXPECT_EQ(SendMessageW(append, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(overwrite, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendDlgItemMessageW(dialog, 1003, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(program.AnswerDialog(IDCANCEL));
}

TEST_F(DialogTest, StylusOutsideAModalDialogIsIgnoredAndFocusComesBack) {
    ASSERT_TRUE(program.Tap(12, 136));  // the scrolling edit field takes the focus
    HWND field = GetFocus();
    ASSERT_EQ(field, Item(kScrollEditId));
    HWND dialog = OpenDialog(0);  // not full screen: the main window shows round it
    RECT r{};
    ASSERT_TRUE(GetWindowRect(dialog, &r));
    ASSERT_GT(r.top, 46);  // the search button lies outside
    ASSERT_TRUE(program.Tap(225, 36));
    EXPECT_EQ(CountCode(kSearchButtonId, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindow(dialog));
    ASSERT_TRUE(program.AnswerDialog(IDCANCEL));
    EXPECT_EQ(GetFocus(), field);
}

TEST_F(DialogTest, DialogUnitsUseTheTemplateFont) {
    HWND dialog = OpenDialog(0);
    // "System" 10 points: the rectangle of the edit field (30, 8, 90 x 14 units) maps through
    // the font's average width (x / 4) and height (y / 8).
    RECT units{30, 8, 120, 22};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    RECT edit{};
    ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, 1001), &edit));
    POINT origin{0, 0};
    ASSERT_TRUE(ClientToScreen(dialog, &origin));
    EXPECT_EQ(edit.left - origin.x, units.left);
    EXPECT_EQ(edit.top - origin.y, units.top);
    EXPECT_EQ(edit.right - origin.x, units.right);
    EXPECT_EQ(edit.bottom - origin.y, units.bottom);
    EXPECT_GT(units.right - units.left, 90);  // wider than one pixel per unit
    ASSERT_TRUE(program.AnswerDialog(IDCANCEL));
}

// The golden image covers the dialog below the strip; the strip is the shell's (installed
// here so that the saved screen shows the caption and the OK button as a user sees them).
TEST_F(DialogTest, FullScreenDialogMatchesTheGoldenScreen) {
    qv::InstallShell();
    OpenDialog(kFullScreen);
    const std::string golden = std::string(QV_CONTROLS_GOLDEN_DIR) + "/save_dialog.png";
    const std::string actual = std::string(QV_BIN_DIR) + "/controls_save_dialog.png";
    ASSERT_TRUE(program.SaveScreen(actual));
    qv::Surface screen = program.Screen();
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    qv::Surface below(screen.width, screen.height - qv::kTaskbarHeight);
    std::copy(screen.pixels.begin() + screen.width * qv::kTaskbarHeight, screen.pixels.end(),
              below.pixels.begin());
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(qv::SavePng(below, golden));
    } else {
        qv::Surface expected;
        ASSERT_TRUE(qv::LoadPng(golden, expected)) << golden;
        ASSERT_EQ(expected.width, below.width);
        ASSERT_EQ(expected.height, below.height);
        EXPECT_TRUE(expected.pixels == below.pixels) << "see " << actual;
    }
    ASSERT_TRUE(program.AnswerDialog(IDOK));
}

// The About box as the program runs it: from its resource, "System" 8, an icon (its
// transparent rim shows the white below) and text, closed by the strip's OK.
TEST_F(DialogTest, AboutBoxFromItsResourceShowsItsIconAndClosesWithTheStripOk) {
    ASSERT_TRUE(program.Tap(12, 136));
    HWND field = GetFocus();
    ASSERT_TRUE(PostMessageW(main, kRunAbout, 0, 0));
    ASSERT_TRUE(program.WaitIdle());
    HWND about = program.Active();
    ASSERT_NE(about, main);
    EXPECT_EQ(program.Text(about), u"关于");
    WCHAR line[64];
    ASSERT_GT(GetDlgItemTextW(about, 1009, line, 64), 0u);
    EXPECT_EQ(std::u16string(line), u"Quelvar for PPC V1.0 预览版");
    RECT icon{11, 17, 32, 37};
    ASSERT_TRUE(MapDialogRect(about, &icon));
    POINT origin{0, 0};
    ASSERT_TRUE(ClientToScreen(about, &origin));
    qv::Surface screen = program.Screen();
    EXPECT_EQ(screen.At(origin.x + icon.left + 8, origin.y + icon.top + 8), kIconColour);
    EXPECT_EQ(screen.At(origin.x + icon.left, origin.y + icon.top), 0x00FFFFFFu);
    // Item 1009 sits where the About box's own font puts (40, 10).
    RECT text{40, 10, 156, 18};
    ASSERT_TRUE(MapDialogRect(about, &text));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(GetDlgItem(about, 1009), &r));
    EXPECT_EQ(r.left - origin.x, text.left);
    EXPECT_EQ(r.top - origin.y, text.top);
    ASSERT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/controls_about.png"));
    RECT ok = qv::TaskbarOkButtonRect();
    ASSERT_TRUE(program.Tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
    EXPECT_EQ(Result(), IDOK);
    EXPECT_EQ(program.Active(), main);
    EXPECT_EQ(GetFocus(), field);
}

// The save dialog's "..." opens the file-save dialog over it; its answer comes back into the
// name field and the save dialog is in front again.
TEST_F(DialogTest, FileDialogOpensOverTheDialogAndReturnsToIt) {
    HWND dialog = OpenDialog(kFullScreen);
    RECT browse{};
    ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, 1002), &browse));
    ASSERT_TRUE(program.Tap((browse.left + browse.right) / 2, (browse.top + browse.bottom) / 2));
    HWND files = program.Active();
    ASSERT_NE(files, dialog);
    EXPECT_EQ(GetWindow(files, GW_OWNER), dialog);
    EXPECT_FALSE(IsWindowEnabled(dialog));
    ASSERT_TRUE(program.Press(VK_RETURN));  // takes the proposed "entry.txt"
    EXPECT_FALSE(IsWindow(files));
    EXPECT_EQ(program.Active(), dialog);
    EXPECT_TRUE(IsWindowEnabled(dialog));
    std::u16string chosen = program.Text(GetDlgItem(dialog, 1001));
    EXPECT_EQ(chosen.substr(chosen.size() - 10), u"\\entry.txt");
    EXPECT_EQ(chosen[0], u'\\');
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    std::lock_guard<std::mutex> lock(Recorded().mutex);
    EXPECT_EQ(Recorded().browseResult, TRUE);
    EXPECT_EQ(Recorded().editAtOk, chosen);
}

TEST_F(DialogTest, MessageBoxWithAnOwnerDisablesItUntilAnswered) {
    ASSERT_TRUE(PostMessageW(main, kRunMessageBox, 1, 0));
    ASSERT_TRUE(program.WaitIdle());
    HWND box = program.Active();
    ASSERT_NE(box, main);
    EXPECT_EQ(program.Text(box), u"注意");
    EXPECT_EQ(GetWindow(box, GW_OWNER), main);
    EXPECT_FALSE(IsWindowEnabled(main));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(box, &r));
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, 240);
    EXPECT_GE(r.top, 26);
    EXPECT_LE(r.bottom, 320);
    ASSERT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/controls_message_box.png"));
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    std::lock_guard<std::mutex> lock(Recorded().mutex);
    EXPECT_EQ(Recorded().messageBoxResult, IDOK);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(DialogTest, MessageBoxWithoutOwnerClosesWithItsOkButton) {
    ASSERT_TRUE(PostMessageW(main, kRunMessageBox, 0, 0));
    ASSERT_TRUE(program.WaitIdle());
    HWND box = program.Active();
    ASSERT_NE(box, main);
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    HWND ok = GetDlgItem(box, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(program.Text(ok), u"OK");
    RECT r{};
    ASSERT_TRUE(GetWindowRect(ok, &r));
    ASSERT_TRUE(program.Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_FALSE(IsWindow(box));
    {
        std::lock_guard<std::mutex> lock(Recorded().mutex);
        EXPECT_EQ(Recorded().messageBoxResult, IDOK);
        Recorded().messageBoxResult = -100;
    }
    // The test kit answers it as well, owner or not.
    ASSERT_TRUE(PostMessageW(main, kRunMessageBox, 0, 0));
    ASSERT_TRUE(program.WaitIdle());
    ASSERT_TRUE(program.AnswerDialog(IDCANCEL));
    std::lock_guard<std::mutex> lock(Recorded().mutex);
    EXPECT_EQ(Recorded().messageBoxResult, IDOK);
}

// The desktop's close button while a message box is up ends the program at the first press,
// whether the box has an owner or not (an unowned box was once the window asked to close, so
// the first press only dismissed it).
class CloseUnderMessageBox : public ControlsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseUnderMessageBox, EndsTheProgram) {
    ASSERT_TRUE(PostMessageW(main, kRunMessageBox, GetParam() ? 1 : 0, 0));
    ASSERT_TRUE(program.WaitIdle());
    ASSERT_NE(program.Active(), main);
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_FALSE(IsWindow(main));
}

INSTANTIATE_TEST_SUITE_P(Owned, CloseUnderMessageBox, ::testing::Bool());

}  // namespace
}  // namespace controls_test
