// The bytes of a saved file: one block per save, created new, appended after what the file
// holds, or written over it; an entry without text; a bare name saved in the current folder.
#include <filesystem>

#include "app/app_state.h"
#include "app/resource_ids.h"
#include "dict/catalog.h"
#include "save_steps.h"
#include "test_files.h"
#include "ui/dict_commands.h"

namespace savetest {
namespace {

using qvprogram::SettingValue;
using qvprogram::Utf16;

TEST_F(SaveTest, NewFileHoldsOneBlockAppendsFollowAndOverwriteLeavesTheLast) {
    StartProgram();
    const std::string out = program.Path("out.txt");
    OpenEntry("天");
    SaveAs(DevicePath("out.txt"), /*append=*/false);
    const std::string first = ExpectedBlock("天", "第一行\r\n第二行");
    EXPECT_EQ(qvtest::ReadFile(out), first);
    EXPECT_EQ(SettingValue(program, "Save", "Append"), "0");

    // Two appends: the blocks follow one another with nothing in between.
    OpenEntry("地");
    SaveAs(DevicePath("out.txt"), /*append=*/true);
    const std::string second = ExpectedBlock("地", "大地");
    EXPECT_EQ(qvtest::ReadFile(out), first + second);
    SaveAs(DevicePath("out.txt"), /*append=*/true);
    EXPECT_EQ(qvtest::ReadFile(out), first + second + second);
    EXPECT_EQ(SettingValue(program, "Save", "Append"), "1");

    // Overwriting leaves the new block alone in the file.
    OpenEntry("天");
    SaveAs(DevicePath("out.txt"), /*append=*/false);
    EXPECT_EQ(qvtest::ReadFile(out), first);
    EXPECT_EQ(program.Active(), App().hwndMain);  // no message box
}

// The entry is saved as it was read when it was shown, also once its dictionary is closed
// from the Dictionary menu.
TEST_F(SaveTest, EntryOfADictionaryClosedSinceSavesTheSameBytes) {
    StartProgram();
    OpenEntry("天");
    ASSERT_TRUE(qvprogram::PostCommand(program, kDictMenuCommandFirst));
    ASSERT_FALSE(App().catalog->dicts[0]->opened);
    SaveAs(DevicePath("closed.txt"), /*append=*/false);
    EXPECT_EQ(qvtest::ReadFile(program.Path("closed.txt")),
              ExpectedBlock("天", "第一行\r\n第二行"));
}

TEST_F(SaveTest, NewFileIsCreatedInAppendModeToo) {
    StartProgram("[Save]\nAppend=1\n");
    OpenEntry("地");
    SaveAs(DevicePath("new.txt"), /*append=*/true);
    EXPECT_EQ(qvtest::ReadFile(program.Path("new.txt")), ExpectedBlock("地", "大地"));
}

TEST_F(SaveTest, EntryWithoutTextSavesAnEmptyLineBetweenTheSeparators) {
    StartProgram();
    OpenEntry("空");
    SaveAs(DevicePath("empty.txt"), /*append=*/false);
    const std::string separator = std::string(37, '-') + "\r\n";
    const std::string expected = "\xA1\xBE" + qvtest::GbkFromUtf8("空") + "\xA1\xBF\r\n" +
                                 separator + "\r\n" + separator + "\xA1\xBE" +
                                 qvtest::GbkFromUtf8(kDictName) + "\xA1\xBF\r\n";
    EXPECT_EQ(qvtest::ReadFile(program.Path("empty.txt")), expected);
    EXPECT_EQ(expected, ExpectedBlock("空", ""));
}

// The name is used as it stands: the proposal is a bare name, which lands in the process's
// current folder (here the program's temporary folder), and it becomes FileName.
TEST_F(SaveTest, ProposedTitleIsSavedInTheCurrentFolderAndKeptAsFileName) {
    // Back to the folder the test started in however it ends, before the program's folder goes.
    struct CurrentFolder {
        std::filesystem::path before = std::filesystem::current_path();
        explicit CurrentFolder(const std::string& folder) { std::filesystem::current_path(folder); }
        ~CurrentFolder() { std::filesystem::current_path(before); }
    } current(program.Dir());
    StartProgram();
    OpenEntry("天");
    HWND dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Name(dialog), u"天.txt");
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(qvtest::ReadFile(program.Path("天.txt")), ExpectedBlock("天", StoredText("天")));
    EXPECT_EQ(SettingValue(program, "Save", "FileName"), "天.txt");
    EXPECT_EQ(SettingValue(program, "Save", "UseTitle"), "1");
}

// Saving before any entry has been shown stores the choices and writes no file, silently.
TEST_F(SaveTest, NothingShownStoresTheSettingsAndWritesNothing) {
    StartProgram("[Save]\nUseTitle=0\n");
    ASSERT_TRUE(qvprogram::Shown().shownTitle.empty());
    HWND dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    SetName(dialog, DevicePath("never.txt"));
    TapItem(dialog, IDC_SAVE_APPEND);
    TapItem(dialog, IDOK);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(program.Active(), App().hwndMain);
    EXPECT_FALSE(std::filesystem::exists(program.Path("never.txt")));
    EXPECT_EQ(Utf16(SettingValue(program, "Save", "FileName")), DevicePath("never.txt"));
    EXPECT_EQ(SettingValue(program, "Save", "Append"), "1");
    EXPECT_EQ(SettingValue(program, "Save", "UseTitle"), "0");
}

}  // namespace
}  // namespace savetest
