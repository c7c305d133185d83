/*
 * Picks the whole-number scale of the window and keeps the user's choice in a one-line file.
 * ChooseScale takes a valid variable first, then the saved value, then what ScaleForDisplay works
 * out. The variable and the file both go through ParseScale, so they accept the same spellings. An
 * empty path from ScaleFilePath makes reading give nothing and saving fail, so a user without a
 * home folder simply has no saved choice.
 */
#include "backend/sdl/window_scale.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "backend/backend.h"
#include "kernel/regular_file.h"

namespace qv {
namespace {

constexpr int kUnknownDisplayScale = 2;
// The window may take this share of the display's height: big enough to read, and room left
// for the desktop's panels and the program the user looks words up for.
constexpr int kSharePercent = 60;
constexpr size_t kMaxFileBytes = 64;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// mkdir -p, 0700 for the folders it makes (the user's own settings).
bool MakeFolders(const std::string& folder) {
    if (folder.empty())
        return false;
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = folder.find_last_of('/');
    // Parents come first: "/a/b" makes "/a", then itself. A slash at position 0 ends the
    // recursion, as the empty name before it would count as a failure.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash)))
        return false;
    // EEXIST covers another process making the folder since the stat above.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::optional<int> ParseScale(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "3x" yields 3 with `end` before
    // the x; only the `end` test rejects it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < kMinScale || value > kMaxScale)
        return std::nullopt;
    return value;
}

int ScaleForDisplay(int displayHeight) {
    if (displayHeight <= 0)
        return kUnknownDisplayScale;
    // With 320 rows, a height of 1080 gives 64800 / 32000, rounded down to 2.
    int scale = static_cast<int>(static_cast<long long>(displayHeight) * kSharePercent /
                                 (100LL * kScreenHeight));
    return std::clamp(scale, kMinScale, kMaxScale);
}

int ChooseScale(const char* variable, std::optional<int> saved, int displayHeight) {
    if (variable && *variable) {
        if (std::optional<int> asked = ParseScale(variable))
            return *asked;
        std::fprintf(stderr, "%s: QV_SCALE must be a whole number from %d to %d; ignoring \"%s\"\n",
                     program_invocation_short_name, kMinScale, kMaxScale, variable);
    }
    if (saved && *saved >= kMinScale && *saved <= kMaxScale)
        return *saved;
    return ScaleForDisplay(displayHeight);
}

int SteppedScale(int current, int step, int displayHeight) {
    int next = std::clamp(current + step, kMinScale, kMaxScale);
    if (next > current && displayHeight > 0) {
        // At a height of 1080 this is 3, one more than ScaleForDisplay gives. The outer max below
        // keeps a window already too large from shrinking on a step up: from 5, with 3 fitting, it
        // stays 5.
        int fits = std::max(kMinScale, displayHeight / kScreenHeight);
        next = std::max(current, std::min(next, fits));
    }
    return next;
}

std::string ScaleFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return {};
        base = std::string(home) + "/.config";
    }
    return base + "/quelvar/window-scale";
}

std::optional<int> ReadSavedScale(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    // A FIFO or a device in its place must not hold up the start.
    int fd = OpenFixedNameForReading(path);
    if (fd < 0)
        return std::nullopt;
    // One byte over the limit, so that a file that is too long shows as such instead of being
    // parsed cut short.
    char buffer[kMaxFileBytes + 1];
    ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got <= 0 || static_cast<size_t>(got) > kMaxFileBytes)
        return std::nullopt;
    return ParseScale(std::string_view(buffer, static_cast<size_t>(got)));
}

bool SaveScale(const std::string& path, int scale) {
    if (path.empty() || scale < kMinScale || scale > kMaxScale)
        return false;
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || !MakeFolders(path.substr(0, slash)))
        return false;
    std::string temporary = path + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::string text = std::to_string(scale) + "\n";
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close comes first in the expression so that it runs even after a failed write; its own error
    // also counts as a failure.
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace qv
