// GetSaveFileNameW: a modal full-screen dialog with the folder's path, a list of its
// sub-folders and of the files matching the chosen filter, a name field, OK and Cancel. A tap
// on a folder (or on ".." for the folder above) opens it; a tap on a file takes its name. OK
// with the name of a folder opens that folder; otherwise the name (the default extension
// added once when it has none) becomes the device path handed back in lpstrFile.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "backend/backend.h"
#include "controls/control_util.h"
#include "controls/dialog_internal.h"
#include "kernel/path.h"
#include "platform/kernel.h"

namespace qv::controls {
namespace {

// The class name ties three places together: RegisterFileListClass registers it with FileListProc,
// and GetSaveFileNameW asks for a dialog item of that class. The registration has to happen before
// the dialog creates its items.
constexpr const WCHAR* kFileListClass = u"QvFileList";
constexpr int kPathId = 100;
constexpr int kListId = 101;
constexpr int kNameId = 102;
// Width in pixels that PaintList keeps free at the right once the entries no longer fit the list's
// height.
constexpr int kBarWidth = 12;

// One value per thread, so a dialog on another thread can't overwrite the error. GetSaveFileNameW
// resets it on entry, which is why a cancelled dialog reads back as 0.
thread_local DWORD t_lastError = 0;

// One row of the list. The ".." row has both `folder` and `up` set, so it is drawn in brackets
// like a folder, and code that acts on a row must test `up` first.
struct Entry {
    std::u16string name;
    bool folder = false;
    bool up = false;  // ".."
};

// Everything the dialog works on. It lives on the stack of GetSaveFileNameW while the modal loop
// runs; the dialog keeps only a pointer to it in DWL_USER, and the list control reaches it through
// its parent. `info` is borrowed from the caller. `top` and `selected` are indexes into `entries`,
// so they lose their meaning whenever the entries are reloaded.
struct SaveState {
    OPENFILENAMEW* info = nullptr;
    std::u16string folder;  // device path, "\" for the root
    std::u16string name;    // the name field's first text
    std::vector<std::u16string> patterns;
    std::vector<Entry> entries;
    int top = 0;
    int selected = -1;
    std::u16string chosen;
};

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// Gives folder paths the one form the rest relies on: Load recognises the root by comparing with
// "\", and ParentOf expects no trailing separator. For example "/docs//old/" becomes "\docs\old",
// and "//" becomes "\".
std::u16string Normalised(std::u16string path) {
    std::replace(path.begin(), path.end(), u'/', u'\\');
    // Collapse doubled separators and drop a trailing one (but keep the root).
    std::u16string out;
    for (char16_t c : path)
        if (!(c == u'\\' && !out.empty() && out.back() == u'\\'))
            out.push_back(c);
    if (out.size() > 1 && out.back() == u'\\')
        out.pop_back();
    return out;
}

// The root already ends in a separator, so "\" and "a" give "\a", while "\docs" and "a" give
// "\docs\a".
std::u16string Join(const std::u16string& folder, const std::u16string& name) {
    if (folder.empty())
        return name;
    return folder.back() == u'\\' ? folder + name : folder + u"\\" + name;
}

// Expects a normalised path: "\docs\old" gives "\docs". For "\docs" the only separator is at 0,
// and cutting there would leave an empty string, so the root is returned instead.
std::u16string ParentOf(const std::u16string& folder) {
    size_t cut = folder.find_last_of(u'\\');
    if (cut == std::u16string::npos || cut == 0)
        return u"\\";
    return folder.substr(0, cut);
}

bool IsFolder(const std::u16string& path) {
    DWORD a = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path
    // would pass as a folder without the first test.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string CurrentFolder() {
    // The error_code overload reports a failure without throwing; the dialog then starts from the
    // root.
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error)
        return u"\\";
    return Normalised(DevicePathFromHost(cwd.string()));
}

// A path with a leading separator counts from the device root; others count from the process's
// current directory, not from the folder shown in the dialog.
std::u16string Absolute(const std::u16string& path) {
    if (!path.empty() && IsSeparator(path[0]))
        return Normalised(path);
    return Normalised(Join(CurrentFolder(), path));
}

// The patterns of the chosen filter: pairs of strings ended by an empty one; index 0 and 1
// both mean the first pair. A pattern may list several, separated by ';'.
std::vector<std::u16string> FilterPatterns(const WCHAR* filter, DWORD index) {
    std::vector<std::u16string> patterns;
    if (!filter)
        return {u"*"};
    DWORD wanted = index == 0 ? 1 : index;
    const WCHAR* p = filter;
    // Walks the list two strings at a time; the + 1 steps over each terminator. With
    // "Text\0*.txt;*.log\0All\0*\0\0", index 2 skips the first pair and yields "*", and index 1
    // yields "*.txt" and "*.log".
    for (DWORD pair = 1; *p; ++pair) {
        std::u16string description = p;
        p += description.size() + 1;
        if (!*p)
            break;  // a description without a pattern ends the list
        std::u16string pattern = p;
        p += pattern.size() + 1;
        // The first pair is stored even when another one is wanted, so an index past the end falls
        // back to it. Reaching the wanted pair clears that fallback.
        if (pair == wanted || (pair == 1 && patterns.empty())) {
            patterns.clear();
            size_t start = 0;
            // Empty parts are skipped, so "*.txt;;*.log" gives two patterns. After the last part
            // `start` becomes size + 1, which ends the loop.
            while (start <= pattern.size()) {
                size_t end = pattern.find(u';', start);
                if (end == std::u16string::npos)
                    end = pattern.size();
                if (end > start)
                    patterns.push_back(pattern.substr(start, end - start));
                start = end + 1;
            }
            if (pair == wanted)
                break;
        }
    }
    // Covers an empty filter list and a pair made only of semicolons; without a pattern Load would
    // show no files at all.
    if (patterns.empty())
        patterns.push_back(u"*");
    return patterns;
}

// Folds only a to z; other characters compare by their code unit.
char16_t Upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

bool NameLess(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Upper(x) < Upper(y); });
}

