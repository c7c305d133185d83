// A process with one registered top-level window, for the single-instance tests.
//   instance_helper <class> <title>
// Prints "ready <window>" once others can find it and "raised <window>" when another process
// asks for it. Reads commands from its input: "title <text>" (the window's new title, answered
// by "ok"), "close" (the window goes away, answered by "ok"). Ends at the end of its input.
#include <cstdio>
#include <iostream>
#include <string>

#include "kernel/utf.h"
#include "shell/instance_registry.h"

namespace {

HWND const kWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5A5A0));

void OnRaise(HWND window) {
    std::printf("raised %lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: instance_helper CLASS TITLE\n");
        return 2;
    }
    std::u16string className = qv::Utf8ToUtf16(argv[1]);
    qv::SetForegroundRequestHandler(OnRaise);
    qv::RegisterTopLevelWindow(kWindow, className, qv::Utf8ToUtf16(argv[2]));
    std::printf("ready %lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(kWindow)));
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("title ", 0) == 0) {
            qv::RegisterTopLevelWindow(kWindow, className, qv::Utf8ToUtf16(line.substr(6)));
        } else if (line == "close") {
            qv::UnregisterTopLevelWindow(kWindow);
        } else {
            continue;
        }
        std::printf("ok\n");
        std::fflush(stdout);
    }
    return 0;
}
