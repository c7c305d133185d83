// The program with its handwriting pad, through the test kit: writing strokes with the stylus
// in screen pixels, characters from their stroke medians, and reading the pad's state.
#pragma once

#include <platform.h>

#include <string>
#include <vector>

#include "handwriting/ink.h"
#include "pad/pad_state.h"
#include "program_fixture.h"

namespace padtest {

using qv::testkit::Program;

// The writing square on the screen: the pad lies over the view area (top 46).
constexpr int kSquareLeft = 4;
constexpr int kSquareTop = 46 + 4;
constexpr int kSide = 200;
constexpr int kCellTop = 46 + 210;
constexpr int kBackX = 223, kBackY = 46 + 16;    // 退格
constexpr int kClearX = 223, kClearY = 46 + 44;  // 清除

// The candidate cell `index`'s centre on the screen.
inline POINT CellCentre(int index) {
    return POINT{index * 24 + 12, kCellTop + 18};
}

// The pad's state; none before the pad is made.
CPadState* Pad();

// Writes one stroke through the given screen points: down at the first, a move to each next,
// up at the last.
bool WriteStroke(Program& program, const std::vector<POINT>& points);

// The stroke medians of a character from the hanzi-writer-data JSON file in `folder`, in the
// data's 1024 box (y up, top at 900). Empty when the file cannot be read.
std::vector<std::vector<POINT>> Medians(const std::string& folder, const std::u16string& character);
// A median point on the screen: x = left + x * side / 1024, y = top + (900 - y) * side / 1024.
POINT ScreenPoint(POINT median);
// Writes a character's medians stroke by stroke.
bool WriteCharacter(Program& program, const std::vector<std::vector<POINT>>& medians);

// The folder of the test data, or empty with `why` set when the set-up could not fetch it
// (a test then skips, or fails under CI=true).
std::string DataFolder(std::string& why);

// Whether any pixel in the screen rectangle is darker than mid-grey.
bool HasInk(const Program& program, const RECT& screenRect);

}  // namespace padtest
