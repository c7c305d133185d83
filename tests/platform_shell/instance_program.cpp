// A program on the layer's main, for single instance through the window calls themselves.
//   instance_program first   shows a window of class "QvSingle" titled "Single", then a second
//                            window that takes the foreground from it; prints "ready", then
//                            "activated" whenever the first window comes to the front again
//   instance_program second  looks for that window as the program does at start-up: prints
//                            "found" or "none", then, when found, brings it to the front with
//                            bit 0 of its handle set and prints "raised" or "not raised"
//   instance_program once    starts as a program that runs once per user does: when a window
//                            of class "QvOnce" is found, brings it to the front, prints
//                            "handed over" and ends; otherwise shows that window, prints
//                            "running" and runs until its standard input ends
//   instance_program once WORD  the same, and hands WORD to the running window (WM_COPYDATA):
//                            prints "handed over" once it was taken, "not taken" when not;
//                            the running one prints "data WORD" for each it receives. Ends
//                            with status 1, saying "no answer", when a program is registered
//                            but does not answer
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform.h"

namespace {

HWND g_first = nullptr;
bool g_ready = false;

void Say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

LRESULT FirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE && window == g_first && g_ready && LOWORD(wParam) != WA_INACTIVE)
        Say("activated");
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND Show(LPCWSTR className, LPCWSTR title, HINSTANCE instance) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FirstProc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    HWND window =
        CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
}

LRESULT OnceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::u16string word(static_cast<const char16_t*>(data->lpData),
                            data->cbData / sizeof(char16_t));
        std::string line = "data ";
        for (char16_t unit : word)
            line += static_cast<char>(unit);  // the tests' words are ASCII
        Say(line.c_str());
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int RunOnce(HINSTANCE instance, const std::u16string& word) {
    if (HWND running = FindWindowW(u"QvOnce", u"Once")) {
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(running) | 1));
        if (!word.empty()) {
            COPYDATASTRUCT data{1, static_cast<DWORD>(word.size() * sizeof(char16_t)),
                                const_cast<char16_t*>(word.data())};
            if (!SendMessageW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data))) {
                Say("not taken");
                return 1;
            }
        }
        Say("handed over");
        return 0;
    }
    if (GetLastError() == ERROR_TIMEOUT) {
        Say("no answer");
        return 1;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = OnceProc;
    wc.hInstance = instance;
    wc.lpszClassName = u"QvOnce";
    RegisterClassW(&wc);
    HWND window =
        CreateWindowExW(0, u"QvOnce", u"Once", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 2;
    Say("running");
    // The end of standard input closes the window, which ends the program.
    std::thread([window] {
        char byte;
        while (read(0, &byte, 1) > 0) {
        }
        PostMessageW(window, WM_CLOSE, 0, 0);
    }).detach();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    std::u16string mode = commandLine ? commandLine : u"";
    if (mode == u"once")
        return RunOnce(instance, u"");
    if (mode.rfind(u"once ", 0) == 0)
        return RunOnce(instance, mode.substr(5));
    if (mode == u"second") {
        HWND other = FindWindowW(u"QvSingle", u"Single");
        Say(other ? "found" : "none");
        if (!other)
            return 0;
        HWND flagged = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(other) | 1);
        Say(SetForegroundWindow(flagged) ? "raised" : "not raised");
        return 0;
    }
    g_first = Show(u"QvSingle", u"Single", instance);
    HWND other = Show(u"QvOther", u"Other", instance);
    if (!g_first || !other || GetForegroundWindow() != other)
        return 2;
    g_ready = true;
    Say("ready");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
