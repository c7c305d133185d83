/*
 * Runs modal dialogs from the templates in the program's resources and fits a dialog to the full
 * screen; hInst must be set in App() before the first one runs.
 */
#include "app/dialogs.h"

#include "app/app_state.h"

INT_PTR RunDialogResource(UINT id, HWND owner, DLGPROC proc) {
    HINSTANCE instance = App().hInst;
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_DIALOG);
    auto* dialog = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(instance, found)));
    // Returns only when proc ends the dialog, with the value it gave to EndDialog.
    return DialogBoxIndirectParamW(instance, dialog, owner, proc, 0);
}

void InitFullScreenDialog(HWND dialog) {
    SHINITDLGINFO info{};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    SHInitDialog(&info);
}
