/*
 * Runs modal dialogs from a module's resources and has the shell size the full-screen ones.
 */
#include "ui/dialogs.h"

INT_PTR RunDialogResource(HINSTANCE instance, UINT id, HWND owner, DLGPROC proc, LPARAM param) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_DIALOG);
    auto* dialog = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(instance, found)));
    return DialogBoxIndirectParamW(instance, dialog, owner, proc, param);
}

// Call this while handling WM_INITDIALOG, which is when SHInitDialog expects to be used.
void InitFullScreenDialog(HWND dialog) {
    SHINITDLGINFO info{};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    SHInitDialog(&info);
}
