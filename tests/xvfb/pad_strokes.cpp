// Prints a character's strokes, from its hanzi-writer-data stroke medians, as window pixels of
// the program's handwriting pad at a window scale: one stroke a line, points "x,y" between
// spaces, with points added along each median's segments every few pixels as a hand would
// move. For the real-window pad test, which drags them with xdotool.
//   pad_strokes <data folder> <character> <scale>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pad_strokes FOLDER CHARACTER SCALE\n");
        return 2;
    }
    std::ifstream in(std::string(argv[1]) + "/" + argv[2] + ".json");
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (!in || data.is_discarded() || !data.contains("medians")) {
        std::fprintf(stderr, "pad_strokes: no stroke medians for %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    const int scale = std::atoi(argv[3]);
    // The writing square: 200 device pixels at (4, 50) of the screen (the pad's (4, 4)).
    auto window = [scale](double x, double y, int& wx, int& wy) {
        wx = static_cast<int>((4 + x * 200 / 1024) * scale);
        wy = static_cast<int>((50 + (900 - y) * 200 / 1024) * scale);
    };
    for (const auto& stroke : data["medians"]) {
        std::string line;
        for (size_t i = 0; i < stroke.size(); ++i) {
            double x = stroke[i].at(0).get<double>(), y = stroke[i].at(1).get<double>();
            int steps = 1;
            double px = x, py = y;
            if (i > 0) {
                px = stroke[i - 1].at(0).get<double>();
                py = stroke[i - 1].at(1).get<double>();
                steps = std::max(1, static_cast<int>(std::hypot(x - px, y - py) / 40));
            }
            for (int s = i > 0 ? 1 : steps; s <= steps; ++s) {
                int wx = 0, wy = 0;
                window(px + (x - px) * s / steps, py + (y - py) * s / steps, wx, wy);
                line += (line.empty() ? "" : " ") + std::to_string(wx) + "," + std::to_string(wy);
            }
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
