// The save dialog: asks for a file name and what to do when the file exists, hands those
// choices back as settings and writes the entry on show (save/save_writer.h).
#pragma once

#include <platform.h>

#include <functional>
#include <string>

#include "textview/shown_entry.h"

// The settings the dialog shows and changes (FileName, UseTitle and Append of Tobrim.ini).
struct SaveSettings {
    std::u16string fileName;
    bool useTitle = false;
    bool append = false;
};

// Runs the save dialog (resource 113 of `instance`) modally, owned by `owner`, proposing a file
// name from `shown` and `settings`. On OK the choices go into `settings`, `settingsChosen` is
// called with them (to store them; even when nothing is then saved), and then `shown` is
// written to the chosen file; Cancel changes nothing; "..." picks the name with the file-save
// dialog. Returns the dialog's result (IDOK, IDCANCEL, or -1 when it cannot be shown).
INT_PTR RunSaveDialog(HINSTANCE instance, HWND owner, const ShownEntry& shown,
                      SaveSettings& settings,
                      const std::function<void(const SaveSettings&)>& settingsChosen);

// The save dialog's procedure; WM_INITDIALOG's lParam is what RunSaveDialog hands it. TRUE for
// the messages it handles, FALSE for the rest.
INT_PTR SaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
