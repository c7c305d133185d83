// The device layer's demo program: one window with a one-second timer, a worker thread that
// sends its greeting to the window, painted text, a vertical scroll bar, tap and key
// counters. F1 (or the command 40001) writes the program's state as one line to
// demo-report.txt in the program's directory and to standard output; Ctrl+Q closes it.
//
// With the command line "blocked-worker" it also starts a worker that stays blocked in a
// SendMessageW to a window whose thread never answers, to show that the process ends when
// WinMain returns whatever other threads do.
#include <cstdio>
#include <string>

#include "platform.h"

namespace {

// WinMain registers the resource tables, creates the window and runs the message loop, and the
// rest happens in DemoProc, which changes g_state and invalidates the window so that Paint draws
// the new values. Both command ids reach DemoProc as WM_COMMAND, the first leading to WriteReport
// and the second to WM_CLOSE. g_state has no lock: the worker passes its text with SendMessageW,
// so DemoProc stores it on the window's own thread. The resources must be registered before the
// strings and accelerators are loaded.
constexpr UINT kTitleString = 1;
constexpr UINT kClassString = 3;
constexpr UINT kAccelerators = 3;
constexpr UINT kReportCommand = 40001;
constexpr UINT kCloseCommand = 1;
// Numbered from WM_APP, the range left to applications, so it cannot clash with a system message.
constexpr UINT kGreeting = WM_APP + 1;
constexpr UINT_PTR kTickTimer = 1;
constexpr int kLineHeight = 16;

const QvStringResource kStrings[] = {
    {kTitleString, u"Demo"},
    {kClassString, u"QvDemo"},
};
const ACCEL kKeys[] = {
    {FVIRTKEY | FCONTROL, 'Q', kCloseCommand},
    {FVIRTKEY, VK_F1, kReportCommand},
};
const QvAcceleratorResource kAccel[] = {{kAccelerators, kKeys, 2}};
// Each table is followed by its entry count, and a null with 0 stands for a kind the program does
// not have. A string or key added above needs its count raised, here or in kAccel.
const QvResourceTable kResources = {
    kStrings, 2, nullptr, 0, nullptr, 0, kAccel, 1, nullptr, 0, nullptr, 0, nullptr, 0,
};

// Until the first tap the report shows last=-1,-1, which cannot be mistaken for a tap at the
// client's corner 0,0.
struct DemoState {
    int ticks = 0;
    int taps = 0;
    POINT lastTap{-1, -1};
    std::u16string typed;
    std::u16string greeting;
    int scroll = 0;
    int reports = 0;
};
DemoState g_state;

// Encodes UTF-16 as UTF-8 in one to four bytes, by the size of the code point: 你 (U+4F60) becomes
// E4 BD A0.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra step of i keeps the second half from being encoded again.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string Number(int n) {
    std::string s = std::to_string(n);
    // Digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
    return std::u16string(s.begin(), s.end());
}

std::string ReportLine() {
    return "ticks=" + std::to_string(g_state.ticks) + " taps=" + std::to_string(g_state.taps) +
           " last=" + std::to_string(g_state.lastTap.x) + "," + std::to_string(g_state.lastTap.y) +
           " scroll=" + std::to_string(g_state.scroll) + " greeting=" + Utf8(g_state.greeting) +
           " typed=" + Utf8(g_state.typed);
}

// Standard output is written and flushed first, so the line appears there even when the file
// cannot be created. CREATE_ALWAYS replaces the old content, so the file holds just the latest
// report.
void WriteReport() {
    std::string line = ReportLine();
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    WCHAR path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string file(path, n);
    size_t slash = file.find_last_of(u"\\/");
    // slash + 1 keeps the separator; a path without one leaves the bare file name.
    file = (slash == std::u16string::npos ? std::u16string() : file.substr(0, slash + 1)) +
           u"demo-report.txt";
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    line += "\n";
    DWORD written = 0;
    WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(h);
    ++g_state.reports;
}

DWORD GreetingWorker(LPVOID window) {
    // Blocks until the window's thread has taken the text, so the buffer may live here.
    const WCHAR text[] = u"你好 from the worker";
    SendMessageW(static_cast<HWND>(window), kGreeting, 0, reinterpret_cast<LPARAM>(text));
    return 0;
}

LRESULT SilentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window whose thread never looks at its queue again, and a worker sending to it.
DWORD SilentOwner(LPVOID) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = SilentProc;
    wc.lpszClassName = u"QvDemoSilent";
    RegisterClassW(&wc);
    // A window belongs to the thread that creates it, so it has to be created here and not by the
    // caller for sends to it to stay unanswered.
    HWND window = CreateWindowExW(0, u"QvDemoSilent", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    CreateThread(
        nullptr, 0,
        [](LPVOID w) -> DWORD {
            SendMessageW(static_cast<HWND>(w), WM_USER, 0, 0);
            return 0;
        },
        window, 0, nullptr);
    // Sleep does not take sent messages, so the SendMessageW above never returns.
    for (;;)
        Sleep(1000);
    return 0;
}

