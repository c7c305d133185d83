// The steps of a save as a user takes them: start the program on a small dictionary, open an
// entry from the result list, press the save button, fill the dialog and answer it; and the
// bytes a saved entry should give.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "program_fixture.h"

namespace savetest {

using qvprogram::Program;

// The dictionary every save test starts with (display name "词典D"): "天" with two lines of
// text, "地" with one, "空" with none.
extern const char kDictName[];

// The block saved for an entry, from UTF-8 title, text (CR LF as stored) and dictionary name.
std::string ExpectedBlock(const std::string& title, const std::string& text,
                          const std::string& dictName = kDictName);
// The texts of the dictionary's entries as stored (CR LF line breaks).
std::string StoredText(const std::string& title);

// One program and the steps on it; a test makes one for each program it starts.
class SaveSteps {
  public:
    // Starts the program with `settings` (UTF-8 Tobrim.ini, none when empty).
    void StartProgram(const std::string& settings = "");

    // Searches for `title` exactly as typed and taps the first result row: the entry then
    // shows in the text view.
    void OpenEntry(const std::string& title);
    // Presses the save button; the save dialog (the active window) or null.
    HWND OpenSaveDialog();
    // Opens the save dialog, types `name` over the proposal, ticks "追加" or "覆盖" and taps OK.
    void SaveAs(const std::u16string& name, bool append);

    void SetName(HWND dialog, const std::u16string& name);
    std::u16string Name(HWND dialog);
    bool Checked(HWND dialog, int id);
    // Taps the middle of a dialog item.
    void TapItem(HWND dialog, int id);

    // A file in the program's (temporary) folder, as a device path.
    std::u16string DevicePath(const std::string& name) const;

    Program program;
};

// A test that starts one program.
class SaveTest : public ::testing::Test, public SaveSteps {};

// The text of a message box (its static label), or empty.
std::u16string MessageText(HWND box);

}  // namespace savetest
