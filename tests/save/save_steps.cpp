/*
 * Drives the running program through its windows for the save tests and builds the bytes a saved
 * entry is compared with. StartProgram comes first, since the other steps act on the live program;
 * OpenEntry then puts an entry on show for SaveAs to save. The void steps use ASSERT macros, which
 * leave only the function they stand in, so a caller runs on after a failed step unless it checks
 * for that itself.
 */
#include "save_steps.h"

#include "app/app_state.h"
#include "app/resource_ids.h"
#include "kernel/path.h"
#include "test_files.h"

namespace savetest {

using namespace qvprogram;

const char kDictName[] = "词典D";

namespace {

const std::vector<Entry> kEntries = {
    {"天", "第一行\n第二行"},
    {"地", "大地"},
    {"空", ""},
};

RECT ScreenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

}  // namespace

std::string ExpectedBlock(const std::string& title, const std::string& text,
                          const std::string& dictName) {
    // Arguments come in as UTF-8 but the result is GBK, so the bracket bytes are written raw and
    // only the arguments are converted.
    const std::string separator = std::string(37, '-') + "\r\n";
    return "\xA1\xBE" + qvtest::GbkFromUtf8(title) + "\xA1\xBF\r\n" + separator +
           qvtest::GbkFromUtf8(text) + "\r\n" + separator + "\xA1\xBE" +
           qvtest::GbkFromUtf8(dictName) + "\xA1\xBF\r\n";
}

std::string StoredText(const std::string& title) {
    for (const Entry& e : kEntries) {
        if (e.title != title)
            continue;
        std::string text;
        // Each LF gains a CR, so "a\nb" gives "a\r\nb"; an entry already holding CR LF would get a
        // second CR.
        for (char c : e.text)
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return text;
    }
    // An empty result is also the right answer for the entry without text, so an unknown title has
    // to be reported as a failure.
    ADD_FAILURE() << "no entry " << title;
    return {};
}

void SaveSteps::StartProgram(const std::string& settings) {
    AddDictionary(program, "dicts/d", kEntries, Utf16(kDictName));
    if (!settings.empty())
        WriteSettings(program, settings);
    ASSERT_TRUE(program.Start(WinMain));
}

void SaveSteps::OpenEntry(const std::string& title) {
    ASSERT_TRUE(Search(program, Utf16(title)));
    AppState& app = App();
    ASSERT_NE(app.hwndResultList, nullptr);
    RECT row{};
    // LVM_GETITEMRECT reads its rectangle code from row.left; the zeroed RECT asks for the bounds
    // of the whole row.
    ASSERT_TRUE(
        program.Send(app.hwndResultList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
    POINT at{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    ClientToScreen(app.hwndResultList, &at);
    ASSERT_TRUE(program.Tap(at.x, at.y));
    ASSERT_EQ(Utf8(Shown().shownTitle), title);
}

HWND SaveSteps::OpenSaveDialog() {
    if (!PostCommand(program, IDM_SAVE))
        return nullptr;
    HWND dialog = program.Active();
    // A main window still active, or a dialog without the file name box, such as a message box,
    // counts as no save dialog.
    if (!dialog || dialog == App().hwndMain || !GetDlgItem(dialog, IDC_SAVE_FILENAME))
        return nullptr;
    return dialog;
}

void SaveSteps::SaveAs(const std::u16string& name, bool append) {
    HWND dialog = OpenSaveDialog();
    ASSERT_NE(dialog, nullptr);
    SetName(dialog, name);
    TapItem(dialog, append ? IDC_SAVE_APPEND : IDC_SAVE_OVERWRITE);
    TapItem(dialog, IDOK);
}

void SaveSteps::SetName(HWND dialog, const std::u16string& name) {
    program.Send(GetDlgItem(dialog, IDC_SAVE_FILENAME), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(name.c_str()));
}

std::u16string SaveSteps::Name(HWND dialog) {
    return program.Text(GetDlgItem(dialog, IDC_SAVE_FILENAME));
}

bool SaveSteps::Checked(HWND dialog, int id) {
    return program.Send(GetDlgItem(dialog, id), BM_GETCHECK) == BST_CHECKED;
}

void SaveSteps::TapItem(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    ASSERT_NE(item, nullptr) << id;
    RECT r = ScreenRect(item);
    ASSERT_TRUE(program.Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2)) << id;
}

std::u16string SaveSteps::DevicePath(const std::string& name) const {
    return qv::DevicePathFromHost(program.Path(name));
}

std::u16string MessageText(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == IDOK)
            continue;
        int length = GetWindowTextLengthW(child);
        // One unit more than the length, for the terminator GetWindowTextW writes: 5 characters
        // need 6, and the resize drops the sixth.
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        GetWindowTextW(child, text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        if (!text.empty())
            return text;
    }
    return {};
}

}  // namespace savetest
