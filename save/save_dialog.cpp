#include "save/save_dialog.h"

#include "save/save_writer.h"
#include "ui/dialogs.h"
#include "ui/program_ids.h"

namespace {

// The edit box, the file-save dialog and the stored FileName all hold at most 511 units.
constexpr int kNameUnits = 512;

// What RunSaveDialog hands the dialog, kept with it in DWL_USER.
struct SaveDialogParams {
    const ShownEntry* shown;
    SaveSettings* settings;
    const std::function<void(const SaveSettings&)>* settingsChosen;
};

SaveDialogParams* Params(HWND dialog) {
    return reinterpret_cast<SaveDialogParams*>(GetWindowLongPtrW(dialog, DWL_USER));
}

bool IsChecked(HWND dialog, int id) {
    return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool checked) {
    SendDlgItemMessageW(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

BOOL OnSaveDialogInit(HWND dialog, SaveDialogParams* params) {
    SetWindowLongPtrW(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(params));
    InitFullScreenDialog(dialog);
    if (!params)
        return TRUE;

    const SaveSettings& settings = *params->settings;
    const std::u16string& title = params->shown->shownTitle;
    std::u16string proposal =
        settings.useTitle && !title.empty() ? title + u".txt" : settings.fileName;
    SetDlgItemTextW(dialog, IDC_SAVE_FILENAME, proposal.c_str());
    Check(dialog, IDC_SAVE_USE_TITLE, settings.useTitle);
    Check(dialog, settings.append ? IDC_SAVE_APPEND : IDC_SAVE_OVERWRITE, true);
    return TRUE;
}

// OK: the choices become the settings (written even when nothing is then saved), then the
// entry is written.
BOOL OnSaveDialogOk(HWND dialog, const SaveDialogParams& params) {
    WCHAR name[kNameUnits] = {};
    GetDlgItemTextW(dialog, IDC_SAVE_FILENAME, name, kNameUnits);
    SaveSettings& settings = *params.settings;
    settings.fileName = name;
    settings.useTitle = IsChecked(dialog, IDC_SAVE_USE_TITLE);
    settings.append = !IsChecked(dialog, IDC_SAVE_OVERWRITE);
    if (*params.settingsChosen)
        (*params.settingsChosen)(settings);
    SaveShownEntry(*params.shown, name, settings.append);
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
        case IDOK: {
            const SaveDialogParams* params = Params(dialog);
            return params ? OnSaveDialogOk(dialog, *params) : FALSE;
        }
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

INT_PTR RunSaveDialog(HINSTANCE instance, HWND owner, const ShownEntry& shown,
                      SaveSettings& settings,
                      const std::function<void(const SaveSettings&)>& settingsChosen) {
    SaveDialogParams params{&shown, &settings, &settingsChosen};
    return RunDialogResource(instance, IDD_SAVE, owner, SaveDlgProc,
                             reinterpret_cast<LPARAM>(&params));
}

INT_PTR SaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnSaveDialogInit(dialog, reinterpret_cast<SaveDialogParams*>(lParam));
        case WM_COMMAND:
            return OnSaveDialogCommand(dialog, LOWORD(wParam));
        default:
            return FALSE;
    }
}
