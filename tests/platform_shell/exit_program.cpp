// A program on the layer's main, for the start-up and ending tests.
//   exit_program blocked     leaves a worker blocked in a send that is never answered, writes
//                            "leaving" without a line end or a flush, and returns 7
//   exit_program <anything>  writes its command line and returns 0
#include <atomic>
#include <cstdio>

#include "kernel/utf.h"
#include "platform.h"

namespace {

std::atomic<bool> g_sending{false};

LRESULT SilentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

DWORD Sender(LPVOID window) {
    g_sending = true;
    SendMessageW(static_cast<HWND>(window), WM_USER, 0, 0);  // never answered
    return 0;
}

// Owns a window whose messages it never takes, and starts a worker sending to it.
DWORD SilentOwner(LPVOID) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = SilentProc;
    wc.lpszClassName = u"QvExitSilent";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"QvExitSilent", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    CloseHandle(CreateThread(nullptr, 0, Sender, window, 0, nullptr));
    for (;;)
        Sleep(1000);
}

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int show) {
    std::u16string line = commandLine ? commandLine : u"";
    if (line != u"blocked") {
        std::printf("show=%d line=[%s]\n", show, qv::Utf16ToUtf8(line).c_str());
        return 0;
    }
    CloseHandle(CreateThread(nullptr, 0, SilentOwner, nullptr, 0, nullptr));
    while (!g_sending)
        Sleep(1);
    Sleep(20);  // well inside the send by now
    std::printf("leaving");
    return 7;
}
