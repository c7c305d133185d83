/*
 * Runs the small window program that the control tests drive: a main window with a combo box,
 * buttons, edit fields and a label, plus modal dialogs opened on request. MainProc answers each
 * kRun message by opening the matching dialog, waiting until it closes and storing the outcome in
 * the one Record that Recorded() returns. Inputs for the save-file dialog are read from that same
 * Record first. The fields are touched under the record's mutex, and no modal call is made while
 * it is held, because the window procedures that run inside a modal loop lock it too.
 */
#include "controls_program.h"

#include <iterator>

namespace controls_test {
namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// The save dialog of the dictionary: 141 x 108 dialog units, "System" 10 points.
const QvDialogItemResource kSaveItems[] = {
    {kButtonStyle | BS_DEFPUSHBUTTON, 0, 11, 87, 50, 14, IDOK, u"BUTTON", u"OK", 0},
    {kButtonStyle | BS_PUSHBUTTON, 0, 78, 87, 50, 14, IDCANCEL, u"BUTTON", u"Cancel", 0},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 1, 11, 26, 8, 0xFFFF, u"STATIC", u"文件名", 0},
    {WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 30, 8, 90, 14, 1001,
     u"EDIT", u"", 0},
    {kButtonStyle | BS_PUSHBUTTON, 0, 122, 9, 14, 14, 1002, u"BUTTON", u"...", 0},
    {kButtonStyle | BS_AUTOCHECKBOX, 0, 29, 30, 72, 10, 1003, u"BUTTON", u"用标题做文件名", 0},
    {WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 50, 56, 33, 10, 1005, u"BUTTON", u"覆盖", 0},
    {WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 92, 57, 31, 10, 1007, u"BUTTON", u"追加", 0},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 3, 56, 44, 8, 0xFFFF, u"STATIC", u"文件存在则",
     0},
};
const QvDialogResource kSaveDialog = {
    113,        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,          0,
    0,          141,
    108,        u"Dialog",
    u"System",  10,
    kSaveItems, std::size(kSaveItems)};

// The About box: "System" 8 points, an icon and text lines.
const QvDialogItemResource kAboutItems[] = {
    {WS_CHILD | WS_VISIBLE | SS_ICON, 0, 11, 17, 21, 20, 0xFFFF, u"STATIC", u"", kIconId},
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 40, 10, 116, 8, 1009, u"STATIC",
     u"Quelvar for PPC V1.0 预览版", 0},
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 40, 25, 130, 8, 0xFFFF, u"STATIC", u"词典查询程序", 0},
};
// Only the About box is looked up by its number, 103, through the resource table; kSaveDialog is
// handed to the dialog call directly and so is not listed here.
const QvDialogResource kDialogs[] = {
    {103, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 181, 98,
     u"关于", u"System", 8, kAboutItems, std::size(kAboutItems)},
};

uint32_t g_iconPixels[16 * 16];
const QvImageResource kIcons[] = {{kIconId, 16, 16, g_iconPixels}};

// Leaves a transparent frame two pixels wide around a solid block covering 2 to 13 in both
// directions. The return value exists so that a static initialiser can make the call.
bool FillIcon() {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            g_iconPixels[y * 16 + x] =
                (x < 2 || y < 2 || x >= 14 || y >= 14) ? kQvTransparentPixel : kIconColour;
    return true;
}
// Fills the pixels before the program's main function runs. kIcons holds only a pointer to them,
// so it sees the filled array without being rebuilt.
[[maybe_unused]] const bool g_iconFilled = FillIcon();

const QvResourceTable kResources = {
    nullptr, 0,       kIcons, std::size(kIcons), nullptr, 0,        nullptr,
    0,       nullptr, 0,      nullptr,           0,       kDialogs, std::size(kDialogs)};
QV_REGISTER_RESOURCES(kResources);

// Set from wParam just before the save dialog opens and read in its WM_INITDIALOG; zero leaves
// SHInitDialog out altogether.
DWORD g_initFlags = 0;