// Appends to `out` without clearing it, so Load can gather several patterns in one vector. When
// the search finds nothing, `out` stays as it was.
void ListMatches(const std::u16string& folder, const std::u16string& pattern, bool folders,
                 std::vector<Entry>& out) {
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(Join(folder, pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder == folders)
            out.push_back(Entry{data.cFileName, isFolder, false});
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// Rebuilds the rows for s.folder in the order "..", sub-folders, files. Folders are searched with
// "*" whatever the filter is, so a filter such as "*.txt" never hides the way to another folder.
// Scroll position and selection are reset because they index the old rows.
void Load(SaveState& s) {
    s.entries.clear();
    s.top = 0;
    s.selected = -1;
    if (s.folder != u"\\")
        s.entries.push_back(Entry{u"..", true, true});
    ListMatches(s.folder, u"*", true, s.entries);
    std::vector<Entry> files;
    for (const std::u16string& pattern : s.patterns)
        ListMatches(s.folder, pattern, false, files);
    // A file that matches two patterns, such as a.txt with "*.txt;a*", is found twice. std::unique
    // drops only neighbouring equals, so the sort has to come first.
    std::sort(files.begin(), files.end(),
              [](const Entry& a, const Entry& b) { return NameLess(a.name, b.name); });
    files.erase(std::unique(files.begin(), files.end(),
                            [](const Entry& a, const Entry& b) { return a.name == b.name; }),
                files.end());
    s.entries.insert(s.entries.end(), files.begin(), files.end());
}

// Null until WM_INITDIALOG has stored the pointer; messages can arrive before that, so both window
// procedures check the result.
SaveState* StateOfDialog(HWND dialog) {
    return reinterpret_cast<SaveState*>(GetWindowLongPtrW(dialog, DWL_USER));
}

// Must stay equal to the row height PaintList computes, since taps are turned into rows by
// dividing by this value.
int RowHeight(HWND window) {
    WindowDc dc(window);
    return FontHeight(dc.get()) + 2;
}

// Counts whole rows only: a client 202 pixels high with 14-pixel rows holds 14. The minimum of 1
// keeps page scrolling moving even in a tiny list.
int Rows(HWND list) {
    RECT r{};
    GetClientRect(list, &r);
    return std::max(1, static_cast<int>(r.bottom) / RowHeight(list));
}

void Refresh(HWND dialog, SaveState& s) {
    SetDlgItemTextW(dialog, kPathId, s.folder.c_str());
    HWND list = GetDlgItem(dialog, kListId);
    // Callers may have moved s.top without a range check; the value UpdateListScroll returns
    // replaces it.
    s.top = UpdateListScroll(list, s.top, static_cast<int>(s.entries.size()), Rows(list));
}

// Load must run before Refresh, which needs the new entry count for the scroll bar. The name field
// is left alone, so a name already typed survives a change of folder.
void Open(HWND dialog, SaveState& s, const std::u16string& folder) {
    s.folder = folder;
    Load(s);
    Refresh(dialog, s);
}

void Tapped(HWND dialog, SaveState& s, int row) {
    if (row < 0 || row >= static_cast<int>(s.entries.size()))
        return;
    // A copy, because Open leads to Load, which clears the vector a reference would point into.
    Entry e = s.entries[static_cast<size_t>(row)];
    if (e.up) {
        Open(dialog, s, ParentOf(s.folder));
    } else if (e.folder) {
        Open(dialog, s, Join(s.folder, e.name));
    } else {
        // Only the bare name goes into the field; Accept joins it to s.folder again.
        s.selected = row;
        SetDlgItemTextW(dialog, kNameId, e.name.c_str());
        InvalidateRect(GetDlgItem(dialog, kListId), nullptr, FALSE);
    }
}

void PaintList(HWND list, const SaveState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(list, &client);
    FillColor(dc, client, GetSysColor(COLOR_WINDOW));
    int height = FontHeight(dc) + 2;
    // One row more than fits whole, so that a partly visible last row is painted too.
    int rows = static_cast<int>(client.bottom) / std::max(1, height) + 1;
    int right = static_cast<int>(client.right);
    if (static_cast<int>(s.entries.size()) * height > client.bottom)
        right -= kBarWidth;
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < rows; ++i) {
        int index = s.top + i;
        if (index >= static_cast<int>(s.entries.size()))
            break;
        const Entry& e = s.entries[static_cast<size_t>(index)];
        RECT row{0, i * height, right, (i + 1) * height};
        bool selected = index == s.selected;
        if (selected)
            FillColor(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        std::u16string text = e.folder ? u"[" + e.name + u"]" : e.name;
        // Keeps a long name inside its row; the max stops the rectangle from turning inside out in
        // a very narrow list.
        RECT clip{2, row.top, std::max(2, right - 1), row.bottom};
        ExtTextOutW(dc, 2, row.top + 1, ETO_CLIPPED, &clip, text.data(),
                    static_cast<UINT>(text.size()), nullptr);
    }
    EndPaint(list, &ps);
}

LRESULT FileListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND dialog = GetParent(list);
    SaveState* s = dialog ? StateOfDialog(dialog) : nullptr;
    if (!s)
        return DefWindowProcW(list, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            PaintList(list, *s);
            return 0;
        case WM_ERASEBKGND:
            // PaintList fills the whole client area itself, so erasing first would only add
            // flicker.
            return 1;
        case WM_LBUTTONUP: {
            // The cast through short keeps the sign: 0xFFFE is 2 pixels above the list, not 65534
            // below its top.
            int y = static_cast<short>(HIWORD(lParam));
            RECT r{};
            GetClientRect(list, &r);
            // The test for negative y matters because division rounds toward zero: -2 / 14 is 0
            // and would count as a tap on the first row.
            if (y >= 0 && y < r.bottom)
                Tapped(dialog, *s, s->top + y / RowHeight(list));
            return 0;
        }
        case WM_VSCROLL: {
            int rows = Rows(list);
            switch (LOWORD(wParam)) {
                case SB_LINEUP:
                    --s->top;
                    break;
                case SB_LINEDOWN:
                    ++s->top;
                    break;
                case SB_PAGEUP:
                    s->top -= rows;
                    break;
                case SB_PAGEDOWN:
                    s->top += rows;
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: {
                    // The position comes from GetScrollInfo because the one packed in wParam has
                    // only 16 bits.
                    SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
                    GetScrollInfo(list, SB_VERT, &si);
                    s->top = si.nTrackPos;
                    break;
                }
                default:
                    return 0;
            }
            Refresh(dialog, *s);
            return 0;
        }
        default:
            return DefWindowProcW(list, message, wParam, lParam);
    }
}

// Looks only behind the last separator, so "\v1.2\note" has no extension. Any dot in the name
// counts, so "note." and ".note" get no default extension.
bool HasExtension(const std::u16string& path) {
    size_t base = path.find_last_of(u"\\/");
    base = base == std::u16string::npos ? 0 : base + 1;
    return path.find(u'.', base) != std::u16string::npos;
}

// OK: true when the dialog may end with `s.chosen` set.
bool Accept(HWND dialog, SaveState& s) {
    WCHAR buffer[MAX_PATH * 2];
    GetDlgItemTextW(dialog, kNameId, buffer, MAX_PATH * 2);
    std::u16string name = buffer;
    if (name.empty())
        return false;
    // A typed name may carry folders: in "\docs", "old/a.txt" becomes "\docs\old\a.txt", while
    // "/a.txt" ignores the shown folder and becomes "\a.txt".
    std::u16string path =
        Normalised(!name.empty() && IsSeparator(name[0]) ? name : Join(s.folder, name));
    // This comes before the default extension is added; otherwise typing "old" to open that folder
    // would turn into "old.txt".
    if (IsFolder(path)) {
        Open(dialog, s, path);
        SetDlgItemTextW(dialog, kNameId, u"");
        return false;
    }
    const WCHAR* ext = s.info->lpstrDefExt;
    if (ext && *ext && !HasExtension(path)) {
        // Both "txt" and ".txt" add ".txt"; a lone "." adds nothing.
        if (*ext == u'.')
            ++ext;
        if (*ext)
            path += u"." + std::u16string(ext);
    }
    if (s.info->Flags & OFN_PATHMUSTEXIST) {
        // Only the parent folder is checked, since the file itself may be new. On failure the
        // dialog stays open with the name still in its field.
        if (!IsFolder(ParentOf(path))) {
            MessageBoxW(dialog, u"路径不存在。", u"保存", MB_OK);
            return false;
        }
    }
    s.chosen = path;
    return true;
}

INT_PTR SaveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* s = reinterpret_cast<SaveState*>(lParam);
            // Has to precede Refresh, whose updates can send messages to the list, and
            // FileListProc finds its state through this pointer.
            SetWindowLongPtrW(dialog, DWL_USER, lParam);
            Load(*s);
            Refresh(dialog, *s);
            SetDlgItemTextW(dialog, kNameId, s->name.c_str());
            SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN};
            SHInitDialog(&info);
            return TRUE;
        }
        case WM_COMMAND: {
            SaveState* s = StateOfDialog(dialog);
            if (!s)
                return FALSE;
            if (LOWORD(wParam) == IDOK) {
                if (Accept(dialog, *s))
                    EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

// Where the dialog starts: the folder named by the file text (its folder part, or the whole
// text when that is a folder), else the initial folder or the current directory.
void StartingPoint(const OPENFILENAMEW& info, SaveState& s) {
    std::u16string text;
    // Stops at nMaxFile as well as at the terminator, so a buffer without a terminator isn't read
    // past its end.
    if (info.lpstrFile)
        for (DWORD i = 0; i < info.nMaxFile && info.lpstrFile[i]; ++i)
            text.push_back(info.lpstrFile[i]);
    std::u16string fallback = CurrentFolder();
    if (info.lpstrInitialDir && IsFolder(Absolute(info.lpstrInitialDir)))
        fallback = Absolute(info.lpstrInitialDir);
    s.folder = fallback;
    // The whole text stays in the name field unless a folder part can be split off below. With
    // "\gone\a.txt" and no such folder, the dialog opens at the fallback and still shows the full
    // text.
    s.name = text;
    if (text.empty())
        return;
    if (IsFolder(Absolute(text))) {
        s.folder = Absolute(text);
        s.name.clear();
        return;
    }
    size_t cut = text.find_last_of(u"\\/");
    if (cut == std::u16string::npos)
        return;
    // For "\a.txt" the cut is at 0; the part before it is empty, and Absolute would turn that into
    // the current directory instead of the root.
    std::u16string folder = cut == 0 ? u"\\" : Absolute(text.substr(0, cut));
    if (IsFolder(folder)) {
        s.folder = folder;
        s.name = text.substr(cut + 1);
    }
}

}  // namespace

void RegisterFileListClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FileListProc;
    wc.lpszClassName = kFileListClass;
    RegisterClassW(&wc);
}

}  // namespace qv::controls

