// Saving fails with the message "保存文件失败" titled "注意": a file that cannot be opened, and a
// medium that fills up part-way through the block. A failed save leaves every file as it was.
#include <filesystem>
#include <map>
#include <set>

#include "app/app_state.h"
#include "app/resource_ids.h"
#include "kernel/fault_injection.h"
#include "save_steps.h"
#include "test_files.h"

namespace savetest {
namespace {

using qvprogram::SettingValue;
using qvprogram::Utf16;

// Disarms the write budget however the test ends, so the program's shutdown can write.
struct WriteBudget {
    explicit WriteBudget(int64_t bytes) { qv::fault::SetWriteBudget(bytes); }
    ~WriteBudget() { qv::fault::SetWriteBudget(-1); }
};

// Expects the failure message in front, answers it, and expects the save dialog gone.
void ExpectFailureMessage(Program& program, HWND dialog) {
    HWND box = program.Active();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box, dialog);
    EXPECT_EQ(program.Text(box), u"注意");
    EXPECT_EQ(MessageText(box), u"保存文件失败");
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(program.Active(), App().hwndMain);
}

// A folder stands where the file should be: it can be neither created nor opened again, in
// either mode, whoever runs the test. The choices are stored all the same.
TEST_F(SaveTest, FolderAtThePathGivesTheMessageInBothModes) {
    StartProgram();
    qvtest::MakeDir(program.Path("taken"));
    OpenEntry("天");
    for (bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "overwrite");
        HWND dialog = OpenSaveDialog();
        ASSERT_NE(dialog, nullptr);
        SetName(dialog, DevicePath("taken"));
        TapItem(dialog, append ? IDC_SAVE_APPEND : IDC_SAVE_OVERWRITE);
        TapItem(dialog, IDOK);
        ExpectFailureMessage(program, dialog);
        EXPECT_TRUE(std::filesystem::is_directory(program.Path("taken")));
        EXPECT_TRUE(std::filesystem::is_empty(program.Path("taken")));
        EXPECT_EQ(Utf16(SettingValue(program, "Save", "FileName")), DevicePath("taken"));
        EXPECT_EQ(SettingValue(program, "Save", "Append"), append ? "1" : "0");
    }
}

// The desktop's close button while the failure message is up (a box without an owner) ends
// the program at the first press, saving the history as every close does.
TEST_F(SaveTest, ClosingTheWindowUnderTheFailureMessageEndsTheProgram) {
    StartProgram();
    OpenEntry("天");
    HWND dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    SetName(dialog, DevicePath("no-such-folder/out.txt"));
    TapItem(dialog, IDOK);
    HWND box = program.Active();
    ASSERT_NE(box, App().hwndMain);
    EXPECT_EQ(MessageText(box), u"保存文件失败");
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_EQ(SettingValue(program, "history", "0"), "天");
}

TEST_F(SaveTest, MissingFolderGivesTheMessage) {
    StartProgram();
    OpenEntry("天");
    HWND dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    SetName(dialog, DevicePath("no-such-folder/out.txt"));
    TapItem(dialog, IDOK);
    ExpectFailureMessage(program, dialog);
    EXPECT_FALSE(std::filesystem::exists(program.Path("no-such-folder")));
}

// The files of a folder, by name, with what each holds.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.is_regular_file())
            files[item.path().filename().string()] = qvtest::ReadFile(item.path().string());
    }
    return files;
}

// The medium fills after `room` bytes of the block, for every room from none to all but the
// last byte, in each mode, onto an existing file and a new one. The save gives the message and
// the folder is then exactly as it was: an existing file keeps its bytes and its permission
// bits, a new file is gone, no temporary file is left. The settings are written in full first:
// the budget is armed for their size (known from the same save made once before) plus `room`.
TEST_F(SaveTest, FullMediumGivesTheMessageAndLeavesEveryFileAsItWas) {
    StartProgram("[Save]\nUseTitle=0\n");
    OpenEntry("天");
    const std::string block = ExpectedBlock("天", StoredText("天"));
    const std::string folder = program.Path("notes");
    qvtest::MakeDir(folder);
    const std::string out = folder + "/full.txt";
    for (bool existing : {true, false}) {
        for (bool append : {true, false}) {
            SCOPED_TRACE(std::string(existing ? "existing file" : "new file") +
                         (append ? ", append" : ", overwrite"));
            // A first save with room enough stores the settings the failing saves store again.
            SaveAs(DevicePath("notes/full.txt"), append);
            ASSERT_EQ(program.Active(), App().hwndMain);
            const std::string settings = qvtest::ReadFile(program.Path("Tobrim.ini"));
            std::filesystem::remove(out);
            if (existing) {
                qvtest::WriteFile(out, "earlier\r\n");
                std::filesystem::permissions(out, std::filesystem::perms(0640));
            }
            const std::map<std::string, std::string> before = FolderFiles(folder);
            for (size_t room = 0; room < block.size(); ++room) {
                SCOPED_TRACE("room " + std::to_string(room));
                HWND dialog = nullptr;
                {
                    WriteBudget budget(static_cast<int64_t>(settings.size() + room));
                    dialog = OpenSaveDialog();
                    ASSERT_NE(dialog, nullptr);
                    ASSERT_TRUE(program.AnswerDialog(IDOK));
                }
                ExpectFailureMessage(program, dialog);
                ASSERT_EQ(qvtest::ReadFile(program.Path("Tobrim.ini")), settings);
                ASSERT_EQ(FolderFiles(folder), before);
                if (existing) {
                    ASSERT_EQ(std::filesystem::status(out).permissions(),
                              std::filesystem::perms(0640));
                }
            }
        }
    }
}

// Overwriting goes through a new file renamed into place: the permission bits of the old file
// stay, a symbolic link to it stays a link and its target takes the block, and no other file
// is left in the folder.
TEST_F(SaveTest, OverwriteKeepsThePermissionBitsAndASymbolicLink) {
    StartProgram("[Save]\nUseTitle=0\n");
    OpenEntry("天");
    const std::string block = ExpectedBlock("天", StoredText("天"));
    const std::string folder = program.Path("notes");
    qvtest::MakeDir(folder);
    qvtest::WriteFile(folder + "/real.txt", "earlier\r\n");
    std::filesystem::permissions(folder + "/real.txt", std::filesystem::perms(0604));
    std::filesystem::create_symlink("real.txt", folder + "/link.txt");

    SaveAs(DevicePath("notes/link.txt"), /*append=*/false);
    EXPECT_EQ(program.Active(), App().hwndMain);
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/link.txt"));
    EXPECT_EQ(qvtest::ReadFile(folder + "/real.txt"), block);
    EXPECT_EQ(std::filesystem::status(folder + "/real.txt").permissions(),
              std::filesystem::perms(0604));
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.insert(item.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"link.txt", "real.txt"}));
}

}  // namespace
}  // namespace savetest