INT_PTR AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SHINITDLGINFO info{SHIDIM_FLAGS, dialog,
                           SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
        SHInitDialog(&info);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // The command's id becomes the result of DialogBoxIndirectParamW, so the caller can tell
        // OK from Cancel.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// The "..." button of the save dialog, as the save command fills the record.
void Browse(HWND dialog) {
    WCHAR file[512] = {};
    // The edit field's present text becomes the name the file dialog starts with.
    GetDlgItemTextW(dialog, 1001, file, 512);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = 76;
    ofn.hwndOwner = dialog;
    // The literal's own closing zero follows the written one, which gives the double zero that
    // ends the filter list.
    ofn.lpstrFilter = u"*.txt\0*.txt\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = 512;
    ofn.lpstrDefExt = u".txt";
    ofn.Flags = OFN_PATHMUSTEXIST;
    BOOL ok = GetSaveFileNameW(&ofn);
    if (ok)
        SetDlgItemTextW(dialog, 1001, file);
    std::lock_guard<std::mutex> lock(Recorded().mutex);
    Recorded().browseResult = ok;
}

// Takes the lock itself, and std::mutex is not recursive, so a caller that already holds it would
// deadlock here.
void Note(std::vector<Seen>& list, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> lock(Recorded().mutex);
    list.push_back(Seen{message, wParam, lParam});
}

INT_PTR SaveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded ahead of the switch, so messages that the procedure leaves unhandled are listed as
    // well.
    Note(Recorded().dialogMessages, message, wParam, lParam);
    switch (message) {
        case WM_INITDIALOG: {
            bool all = true;
            // The labels share the id 0xFFFF and cannot be told apart by it, so they are left out
            // of the check.
            for (const auto& item : kSaveItems)
                if (item.id != 0xFFFF && !GetDlgItem(dialog, item.id))
                    all = false;
            {
                // The inner block frees the lock before the calls below, since setting the edit
                // text sends notifications back to this procedure, and Note would then wait for a
                // lock its own thread holds.
                std::lock_guard<std::mutex> lock(Recorded().mutex);
                Recorded().dialogItemsAtInit = all;
                Recorded().dialogVisibleAtInit = IsWindowVisible(dialog) != FALSE;
            }
            if (g_initFlags) {
                SHINITDLGINFO info{SHIDIM_FLAGS, dialog, g_initFlags};
                SHInitDialog(&info);
            }
            SetDlgItemTextW(dialog, 1001, u"entry.txt");
            SendDlgItemMessageW(dialog, 1003, BM_SETCHECK, BST_CHECKED, 0);
            SendDlgItemMessageW(dialog, 1005, BM_SETCHECK, BST_CHECKED, 0);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                WCHAR text[512];
                // The text must be read while the dialog's controls still exist. Cancel records it
                // as well as OK.
                GetDlgItemTextW(dialog, 1001, text, 512);
                {
                    std::lock_guard<std::mutex> lock(Recorded().mutex);
                    Recorded().editAtOk = text;
                }
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            if (LOWORD(wParam) == 1002)
                Browse(dialog);
            return FALSE;
        default:
            return FALSE;
    }
}

// Copies the inputs out under the lock, runs the dialog without it, then locks again to store the
// result.
void RunSave(HWND window) {
    Record& r = Recorded();
    std::u16string initial;
    DWORD flags, maxFile, filterIndex;
    std::u16string filter, defExt;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        initial = r.saveInitial;
        flags = r.saveFlags;
        maxFile = r.saveMaxFile;
        filter = r.saveFilter;
        filterIndex = r.saveFilterIndex;
        defExt = r.saveDefExt;
    }
    // c_str() supplies the second zero, so the stored filter needs none after its last pattern.
    filter.push_back(u'\0');  // the double zero that ends the pairs
    // One unit more than nMaxFile announces, so a zero remains past the announced end: 260 gives
    // 261 units, and 0 still gives 2.
    std::vector<WCHAR> file(std::max<DWORD>(maxFile, 1) + 1, 0);
    // Leaves room for the terminating zero: with a maxFile of 5, "entry.txt" is cut to "entr";
    // with 0 nothing is copied.
    initial.copy(file.data(), std::min<size_t>(initial.size(), maxFile ? maxFile - 1 : 0));
    OPENFILENAMEW ofn{};
    ofn.lStructSize = 76;
    ofn.hwndOwner = window;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = filterIndex;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = maxFile;
    ofn.lpstrDefExt = defExt.c_str();
    ofn.Flags = flags;
    BOOL ok = GetSaveFileNameW(&ofn);
    std::lock_guard<std::mutex> lock(r.mutex);
    r.saveResult = ok;
    r.savePath = file.data();
    r.saveError = CommDlgExtendedError();
}

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            Note(Recorded().mainCommands, message, wParam, lParam);
            return 0;
        case kRunDialog: {
            g_initFlags = static_cast<DWORD>(wParam);
            INT_PTR result =
                DialogBoxIndirectParamW(nullptr, &kSaveDialog, window, SaveDialogProc, 0);
            std::lock_guard<std::mutex> lock(Recorded().mutex);
            Recorded().dialogResult = result;
            Recorded().focusAfterInit = GetFocus();
            return 0;
        }
        case kRunMessageBox: {
            // A nonzero wParam gives the box this window as its owner; zero opens it without one.
            int result = MessageBoxW(wParam ? window : nullptr, u"保存文件失败", u"注意", MB_OK);
            std::lock_guard<std::mutex> lock(Recorded().mutex);
            Recorded().messageBoxResult = result;
            return 0;
        }
        case kRunSaveDialog:
            RunSave(window);
            return 0;
        case kRunAbout: {
            // As the About command: find the resource, load it, run it.
            HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(103), RT_DIALOG);
            auto* tmpl = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(nullptr, found)));
            INT_PTR result = DialogBoxIndirectParamW(nullptr, tmpl, window, AboutProc, 0);
            std::lock_guard<std::mutex> lock(Recorded().mutex);
            Recorded().dialogResult = result;
            return 0;
        }
        case WM_DESTROY:
            // Ends the loop in ControlsMain, which returns this 0 as the exit code.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// For a child window the menu argument carries the control's id, hence the cast. Positions are
