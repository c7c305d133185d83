// GetSaveFileNameW as the save command fills it: where it starts, what it lists, the default
// extension, OFN_PATHMUSTEXIST and a buffer too small.
#include <filesystem>
#include <fstream>

#include "controls_test_util.h"
#include "kernel/path.h"

namespace controls_test {
namespace {

constexpr int kPathId = 100;
constexpr int kNameId = 102;
// Rows of the file list: 14 pixels from screen y 49 (the dialog fills the screen below the
// strip; the list sits 22 pixels down, inside a one-pixel border).
int RowY(int row) {
    return 49 + row * 14 + 7;
}

class SaveFileDialogTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        std::filesystem::create_directories(program.Path("docs/sub"));
        std::ofstream(program.Path("docs/a.txt")) << "a";
        std::ofstream(program.Path("docs/b.log")) << "b";
        docs = qv::DevicePathFromHost(program.Path("docs"));
    }

    HWND Open(const std::u16string& initial, DWORD maxFile = 512) {
        {
            std::lock_guard<std::mutex> lock(Recorded().mutex);
            Recorded().saveInitial = initial;
            Recorded().saveMaxFile = maxFile;
        }
        EXPECT_TRUE(PostMessageW(main, kRunSaveDialog, 0, 0));
        EXPECT_TRUE(program.WaitIdle());
        return program.Active();
    }
    BOOL Result() {
        std::lock_guard<std::mutex> lock(Recorded().mutex);
        return Recorded().saveResult;
    }
    std::u16string Path() {
        std::lock_guard<std::mutex> lock(Recorded().mutex);
        return Recorded().savePath;
    }

    std::u16string docs;
};

TEST_F(SaveFileDialogTest, StartsInTheFolderOfTheTextAndAddsTheExtensionOnce) {
    HWND dialog = Open(docs + u"\\old");
    ASSERT_NE(dialog, main);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(dialog, &r));
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(program.Text(GetDlgItem(dialog, kPathId)), docs);
    EXPECT_EQ(program.Text(GetDlgItem(dialog, kNameId)), u"old");
    ASSERT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/controls_save_file_dialog.png"));
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(Result(), TRUE);
    EXPECT_EQ(Path(), docs + u"\\old.txt");
    // A name with an extension keeps it as it is.
    dialog = Open(docs + u"\\old");
    ASSERT_TRUE(program.Type(u"note.txt"));  // the field's text is selected: replaced
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(Path(), docs + u"\\note.txt");
}

TEST_F(SaveFileDialogTest, ListsFoldersAndMatchingFilesAndTapsChoose) {
    HWND dialog = Open(docs + u"\\old");
    // Rows: "..", "[sub]", "a.txt"; b.log does not match the filter.
    ASSERT_TRUE(program.Tap(30, RowY(2)));
    EXPECT_EQ(program.Text(GetDlgItem(dialog, kNameId)), u"a.txt");
    ASSERT_TRUE(program.Tap(30, RowY(3)));  // nothing there
    EXPECT_EQ(program.Text(GetDlgItem(dialog, kNameId)), u"a.txt");
    ASSERT_TRUE(program.Tap(30, RowY(1)));
    EXPECT_EQ(program.Text(GetDlgItem(dialog, kPathId)), docs + u"\\sub");
    ASSERT_TRUE(program.Tap(30, RowY(0)));
    EXPECT_EQ(program.Text(GetDlgItem(dialog, kPathId)), docs);
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    EXPECT_EQ(Result(), TRUE);
    EXPECT_EQ(Path(), docs + u"\\a.txt");
}

// The filter's pairs pick the files listed (index 0 and 1 are the first pair; a pattern may
// list several), and the default extension may come with or without its dot.
TEST_F(SaveFileDialogTest, FilterIndexChoosesTheListedFilesAndTheExtensionTakesEitherForm) {
    struct Case {
        DWORD index;
        const WCHAR* ext;
        const WCHAR* thirdRow;  // the first file listed
        const WCHAR* saved;     // after OK on the proposed "old"
    };
    const Case cases[] = {
        {0, u".txt", u"a.txt", u"\\old.txt"},
        {1, u"txt", u"a.txt", u"\\old.txt"},
        {2, u"log", u"b.log", u"\\old.log"},
        {7, u"", u"a.txt", u"\\old"},  // no such pair: the first; no extension to add
    };
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> lock(Recorded().mutex);
            Recorded().saveFilter = FilterPairs(u"Text\0*.txt\0Logs\0*.log;*.LOG\0");
            Recorded().saveFilterIndex = c.index;
            Recorded().saveDefExt = c.ext;
        }
        HWND dialog = Open(docs + u"\\old");
        ASSERT_TRUE(program.Tap(30, RowY(2)));
        EXPECT_EQ(program.Text(GetDlgItem(dialog, kNameId)), c.thirdRow) << "index " << c.index;
        SetDlgItemTextW(dialog, kNameId, u"old");
        ASSERT_TRUE(program.Press(VK_RETURN));
        EXPECT_EQ(Path(), docs + c.saved) << "index " << c.index;
    }
}

TEST_F(SaveFileDialogTest, ABareNameStartsInTheCurrentDirectory) {
    HWND dialog = Open(u"plain.txt");
    std::u16string cwd = qv::DevicePathFromHost(std::filesystem::current_path().string());
    EXPECT_EQ(program.Text(GetDlgItem(dialog, kPathId)), cwd);
    EXPECT_EQ(program.Text(GetDlgItem(dialog, kNameId)), u"plain.txt");
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    EXPECT_EQ(Result(), FALSE);
    std::lock_guard<std::mutex> lock(Recorded().mutex);
    EXPECT_EQ(Recorded().saveError, 0u);
    EXPECT_EQ(Recorded().savePath, u"plain.txt");  // Cancel leaves the buffer alone
}

TEST_F(SaveFileDialogTest, AMissingFolderIsRefusedAndTheDialogStays) {
    HWND dialog = Open(docs + u"\\old");
    ASSERT_TRUE(program.Type(u"\\no_such_folder_here\\x"));
    ASSERT_TRUE(program.Press(VK_RETURN));
    HWND message = program.Active();
    ASSERT_NE(message, dialog);
    EXPECT_EQ(GetWindow(message, GW_OWNER), dialog);
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    EXPECT_EQ(program.Active(), dialog);
    EXPECT_EQ(Result(), -1);  // still open
    ASSERT_TRUE(program.AnswerDialog(IDCANCEL));
    EXPECT_EQ(Result(), FALSE);
}

TEST_F(SaveFileDialogTest, APathLongerThanTheBufferFails) {
    Open(docs + u"\\x", 12);
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(Result(), FALSE);
    std::lock_guard<std::mutex> lock(Recorded().mutex);
    EXPECT_EQ(Recorded().saveError, static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
}

}  // namespace
}  // namespace controls_test
