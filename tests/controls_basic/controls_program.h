// A small program for the control tests: a main window laid out like the dictionary's search
// bar (a drop-down box and a push button), two edit fields, check and radio buttons, and
// commands that open a dialog from a template, message boxes and the file-save dialog. It
// records what its windows are told, for the tests to read.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform.h"

namespace controls_test {

// Control ids.
constexpr int kComboId = 2000;
constexpr int kSearchButtonId = 40014;
constexpr int kScrollEditId = 3000;  // ES_AUTOHSCROLL
constexpr int kFixedEditId = 3001;   // no automatic scrolling
constexpr int kCheckId = 3002;
constexpr int kRadioAId = 3003;
constexpr int kRadioBId = 3004;
constexpr int kLabelId = 3005;

// Messages the test posts to the main window.
constexpr UINT kRunDialog = WM_APP + 1;      // wParam: SHInitDialog flags (0: no call)
constexpr UINT kRunMessageBox = WM_APP + 2;  // wParam: 1 with the main window as owner
constexpr UINT kRunSaveDialog = WM_APP + 3;
constexpr UINT kRunAbout = WM_APP + 4;  // dialog resource 103, as the About command

// The icon of the About box: 16 x 16, red inside a transparent two-pixel rim.
constexpr int kIconId = 101;
constexpr uint32_t kIconColour = 0x00FF0000u;

// One message as a window procedure saw it.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the program records; guarded by `mutex`.
struct Record {
    std::mutex mutex;
    std::vector<Seen> mainCommands;    // WM_COMMAND of the main window
    std::vector<Seen> dialogMessages;  // everything the dialog procedure saw
    INT_PTR dialogResult = -100;
    int messageBoxResult = -100;
    bool dialogItemsAtInit = false;  // every item existed when WM_INITDIALOG came
    bool dialogVisibleAtInit = true;
    HWND focusAfterInit = nullptr;
    std::u16string editAtOk;  // the dialog's edit text when OK came
    BOOL browseResult = -1;   // the "..." button's file-save dialog
    BOOL saveResult = -1;
    std::u16string savePath;
    DWORD saveError = 0;
    // Input of the save command, set by the test before it posts kRunSaveDialog.
    std::u16string saveInitial;
    DWORD saveFlags = OFN_PATHMUSTEXIST;
    DWORD saveMaxFile = 512;
    std::u16string saveFilter;  // the pairs with their zeros; the program adds the last one
    DWORD saveFilterIndex = 0;
    std::u16string saveDefExt = u".txt";
};
Record& Recorded();

// The program's entry point.
int ControlsMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show);

}  // namespace controls_test