// relative to the parent's client area.
HWND Child(HWND parent, LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h,
           int id) {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

}  // namespace

// Built on the first call, whichever thread makes it, and shared by the whole process, so entries
// stay until someone clears them.
Record& Recorded() {
    static Record record;
    return record;
}

int ControlsMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"QvControlsTest";
    RegisterClassW(&wc);
    HWND main =
        CreateWindowExW(0, u"QvControlsTest", u"Controls", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!main)
        return 1;
    // The search bar: screen (0, 26)-(210, 46) and (210, 26)-(240, 46).
    Child(main, u"COMBOBOX", u"", WS_BORDER | CBS_DROPDOWN, 0, 0, 210, 250, kComboId);
    Child(main, u"Button", u"查", 0, 210, 0, 30, 20, kSearchButtonId);
    // Edit fields at screen y 126 and 156.
    Child(main, u"Edit", u"", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 10, 100, 100, 20,
          kScrollEditId);
    // Without ES_AUTOHSCROLL this field does not scroll sideways, unlike the one above.
    Child(main, u"Edit", u"", WS_BORDER, 10, 130, 100, 20, kFixedEditId);
    Child(main, u"Button", u"标题", BS_AUTOCHECKBOX, 10, 160, 100, 16, kCheckId);
    // WS_GROUP starts the radio group here; the next button lacks it and so joins, and the label's
    // WS_GROUP closes the group.
    Child(main, u"Button", u"覆盖", BS_AUTORADIOBUTTON | WS_GROUP, 10, 180, 60, 16, kRadioAId);
    Child(main, u"Button", u"追加", BS_AUTORADIOBUTTON, 80, 180, 60, 16, kRadioBId);
    Child(main, u"Static", u"文件存在则", SS_LEFT | WS_GROUP, 10, 200, 100, 16, kLabelId);
    ShowWindow(main, show);
    UpdateWindow(main);
    MSG msg;
    // GetMessageW returns zero for WM_QUIT, whose wParam is the exit code returned below.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        // Turns key presses into the character messages that typing into the edit fields depends
        // on.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace controls_test
