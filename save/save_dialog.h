// The save dialog: the menu bar's save button (command 40008) asks for a file name and what to
// do when the file exists, keeps those choices in the settings and writes the entry on show
// (save/save_writer.h).
#pragma once

#include <platform.h>

// Runs the save dialog (resource 113) modally, owned by `window`; returns 0. The command
// handler form of the main window's command table.
LRESULT OnSaveCommand(HWND window, UINT command, HWND control, UINT code);

// The save dialog's procedure. On OK it stores FileName, UseTitle and Append in g_appConfig,
// writes the settings and then the entry; Cancel changes nothing; "..." picks the name with
// the file-save dialog. TRUE for the messages it handles, FALSE for the rest.
INT_PTR SaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
