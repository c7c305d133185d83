#include "save/save_dialog.h"

#include "app/app_state.h"
#include "app/dialogs.h"
#include "app/resource_ids.h"
#include "config/app_config.h"
#include "save/save_writer.h"

namespace {

// The edit box, the file-save dialog and the stored FileName all hold at most 511 units.
constexpr int kNameUnits = 512;

bool IsChecked(HWND dialog, int id) {
    return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool checked) {
    SendDlgItemMessageW(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

BOOL OnSaveDialogInit(HWND dialog) {
    InitFullScreenDialog(dialog);

    const CAppConfig& config = *g_appConfig;
    const std::u16string& title = App().shownTitle;
    std::u16string proposal = config.UseTitle && !title.empty() ? title + u".txt" : config.FileName;
    SetDlgItemTextW(dialog, IDC_SAVE_FILENAME, proposal.c_str());
    Check(dialog, IDC_SAVE_USE_TITLE, config.UseTitle);
    Check(dialog, config.Append ? IDC_SAVE_APPEND : IDC_SAVE_OVERWRITE, true);
    return TRUE;
}

// OK: the choices become the settings (written even when nothing is then saved), then the
// entry is written.
BOOL OnSaveDialogOk(HWND dialog) {
    WCHAR name[kNameUnits] = {};
    GetDlgItemTextW(dialog, IDC_SAVE_FILENAME, name, kNameUnits);
    CAppConfig& config = *g_appConfig;
    config.FileName = name;
    config.UseTitle = IsChecked(dialog, IDC_SAVE_USE_TITLE);
    config.Append = !IsChecked(dialog, IDC_SAVE_OVERWRITE);
    config.Save();
    SaveShownEntry(name);
    EndDialog(dialog, IDOK);
    return TRUE;
}

// "...": the file-save dialog starts from the name in the edit box and, when confirmed, puts
// the chosen path there. Returns FALSE, as an unhandled command does.
BOOL OnSaveDialogBrowse(HWND dialog) {
    WCHAR path[kNameUnits] = {};
    GetDlgItemTextW(dialog, IDC_SAVE_FILENAME, path, kNameUnits);
    OPENFILENAMEW info{};
    info.lStructSize = 76;  // the record's size on the handheld; never checked here
    info.hwndOwner = dialog;
    info.lpstrFilter = u"*.txt\0*.txt\0";  // one description and pattern, ended by a double zero
    info.lpstrFile = path;
    info.nMaxFile = kNameUnits;
    info.lpstrDefExt = u".txt";
    info.Flags = OFN_PATHMUSTEXIST;
    if (GetSaveFileNameW(&info))
        SetDlgItemTextW(dialog, IDC_SAVE_FILENAME, path);
    return FALSE;
}

BOOL OnSaveDialogCommand(HWND dialog, UINT command) {
    switch (command) {
        case IDOK:
            return OnSaveDialogOk(dialog);
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDC_SAVE_BROWSE:
            return OnSaveDialogBrowse(dialog);
        default:
            return FALSE;
    }
}

}  // namespace

LRESULT OnSaveCommand(HWND window, UINT, HWND, UINT) {
    RunDialogResource(IDD_SAVE, window, SaveDlgProc);
    return 0;
}

INT_PTR SaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return OnSaveDialogInit(dialog);
        case WM_COMMAND:
            return OnSaveDialogCommand(dialog, LOWORD(wParam));
        default:
            return FALSE;
    }
}