using namespace qv::controls;

BOOL GetSaveFileNameW(LPOPENFILENAMEW info) {
    t_lastError = 0;
    if (!info || !info->lpstrFile || info->nMaxFile == 0) {
        t_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    // Must outlive RunModalDialog, which hands its address to the dialog procedure.
    SaveState s;
    s.info = info;
    s.patterns = FilterPatterns(info->lpstrFilter, info->nFilterIndex);
    StartingPoint(*info, s);

    DialogLayout layout;
    layout.style = WS_POPUP | WS_CAPTION;
    layout.caption = info->lpstrTitle ? info->lpstrTitle : u"保存";
    layout.rect = RECT{0, qv::kTaskbarHeight, qv::kScreenWidth, qv::kScreenHeight};
    auto item = [&](const WCHAR* cls, const WCHAR* text, DWORD style, RECT r, int id) {
        DialogItem i;
        i.className = cls;
        i.text = text;
        i.style = WS_VISIBLE | style;
        i.rect = r;
        i.id = id;
        layout.items.push_back(i);
    };
    item(kStaticClass, u"", SS_LEFT, RECT{4, 4, 236, 20}, kPathId);
    item(kFileListClass, u"", WS_BORDER, RECT{4, 22, 236, 226}, kListId);
    item(kStaticClass, u"名称", SS_LEFT, RECT{4, 236, 34, 252}, -1);
    item(kEditClass, u"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, RECT{36, 232, 236, 252},
         kNameId);
    item(kButtonClass, u"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{50, 262, 110, 284}, IDOK);
    item(kButtonClass, u"Cancel", WS_TABSTOP | BS_PUSHBUTTON, RECT{130, 262, 190, 284}, IDCANCEL);

    INT_PTR result = RunModalDialog(info->hInstance, layout, info->hwndOwner, SaveDialogProc,
                                    reinterpret_cast<LPARAM>(&s));
    // Cancelling leaves the error at 0 and the caller's buffers untouched.
    if (result != IDOK)
        return FALSE;
    const std::u16string& path = s.chosen;
    // The + 1 is the terminator: a path of 11 characters needs nMaxFile of at least 12. The second
    // limit exists because the offsets below are stored as WORDs.
    if (path.size() + 1 > info->nMaxFile || path.size() > 0xFFFF) {
        t_lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::copy(path.begin(), path.end(), info->lpstrFile);
    info->lpstrFile[path.size()] = 0;
    // For "\docs\a.txt" the name starts at 6 and the dot is at 7, so nFileOffset is 6 and
    // nFileExtension is 8. A dot before `base` belongs to a folder and gives an extension offset
    // of 0.
    size_t base = path.find_last_of(u'\\');
    base = base == std::u16string::npos ? 0 : base + 1;
    size_t dot = path.find_last_of(u'.');
    info->nFileOffset = static_cast<WORD>(base);
    info->nFileExtension =
        static_cast<WORD>(dot != std::u16string::npos && dot >= base ? dot + 1 : 0);
    if (info->lpstrFileTitle && info->nMaxFileTitle > 0) {
        std::u16string title = path.substr(base);
        // Unlike the path, a title that is too long is cut, not refused: "a.txt" with
        // nMaxFileTitle 5 becomes "a.tx".
        size_t n = std::min<size_t>(title.size(), info->nMaxFileTitle - 1);
        std::copy_n(title.begin(), n, info->lpstrFileTitle);
        info->lpstrFileTitle[n] = 0;
    }
    return TRUE;
}

DWORD CommDlgExtendedError() {
    return t_lastError;
}
