// What the program's modal dialogs (the About box, the save dialog) share.
#pragma once

#include <platform.h>

// Finds dialog resource `id` of `instance`, loads it and runs it modally, owned by `owner`,
// with `proc`, which receives `param` with WM_INITDIALOG. Returns the dialog's result, or -1
// when it cannot be shown.
INT_PTR RunDialogResource(HINSTANCE instance, UINT id, HWND owner, DLGPROC proc, LPARAM param = 0);

// Lets the shell fit a dialog as it opens: the whole screen below the strip, the strip's OK
// button (which sends IDOK), the input panel lowered.
void InitFullScreenDialog(HWND dialog);
