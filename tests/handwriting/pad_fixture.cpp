/*
 * Drives the handwriting pad with simulated stylus input and reads back its state and pixels.
 * Medians loaded from JSON are mapped to screen pixels and sent stroke by stroke, through the same
 * input path as any other stylus stroke. The pad has to be on show before writing, since nothing
 * here opens it.
 */
#include "pad_fixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "app/app_state.h"

namespace padtest {

CPadState* Pad() {
    HWND pad = App().hwndPad;
    return pad ? PadState(pad) : nullptr;
}

bool WriteStroke(Program& program, const std::vector<POINT>& points) {
    if (points.empty())
        return false;
    // The last point of a longer stroke is sent twice, as a move and then as the lift. A single
    // point gives just down and up.
    bool ok = program.StylusDown(points.front().x, points.front().y);
    for (size_t i = 1; ok && i < points.size(); ++i)
        ok = program.StylusMove(points[i].x, points[i].y);
    return ok && program.StylusUp(points.back().x, points.back().y);
}

std::vector<std::vector<POINT>> Medians(const std::string& folder,
                                        const std::u16string& character) {
    std::vector<std::vector<POINT>> medians;
    std::ifstream in(std::filesystem::path(folder) / (qvprogram::Utf8(character) + ".json"));
    if (!in)
        return medians;
    // With exceptions turned off, bad JSON yields a discarded value, tested below, instead of a
    // throw.
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.contains("medians"))
        return medians;
    for (const auto& stroke : data["medians"]) {
        std::vector<POINT> points;
        for (const auto& p : stroke)
            points.push_back(POINT{p.at(0).get<int>(), p.at(1).get<int>()});
        medians.push_back(points);
    }
    return medians;
}

// Flips y and scales 1024 units to 200 pixels, multiplying first to keep precision. The median
// (512, 388) lands on (104, 150), the middle of the square.
POINT ScreenPoint(POINT median) {
    return POINT{kSquareLeft + static_cast<int>(median.x * kSide / 1024),
                 kSquareTop + static_cast<int>((900 - median.y) * kSide / 1024)};
}

bool WriteCharacter(Program& program, const std::vector<std::vector<POINT>>& medians) {
    for (const auto& stroke : medians) {
        std::vector<POINT> points;
        for (POINT p : stroke)
            points.push_back(ScreenPoint(p));
        if (!WriteStroke(program, points))
            return false;
    }
    return true;
}

std::string DataFolder(std::string& why) {
    const std::string folder = QV_HANDWRITING_DATA_DIR;
    if (std::filesystem::exists(std::filesystem::path(folder) / ".complete"))
        return folder;
    // The reason lies beside the folder, not in it, so it can be read even when the folder was
    // never made.
    std::ifstream reason(folder + ".why");
    std::getline(reason, why);
    if (why.empty())
        why = "the set-up has not fetched hanzi-writer-data (scripts/fetch-handwriting-data.sh)";
    return {};
}

// The right and bottom edges are excluded, and the rectangle must lie within the screen, as pixels
// are indexed unchecked. Channels are averaged, so pure red (255 / 3 = 85) counts as ink.
bool HasInk(const Program& program, const RECT& r) {
    qv::Surface screen = program.Screen();
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            uint32_t p = screen.pixels[static_cast<size_t>(y) * screen.width + x];
            int grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
            if (grey < 128)
                return true;
        }
    }
    return false;
}

}  // namespace padtest
