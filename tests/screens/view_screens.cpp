// Saves screens of the running program as PNG files: the start-up page, a result list, an
// entry with a selection, the browse tree, the save dialog, and a result list of a search in
// each of the search modes the 选项 menu offers beyond the first; and compares two such sets.
//
//   view_screens [--scale N] DICTS OUTDIR
//   view_screens --compare DIR_A DIR_B
//   view_screens --searches DICTS FREQUENCY OUTDIR WORD...
//
// DICTS is a folder of dictionaries, copied below the program's folder (the browse screen
// picks the first dictionary, so a tree dictionary shows its groups). The program is driven
// only through its windows and the screen, never through its own state, so that the same
// steps run on any version of it. --scale draws the screens at N host pixels per device pixel,
// as a desktop window at that scale shows them. Exit status 0 when every screen was saved, 1
// otherwise.
// --compare prints each screen's count of differing pixels and ends with status 0 only when
// every screen is there in both folders, of the same size, with no pixel different.
// --searches links each dictionary folder of DICTS (so that their key files count) and the
// frequency file FREQUENCY (when it is there) into the program's folder, searches each WORD
// in the program's first mode (自动) and saves the result list as WORD.png.
#include <platform.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gdi/surface.h"
#include "testkit/testkit.h"

namespace {

// The main window's commands and the browse pop-up menu's first dictionary.
constexpr UINT kViewBrowse = 40012;
constexpr UINT kSave = 40008;
constexpr UINT kBrowseFirstDict = 50000;
constexpr int kSearchBox = 2000;

// A search in one mode: the 选项 menu's command that chooses it (or turns 全文检索 on or
// off), the text searched, and the screen's name.
struct ModeSearch {
    UINT command;
    const char16_t* text;
    const char* screen;
};
const ModeSearch kModeSearches[] = {
    {402, u"人", "mode-contains"},        // 包含
    {403, u"one", "mode-full-text"},      // 全文检索 on
    {401, u"我们", "mode-exact-full"},    // 精确 with 全文检索, which searches as 包含 does
    {403, u"我", "mode-exact"},           // 全文检索 off again
    {411, u"wo", "mode-pinyin"},          // 拼音
    {412, u"you", "mode-english"},        // 英文
    {413, u"我爱你们", "mode-sentence"},  // 句子
    {410, u"ni", "mode-auto-latin"},      // 自动, on letters
};

const char* const kScreens[] = {
    "startup",       "results",        "entry",           "browse",     "save",
    "mode-contains", "mode-full-text", "mode-exact-full", "mode-exact", "mode-pinyin",
    "mode-english",  "mode-sentence",  "mode-auto-latin"};

bool Fail(const char* step) {
    std::fprintf(stderr, "view_screens: %s failed\n", step);
    return false;
}

bool Command(qv::testkit::Program& program, HWND window, UINT command) {
    return PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0) && program.WaitIdle();
}

bool Run(const std::string& dicts, const std::string& out, int scale) {
    qv::testkit::Program program;
    if (!program.SetScale(scale))
        return Fail("setting the scale");
    std::error_code error;
    std::filesystem::copy(dicts, program.Path("dicts"), std::filesystem::copy_options::recursive,
                          error);
    if (error)
        return Fail("copying the dictionaries");
    if (!program.Start(WinMain))
        return Fail("starting the program");
    HWND main = program.Find(u"Tobrim", u"Quelvar");
    if (!main)
        return Fail("finding the main window");
    if (!program.SaveScreen(out + "/startup.png"))
        return Fail("the start-up screen");

    // A search typed into the box and started with the button.
    if (!program.Tap(90, 36) || !program.Type(u"中") || !program.Tap(225, 36) ||
        !program.SaveScreen(out + "/results.png"))
        return Fail("the result list");

    // The second row opened, and part of its text selected by dragging.
    if (!program.Tap(60, 46 + 20) || !program.Drag(30, 70, 140, 110) ||
        !program.SaveScreen(out + "/entry.png"))
        return Fail("the entry with a selection");

    // The browse view, its first dictionary picked and the first group opened.
    if (!Command(program, main, kViewBrowse))
        return Fail("showing the browse view");
    HWND browse = GetFocus();
    if (!browse || browse == main || !Command(program, browse, kBrowseFirstDict) ||
        !program.Tap(6, 46 + 6) || !program.SaveScreen(out + "/browse.png"))
        return Fail("the browse tree");

    if (!Command(program, main, kSave) || !program.SaveScreen(out + "/save.png") ||
        !program.AnswerDialog(IDCANCEL))
        return Fail("the save dialog");

    // Each mode chosen in the 选项 menu, its text put into the box and searched with the button.
    HWND box = GetDlgItem(main, kSearchBox);
    for (const ModeSearch& search : kModeSearches) {
        if (!box || !Command(program, main, search.command) || !SetWindowTextW(box, search.text) ||
            !program.WaitIdle() || !program.Tap(225, 36) ||
            !program.SaveScreen(out + "/" + search.screen + ".png"))
            return Fail(search.screen);
    }
    return true;
}

