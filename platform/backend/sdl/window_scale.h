// The whole-number scale at which the SDL backend shows the device's screen on the desktop,
// and the small file in which the device layer keeps the user's last choice. Pure functions
// and plain files, no SDL: the backend asks SDL for the display's height and passes it in.
//
// The scale is the first of: QV_SCALE (1 to 8); the user's last choice, saved when Ctrl+plus
// or Ctrl+minus changed it; the largest scale that keeps the window within 60% of the
// display's height, at least 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

constexpr int kMinScale = 1;
constexpr int kMaxScale = 8;

// A scale written as a whole number from 1 to 8 (spaces and a line break around it allowed);
// nothing for anything else.
std::optional<int> ParseScale(std::string_view text);

// The largest scale whose window (320 device rows times the scale) stays within 60% of a
// display `displayHeight` pixels high; at least 1, at most 8. A height of 0 or less (unknown)
// gives 2.
int ScaleForDisplay(int displayHeight);

// The scale to start with. `variable` is QV_SCALE's value (NULL when unset): one that is set
// but no scale is reported on stderr and passed over. `saved` is the user's last choice.
int ChooseScale(const char* variable, std::optional<int> saved, int displayHeight);

// The scale after one step of Ctrl+plus (+1) or Ctrl+minus (-1): it stays from 1 to 8 and,
// growing, stops at the largest scale whose window still fits the display's height whole (a
// window never grows past the screen; at 1 it may already be taller).
int SteppedScale(int current, int step, int displayHeight);

// The file of the user's choice: $XDG_CONFIG_HOME/quelvar/window-scale, or
// $HOME/.config/quelvar/window-scale; empty when neither names an absolute folder.
std::string ScaleFilePath();

// The scale saved in `path`; nothing when the file is missing, unreadable or holds no scale.
std::optional<int> ReadSavedScale(const std::string& path);

// Writes `scale` to `path`, making its folders (mode 0700) as needed; the file is replaced
// whole (written beside it, then renamed), so a reader never sees half a file. False, with
// nothing changed, when it cannot.
bool SaveScale(const std::string& path, int scale);

}  // namespace qv
