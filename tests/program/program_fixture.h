// Runs the program (its WinMain) through the test kit, with dictionaries and settings written
// into its folder first, and helpers to act on it and read its state.
//
// AppState may be read from the test after any input call or WaitIdle: the program is then
// waiting inside the layer, which orders its writes before the test's reads.
#pragma once

#include <platform.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "testkit/testkit.h"
#include "textview/shown_entry.h"

namespace qvprogram {

using qv::testkit::Program;

// Screen geometry of the main window: the search bar at y 26..45, the views from y 46 to the
// menu bar at 294.
constexpr int kSearchBoxX = 90;
constexpr int kSearchBarY = 36;
constexpr int kSearchButtonX = 225;
constexpr int kViewTop = 46;
constexpr int kViewBottom = 294;

struct Entry {
    std::string title;  // UTF-8
    std::string text;   // UTF-8; "\n" is a line break (CR LF in the dictionary)
};

// Builds a dictionary of `entries` (in this order) with the display name `name` into `folder`
// below the program's directory, as `quelvar-dict build --list` would: flat, or with `tree`
// grouped by the titles' first characters. `selected` false writes SELECTED=0.
void AddDictionary(Program& program, const std::string& folder, const std::vector<Entry>& entries,
                   const std::u16string& name, bool tree = false, bool selected = true);

// Writes Tobrim.ini (UTF-8 text, stored as GBK) before the program starts.
void WriteSettings(Program& program, const std::string& utf8);
// Tobrim.ini as UTF-8 (empty when missing).
std::string ReadSettings(const Program& program);
// A key's value in a section of Tobrim.ini as UTF-8, or "<missing>".
std::string SettingValue(const Program& program, const std::string& section,
                         const std::string& key);

// Posts a command to the main window, as a menu item or button would, and waits until idle.
bool PostCommand(Program& program, UINT command);
// Replaces the search box's text (WM_SETTEXT) and presses the search button; waits until idle.
bool Search(Program& program, const std::u16string& text);

// The rows of the result list as the list view asks for them: "title|dictionary".
std::vector<std::string> ResultRows(const Program& program);
// The search box's drop-down items, top first.
std::vector<std::u16string> HistoryItems(const Program& program);
// Whether a menu bar button shows TBSTATE_CHECKED.
bool ButtonChecked(const Program& program, UINT command);
// Whether an item of the Options menu is checked.
bool OptionChecked(const Program& program, UINT command);

// The entry on show as the text display recorded it (an empty record while the display has no
// state).
const ShownEntry& Shown();

std::string Utf8(const std::u16string& text);
std::u16string Utf16(const std::string& utf8);

}  // namespace qvprogram
