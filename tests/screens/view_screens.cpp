// Saves five screens of the running program as PNG files: the start-up page, a result list,
// an entry with a selection, the browse tree and the save dialog; and compares two such sets.
//
//   view_screens [--scale N] DICTS OUTDIR
//   view_screens --compare DIR_A DIR_B
//
// DICTS is a folder of dictionaries, copied below the program's folder (the browse screen
// picks the first dictionary, so a tree dictionary shows its groups). The program is driven
// only through its windows and the screen, never through its own state, so that the same
// steps run on any version of it. --scale draws the screens at N host pixels per device pixel,
// as a desktop window at that scale shows them. Exit status 0 when every screen was saved, 1
// otherwise.
// --compare prints each screen's count of differing pixels and ends with status 0 only when
// every screen is there in both folders, of the same size, with no pixel different.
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

const char* const kScreens[] = {"startup", "results", "entry", "browse", "save"};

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
    return true;
}

bool Compare(const std::string& a, const std::string& b) {
    bool same = true;
    for (const char* name : kScreens) {
        qv::Surface left, right;
        const std::string file = std::string("/") + name + ".png";
        if (!qv::LoadPng(a + file, left) || !qv::LoadPng(b + file, right)) {
            std::printf("%-8s missing\n", name);
            same = false;
            continue;
        }
        if (left.width != right.width || left.height != right.height) {
            std::printf("%-8s sizes differ\n", name);
            same = false;
            continue;
        }
        size_t differ = 0;
        for (size_t i = 0; i < left.pixels.size(); ++i)
            differ += left.pixels[i] != right.pixels[i];
        std::printf("%-8s %zu of %zu pixels differ\n", name, differ, left.pixels.size());
        same = same && differ == 0;
    }
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--compare")
        return Compare(argv[2], argv[3]) ? 0 : 1;
    int scale = 1;
    if (argc == 5 && std::string(argv[1]) == "--scale") {
        scale = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: view_screens [--scale N] DICTS OUTDIR | --compare DIR_A DIR_B\n");
        return 2;
    }
    return Run(argv[1], argv[2], scale) ? 0 : 1;
}
