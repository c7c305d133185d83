// A process with one top-level window, for the single-instance tests: it answers other
// processes as the layer's window code would, with a window of its own making.
//   instance_helper <class> <title> [unlisted]
// ("unlisted": the registry is never enabled, as in a program run in-process by a test).
// Prints "ready <window>" once others can find it and "raised <window>" when another process
// brings it to the front, and "data <dwData> <text>" for data handed to it. Reads commands from its
// input: "title <text>" (the window's new title) and "close" (the window goes away), each answered
// by "ok". Ends at the end of its input.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "kernel/utf.h"
#include "shell/instance_registry.h"

namespace {

HWND const kWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5A5A0));

std::mutex g_mutex;
std::u16string g_className;
std::optional<std::u16string> g_title;  // nothing once the window is closed

unsigned long Number(HWND window) {
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window));
}

// As the window code's FindWindowW: our own window (exact names, as a stand-in), else one of
// another process.
HWND Find(LPCWSTR className, LPCWSTR title) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_title && (!className || g_className == className) && (!title || *g_title == title))
            return kWindow;
    }
    return qv::FindRemoteWindow(className, title);
}

BOOL Raise(HWND window) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (window != kWindow || !g_title)
            return FALSE;
    }
    std::printf("raised %lx\n", Number(window));
    std::fflush(stdout);
    return TRUE;
}

BOOL CopyData(HWND window, uint64_t data, const unsigned char* bytes, size_t size) {
    if (window != kWindow)
        return FALSE;
    std::u16string text(size / 2, u'\0');
    if (size)
        std::memcpy(text.data(), bytes, text.size() * 2);
    std::printf("data %llx %s\n", static_cast<unsigned long long>(data),
                qv::Utf16ToUtf8(text).c_str());
    std::fflush(stdout);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: instance_helper CLASS TITLE [unlisted]\n");
        return 2;
    }
    g_className = qv::Utf8ToUtf16(argv[1]);
    g_title = qv::Utf8ToUtf16(argv[2]);
    if (argc == 3)
        qv::EnableInstanceRegistry();
    qv::ServeLocalWindows({Find, Raise, CopyData});
    std::printf("ready %lx\n", Number(kWindow));
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (line.rfind("title ", 0) == 0)
                g_title = qv::Utf8ToUtf16(line.substr(6));
            else if (line == "close")
                g_title.reset();
            else
                continue;
        }
        std::printf("ok\n");
        std::fflush(stdout);
    }
    return 0;
}