// Draws everything from g_state. BeginPaint and EndPaint also validate the window; without them
// WM_PAINT would keep coming.
void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    client.right -= 12;  // beside the scroll bar
    std::u16string lines[] = {
        u"Demo of the device layer",      u"ticks: " + Number(g_state.ticks),
        u"taps: " + Number(g_state.taps), u"scroll: " + Number(g_state.scroll),
        u"worker: " + g_state.greeting,   u"typed: " + g_state.typed,
    };
    int y = 4;
    for (const std::u16string& line : lines) {
        // The opaque band covers the full text width, so a shorter new text leaves nothing of the
        // old one. Six lines of 16 pixels from y 4 end at 100, above the marker, which starts at
        // 120.
        RECT band{client.left, y, client.right, y + kLineHeight};
        ExtTextOutW(dc, 4, y + 2, ETO_OPAQUE, &band, line.c_str(), static_cast<UINT>(line.size()),
                    nullptr);
        y += kLineHeight;
    }
    // A marker that shows the scroll position as a black bar across the text area.
    RECT marker{client.left + 4, 120 + g_state.scroll, client.right - 4, 124 + g_state.scroll};
    FillRect(dc, &marker, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window, &ps);
}

// Handles one scroll bar action. The new position is not clamped here: SetScrollInfo limits it and
// returns the position really set, which is what g_state keeps. With range 0 to 99 and page 10 the
// last position is 99 - 10 + 1 = 90.
void Scroll(HWND window, int code, int thumb) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_VERT, &si);
    int pos = si.nPos;
    switch (code) {
        case SB_LINEUP:
            pos -= 1;
            break;
        case SB_LINEDOWN:
            pos += 1;
            break;
        case SB_PAGEUP:
            pos -= static_cast<int>(si.nPage);
            break;
        case SB_PAGEDOWN:
            pos += static_cast<int>(si.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            pos = thumb;
            break;
        default:
            // Other codes, such as the end of a scroll, change nothing and need no repaint.
            return;
    }
    // Only the position is sent back, so the range and page set in WM_CREATE stay.
    si.fMask = SIF_POS;
    si.nPos = pos;
    g_state.scroll = SetScrollInfo(window, SB_VERT, &si, TRUE);
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT DemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            SetTimer(window, kTickTimer, 1000, nullptr);
            // Range 0 to 99, page 10, position 0.
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 0, 0};
            SetScrollInfo(window, SB_VERT, &si, TRUE);
            // The worker's send waits until this thread takes messages again, so the greeting
            // arrives after creation. Closing the handle does not stop the thread.
            HANDLE worker = CreateThread(nullptr, 0, GreetingWorker, window, 0, nullptr);
            if (worker)
                CloseHandle(worker);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kTickTimer) {
                ++g_state.ticks;
                InvalidateRect(window, nullptr, TRUE);
            }
            return 0;
        case kGreeting:
            // Copies the text while the sender is still blocked; the pointer is no longer valid
            // once this message has been answered.
            g_state.greeting = reinterpret_cast<const WCHAR*>(lParam);
            InvalidateRect(window, nullptr, TRUE);
            return 1;
        case WM_LBUTTONDOWN:
            ++g_state.taps;
            // The casts to short keep the sign, so a coordinate word of 0xFFFF is read as -1 and
            // not 65535.
            g_state.lastTap =
                POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_CHAR:
            // Leaves out control characters such as Enter (0x0D) and Backspace (0x08), so typed
            // text only grows.
            if (wParam >= 0x20) {
                g_state.typed.push_back(static_cast<WCHAR>(wParam));
                InvalidateRect(window, nullptr, TRUE);
            }
            return 0;
        case WM_VSCROLL:
            Scroll(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
            return 0;
        case WM_COMMAND:
            // Only the low word holds the command id; for an accelerator the high word is 1, so
            // comparing the whole wParam would fail.
            if (LOWORD(wParam) == kReportCommand)
                WriteReport();
            if (LOWORD(wParam) == kCloseCommand)
                SendMessageW(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, kTickTimer);
            // Makes GetMessageW return 0, which ends the loop in WinMain; the 0 given here becomes
            // the exit code.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
    // A test can run the program several times in one process, so counters and texts from an
    // earlier run are cleared.
    g_state = DemoState{};
    QvRegisterResources(&kResources);
    WCHAR title[100];
    WCHAR className[100];
    LoadStringW(instance, kTitleString, title, 100);
    LoadStringW(instance, kClassString, className, 100);
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    RegisterClassW(&wc);  // already there when a test runs the program again
    HWND window =
        CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    if (commandLine && std::u16string(commandLine) == u"blocked-worker") {
        HANDLE owner = CreateThread(nullptr, 0, SilentOwner, nullptr, 0, nullptr);
        if (owner)
            CloseHandle(owner);
    }
    HACCEL accel = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(kAccelerators));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        // Accelerators come before TranslateMessage: a key that matched is already handled as a
        // command and must not be translated or dispatched as well.
        if (TranslateAcceleratorW(msg.hwnd, accel, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyAcceleratorTable(accel);
    return static_cast<int>(msg.wParam);
}
