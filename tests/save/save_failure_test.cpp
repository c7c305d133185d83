// Saving fails with the message "保存文件失败" titled "注意": a file that cannot be opened, and a
// medium that fills up part-way through the block. Nothing more is written after the failure,
// and appending keeps what the file held.
#include <filesystem>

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

// The medium fills after `room` bytes of the block, in the title line, the text or the name
// line. The settings are written in full first: the budget is armed for their size (known
// from the same save made once before) plus `room`.
TEST_F(SaveTest, FullMediumStopsTheSaveGivesTheMessageAndKeepsWhatTheFileHeld) {
    StartProgram("[Save]\nUseTitle=0\n");
    OpenEntry("天");
    const std::string block = ExpectedBlock("天", StoredText("天"));
    const size_t titleLine = 2 + qvtest::GbkFromUtf8("天").size() + 4;
    const size_t textStart = titleLine + 39;
    struct Case {
        const char* where;
        size_t room;
    } cases[] = {
        {"title line", 3},
        {"text", textStart + 4},
        {"name line", block.size() - 2},
    };
    const std::string out = program.Path("full.txt");
    for (bool append : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + (append ? ", append" : ", overwrite"));
            qvtest::WriteFile(out, "earlier\r\n");
            SaveAs(DevicePath("full.txt"), append);
            ASSERT_EQ(program.Active(), App().hwndMain);
            const std::string held = qvtest::ReadFile(out);
            ASSERT_EQ(held, append ? "earlier\r\n" + block : block);
            const std::string settings = qvtest::ReadFile(program.Path("Tobrim.ini"));

            HWND dialog = nullptr;
            {
                WriteBudget budget(static_cast<int64_t>(settings.size() + c.room));
                dialog = OpenSaveDialog();
                ASSERT_NE(dialog, nullptr);
                ASSERT_TRUE(program.AnswerDialog(IDOK));
            }
            ExpectFailureMessage(program, dialog);
            EXPECT_EQ(qvtest::ReadFile(program.Path("Tobrim.ini")), settings);
            EXPECT_EQ(qvtest::ReadFile(out), (append ? held : "") + block.substr(0, c.room));
        }
    }
}

}  // namespace
}  // namespace savetest