bool Searches(const std::string& dicts, const std::string& frequency, const std::string& out,
              int count, char** words) {
    qv::testkit::Program program;
    std::error_code error;
    std::filesystem::create_directories(program.Path("dicts"), error);
    for (const auto& folder : std::filesystem::directory_iterator(dicts, error)) {
        std::filesystem::create_directory_symlink(
            std::filesystem::absolute(folder.path()),
            program.Path("dicts/" + folder.path().filename().string()), error);
    }
    if (std::filesystem::exists(frequency))
        std::filesystem::create_symlink(std::filesystem::absolute(frequency),
                                        program.Path("frequency.dat"), error);
    if (error)
        return Fail("linking the dictionaries");
    if (!program.Start(WinMain))
        return Fail("starting the program");
    HWND main = program.Find(u"Tobrim", u"Quelvar");
    HWND box = main ? GetDlgItem(main, kSearchBox) : nullptr;
    for (int i = 0; i < count; ++i) {
        const std::string word = words[i];
        std::u16string text;
        const int units =
            MultiByteToWideChar(CP_UTF8, 0, word.data(), static_cast<int>(word.size()), nullptr, 0);
        text.resize(static_cast<size_t>(units > 0 ? units : 0));
        MultiByteToWideChar(CP_UTF8, 0, word.data(), static_cast<int>(word.size()), text.data(),
                            units);
        if (!box || !SetWindowTextW(box, text.c_str()) || !program.WaitIdle() ||
            !program.Tap(225, 36) || !program.SaveScreen(out + "/" + word + ".png"))
            return Fail(word.c_str());
    }
    return true;
}

bool Compare(const std::string& a, const std::string& b) {
    bool same = true;
    for (const char* name : kScreens) {
        qv::Surface left, right;
        const std::string file = std::string("/") + name + ".png";
        if (!qv::LoadPng(a + file, left) || !qv::LoadPng(b + file, right)) {
            std::printf("%-16s missing\n", name);
            same = false;
            continue;
        }
        if (left.width != right.width || left.height != right.height) {
            std::printf("%-16s sizes differ\n", name);
            same = false;
            continue;
        }
        size_t differ = 0;
        for (size_t i = 0; i < left.pixels.size(); ++i)
            differ += left.pixels[i] != right.pixels[i];
        std::printf("%-16s %zu of %zu pixels differ\n", name, differ, left.pixels.size());
        same = same && differ == 0;
    }
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--compare")
        return Compare(argv[2], argv[3]) ? 0 : 1;
    if (argc >= 6 && std::string(argv[1]) == "--searches")
        return Searches(argv[2], argv[3], argv[4], argc - 5, argv + 5) ? 0 : 1;
    int scale = 1;
    if (argc == 5 && std::string(argv[1]) == "--scale") {
        scale = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: view_screens [--scale N] DICTS OUTDIR | --compare DIR_A DIR_B | "
                     "--searches DICTS "
                     "FREQUENCY OUTDIR WORD...\n");
        return 2;
    }
    return Run(argv[1], argv[2], scale) ? 0 : 1;
}
