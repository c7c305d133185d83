/*
 * Sets up a program under test and observes it from outside. Dictionaries and the settings file
 * are written to disk under the program's folder, commands and searches go in as window messages
 * and taps, and results are read back from the controls, the menu and the text view. The look-up
 * tests add their dictionary before they start the program. The helpers that act on the window
 * return whether their last step succeeded, so a test can assert on them before it reads any
 * state.
 */
#include "program_fixture.h"

#include <filesystem>

#include "app/resource_ids.h"
#include "app/views.h"
#include "builder/build_entry.h"
#include "builder/build_writer.h"
#include "config/ini_file.h"
#include "kernel/path.h"
#include "results/result_list.h"
#include "test_files.h"
#include "textview/disp_text.h"

namespace qvprogram {

std::string Utf8(const std::u16string& text) {
    return qvtest::Utf8FromUtf16(text);
}

std::u16string Utf16(const std::string& utf8) {
    return qvtest::Utf16FromUtf8(utf8);
}

// The last part of the folder names the dictionary's files: "dicts/words" gives the stem "words".
// An unselected dictionary is written as usual first, then its finished descriptor is edited.
void AddDictionary(Program& program, const std::string& folder, const std::vector<Entry>& entries,
                   const std::u16string& name, bool tree, bool selected) {
    std::string out = program.Path(folder);
    std::string stem = std::filesystem::path(folder).filename().string();
    DictWriter writer(out, stem, tree);
    for (const Entry& e : entries) {
        SourceEntry entry;
        entry.title = Utf16(e.title);
        for (char16_t c : Utf16(e.text)) {
            // The text "a\nb" is stored as "a\r\nb".
            if (c == u'\n')
                entry.text += u"\r\n";
            else
                entry.text += c;
        }
        // As a plain list is grouped: by the title's first character, in order of appearance.
        if (tree && !entry.title.empty()) {
            // A character outside the BMP takes two UTF-16 units, so its group needs both; one
            // unit would be half a pair. "中国" goes into the group "中".
            size_t units = (entry.title[0] >= 0xD800 && entry.title[0] < 0xDC00) ? 2 : 1;
            entry.groups.push_back({entry.title.substr(0, units), u""});
        }
        writer.Add(entry);
    }
    std::string descriptor = writer.Finish(name);
    if (!selected) {
        std::string text = qvtest::ReadFile(descriptor);
        size_t at = text.find("SELECTED=1");
        if (at != std::string::npos)
            text.replace(at, 10, "SELECTED=0");
        qvtest::WriteFile(descriptor, text);
    }
}

void WriteSettings(Program& program, const std::string& utf8) {
    qvtest::WriteFile(program.Path("Tobrim.ini"), qvtest::GbkFromUtf8(utf8));
}

std::string ReadSettings(const Program& program) {
    std::string path = program.Path("Tobrim.ini");
    if (!std::filesystem::exists(path))
        return {};
    std::string gbk = qvtest::ReadFile(path);
    // MultiByteToWideChar fails on a zero length, so an empty file ends here and reads the same as
    // a missing one.
    if (gbk.empty())
        return {};
    // The first call only counts the units, the second fills the string. The explicit length keeps
    // a terminator out of the count.
    int units =
        MultiByteToWideChar(CP_GBK, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_GBK, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), units);
    return Utf8(wide);
}

std::string SettingValue(const Program& program, const std::string& section,
                         const std::string& key) {
    if (!std::filesystem::exists(program.Path("Tobrim.ini")))
        return "<missing>";
    CIniFile ini;
    ini.SetFileName(qv::DevicePathFromHost(program.Path("Tobrim.ini")));
    std::u16string value = ini.GetString(section, key, u"<missing>");
    return Utf8(value);
}

// Posted, not sent: a command that opens a dialog would hold a sent message until the dialog
// closed.
bool PostCommand(Program& program, UINT command) {
    return PostMessageW(App().hwndMain, WM_COMMAND, MAKEWPARAM(command, 0), 0) &&
           program.WaitIdle();
}

bool Search(Program& program, const std::u16string& text) {
    program.Send(App().hwndSearchBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return program.Tap(kSearchButtonX, kSearchBarY);
}

// Asks the main window for each cell with the notification a list view sends for its text, then
// joins both columns, as in "中国|词".
std::vector<std::string> ResultRows(const Program& program) {
    std::vector<std::string> rows;
    AppState& app = App();
    if (!app.resultList)
        return rows;
    int count = static_cast<int>(program.Send(app.hwndResultList, LVM_GETITEMCOUNT));
    for (int i = 0; i < count; ++i) {
        std::string row;
        for (int sub = 0; sub < 2; ++sub) {
            WCHAR buffer[LV_DISPINFO_TEXT_MAX] = {};
            NMLVDISPINFOW info{};
            info.hdr.hwndFrom = app.hwndResultList;
            info.hdr.idFrom = IDC_RESULT_LIST;
            info.hdr.code = LVN_GETDISPINFOW;
            info.item.mask = LVIF_TEXT;
            info.item.iItem = i;
            info.item.iSubItem = sub;
            info.item.pszText = buffer;
            info.item.cchTextMax = LV_DISPINFO_TEXT_MAX;
            program.Send(app.hwndMain, WM_NOTIFY, IDC_RESULT_LIST, reinterpret_cast<LPARAM>(&info));
            // The handler may point pszText at its own storage instead of filling the buffer, so
            // the text is read through the pointer.
            row += (sub ? "|" : "") + Utf8(info.item.pszText);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::u16string> HistoryItems(const Program& program) {
    std::vector<std::u16string> items;
    HWND box = App().hwndSearchBox;
    int count = static_cast<int>(program.Send(box, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        int length = static_cast<int>(program.Send(box, CB_GETLBTEXTLEN, i));
        // One unit more than the length, for the terminator CB_GETLBTEXT writes; the resize drops
        // it again. CB_ERR is -1 and counts as length 0.
        std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
        program.Send(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max(length, 0)));
        items.push_back(text);
    }
    return items;
}

const ShownEntry& Shown() {
    // Static, so the returned reference outlives the call when there is no text view.
    static ShownEntry none;
    CDispText* text = DispText(App().hwndText);
    if (!text) {
        none = ShownEntry{};
        return none;
    }
    return text->Shown();
}

bool ButtonChecked(const Program& program, UINT command) {
    LRESULT state = program.Send(App().hwndMenuBar, TB_GETSTATE, command);
    // TB_GETSTATE gives -1 for a command the bar lacks; with all its bits set, that would pass for
    // checked.
    return state != -1 && (state & TBSTATE_CHECKED);
}

bool OptionChecked(const Program&, UINT command) {
    return (GetMenuState(OptionsMenu(), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

}  // namespace qvprogram
