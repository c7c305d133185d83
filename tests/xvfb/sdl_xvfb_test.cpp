// The SDL backend in a real window on a virtual X display, driven from outside with xdotool
// and xclip, as a user's mouse, keyboard and desktop clipboard would drive it: the stylus from
// the mouse at the screen's scale, keys as VK_ codes, typed text as Char events, the host
// clipboard both ways, Wake from another thread, whole-number nearest-neighbour scaling, the
// scale chosen from the display and changed with Ctrl+plus and Ctrl+minus, and no OpenGL.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/sdl/window_scale.h"
#include "gtest/gtest.h"
#include "pixel_blocks.h"
#include "platform.h"

namespace qv {
namespace {

using Kind = BackendEvent::Kind;

// The standard output of a shell command (which must succeed).
std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char chunk[256];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        out.append(chunk, got);
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    return out;
}

class SdlWindow : public ::testing::Test {
  protected:
    // One window for all the tests of the program, at the scale of the display (1080 lines:
    // 2), with no choice of the user's saved.
    static void SetUpTestSuite() {
        unsetenv("QV_SCALE");
        std::filesystem::remove(ScaleFilePath());
        ASSERT_TRUE(kSdlBackend.Init());
        // The window appears with its first screen, not before: a start that only hands a
        // look-up to the running program ends before it has one.
        EXPECT_EQ(Shell(std::string("xdotool search --onlyvisible --name '^") +
                        program_invocation_short_name + "$' || true"),
                  "");
        kSdlBackend.Present(Surface(kScreenWidth, kScreenHeight, 0x00FFFFFF, DeviceScale()));
        window_ = FindWindowId();
    }
    static void TearDownTestSuite() { kSdlBackend.Shutdown(); }

    static std::string FindWindowId() {
        std::string id = Shell(std::string("xdotool search --sync --name '^") +
                               program_invocation_short_name + "$' | head -n 1");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            id.pop_back();
        return id;
    }

    void SetUp() override {
        ASSERT_FALSE(window_.empty());
        Drain();  // whatever showing the window or an earlier test left
    }

    // xdotool commands aimed at the window (`%W` stands for its id).
    static void Xdo(std::string commands) {
        for (size_t at; (at = commands.find("%W")) != std::string::npos;)
            commands.replace(at, 2, window_);
        Shell("xdotool " + commands);
    }

    // The events that arrive until none has come for a while.
    static std::vector<BackendEvent> Drain(int quietMs = 300) {
        std::vector<BackendEvent> events;
        BackendEvent event;
        int64_t giveUp = kSdlBackend.NowMs() + 5000;
        while (kSdlBackend.WaitEvent(&event, kSdlBackend.NowMs() + quietMs)) {
            if (event.kind != BackendEvent::Wake)
                events.push_back(event);
            if (kSdlBackend.NowMs() > giveUp)
                break;
        }
        return events;
    }

    static std::vector<BackendEvent> Without(std::vector<BackendEvent> events, Kind kind) {
        std::erase_if(events, [kind](const BackendEvent& e) { return e.kind == kind; });
        return events;
    }

    static std::u16string Typed(const std::vector<BackendEvent>& events) {
        std::u16string text;
        for (const BackendEvent& e : events)
            if (e.kind == BackendEvent::Char)
                text.push_back(e.ch);
        return text;
    }

    // Runs a program to its end while this thread keeps taking the window's events, as a live
    // program does (the clipboard is served by the window's event handling, and text typed
    // through a key mapping that xdotool changes and restores must be read while it holds);
    // returns its standard output. The events taken go to `events` when given.
    static std::string RunWhilePumping(const char* const argv[], const std::string& input,
                                       std::vector<BackendEvent>* events = nullptr) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return "<pipe>";
        pid_t pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            execvp(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        if (!input.empty() && write(in[1], input.data(), input.size()) < 0)
            return "<write>";
        close(in[1]);
        std::string text;
        int64_t giveUp = kSdlBackend.NowMs() + 10000;
        for (;;) {
            BackendEvent event;
            if (kSdlBackend.WaitEvent(&event, kSdlBackend.NowMs() + 10) && events &&
                event.kind != BackendEvent::Wake)
                events->push_back(event);
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 0) > 0) {
                char chunk[256];
                ssize_t got = read(out[0], chunk, sizeof chunk);
                if (got <= 0)
                    break;
                text.append(chunk, static_cast<size_t>(got));
            }
            if (kSdlBackend.NowMs() > giveUp) {
                kill(pid, SIGKILL);
                break;
            }
        }
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << argv[0];
        return text;
    }

    static std::string window_;
};

std::string SdlWindow::window_;

bool Is(const BackendEvent& e, Kind kind, int x, int y) {
    return e.kind == kind && e.x == x && e.y == y;
}

TEST_F(SdlWindow, TheLeftButtonIsTheStylusAtTheScreensScale) {
    // Window pixels are device pixels times two; moving with no button down moves nothing.
    Xdo("mousemove --sync --window %W 100 200 sleep 0.1 mousemove --sync --window %W 110 210");
    EXPECT_TRUE(Drain().empty());
    Xdo("mousedown 1 mousemove --sync --window %W 121 241 mouseup 1");
    std::vector<BackendEvent> events = Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(Is(events[0], BackendEvent::StylusDown, 55, 105));
    EXPECT_TRUE(Is(events[1], BackendEvent::StylusMove, 60, 120));
    EXPECT_TRUE(Is(events[2], BackendEvent::StylusUp, 60, 120));
    Xdo("mousemove --sync --window %W 300 300");
    EXPECT_TRUE(Drain().empty());
}

TEST_F(SdlWindow, TheRightButtonIsATapAndHold) {
    Xdo("mousemove --sync --window %W 40 80 click 3");
    std::vector<BackendEvent> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(Is(events[0], BackendEvent::HoldDown, 20, 40));
    EXPECT_TRUE(Is(events[1], BackendEvent::StylusUp, 20, 40));
    // While one button holds the stylus the other changes nothing.
    Xdo("mousedown 1 click 3 mouseup 1");
    events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, BackendEvent::StylusDown);
    EXPECT_EQ(events[1].kind, BackendEvent::StylusUp);
}

// A notch of the wheel is a Wheel event of 120 (away from the user: up) at the pointer, in
// screen pixels, with no button down and with the stylus held alike.
TEST_F(SdlWindow, TheWheelTurnsAtThePointer) {
    Xdo("mousemove --sync --window %W 60 100 click 5");
    std::vector<BackendEvent> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(Is(events[0], BackendEvent::Wheel, 30, 50));
    EXPECT_EQ(events[0].delta, -WHEEL_DELTA);
    Xdo("mousemove --sync --window %W 200 300 click 4 click 4");
    events = Drain();
    ASSERT_EQ(events.size(), 2u);
    for (const BackendEvent& e : events) {
        EXPECT_TRUE(Is(e, BackendEvent::Wheel, 100, 150));
        EXPECT_EQ(e.delta, WHEEL_DELTA);
    }
    Xdo("mousedown 1 click 5 mouseup 1");
    events = Without(Drain(), BackendEvent::StylusMove);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, BackendEvent::StylusDown);
    EXPECT_TRUE(Is(events[1], BackendEvent::Wheel, 100, 150));
    EXPECT_EQ(events[2].kind, BackendEvent::StylusUp);
}

TEST_F(SdlWindow, HostKeysArriveAsVkCodesAndControlKeysTypeTheirCharacter) {
    Xdo("windowfocus --sync %W");
    Drain();
    struct Case {
        const char* key;
        std::vector<UINT> downs;  // VK_ codes pressed, in order
        std::u16string typed;
    };
    const Case cases[] = {
        {"Return", {VK_RETURN}, u"\r"},
        {"BackSpace", {VK_BACK}, u"\b"},
        {"Escape", {VK_ESCAPE}, u"\x1B"},
        {"Tab", {VK_TAB}, u"\t"},
        {"Up", {VK_UP}, u""},
        {"Next", {VK_NEXT}, u""},
        {"Home", {VK_HOME}, u""},
        {"Delete", {VK_DELETE}, u""},
        {"F1", {VK_F1}, u""},
        {"F12", {VK_F1 + 11}, u""},
        {"ctrl+c", {VK_CONTROL, 'C'}, u"\x03"},
        {"shift+a", {VK_SHIFT, 'A'}, u"A"},
        {"7", {'7'}, u"7"},
    };
    for (const Case& c : cases) {
        Xdo(std::string("key --clearmodifiers ") + c.key);
        std::vector<BackendEvent> events = Drain();
        std::vector<UINT> downs, ups;
        for (const BackendEvent& e : events) {
            if (e.kind == BackendEvent::KeyDown)
                downs.push_back(e.vk);
            if (e.kind == BackendEvent::KeyUp)
                ups.push_back(e.vk);
        }
        EXPECT_EQ(downs, c.downs) << c.key;
        EXPECT_EQ(ups.size(), c.downs.size()) << c.key;
        // Each character exactly once: from the key for control characters, else as text.
        EXPECT_EQ(Typed(events), c.typed) << c.key;
    }
}

TEST_F(SdlWindow, TypedTextArrivesAsCharEventsPerUtf16Unit) {
    Xdo("windowfocus --sync %W");
    Drain();
    const char* const xdotool[] = {"xdotool", "type", "--delay", "300", "Hi 词典", nullptr};
    std::vector<BackendEvent> events;
    RunWhilePumping(xdotool, "", &events);
    std::vector<BackendEvent> rest = Drain();
    events.insert(events.end(), rest.begin(), rest.end());
    EXPECT_EQ(Typed(events), u"Hi 词典");
}

TEST_F(SdlWindow, TheDeviceClipboardGoesToTheHostWithLfLines) {
    kSdlBackend.SetClipboardText(u"词典\r\nsecond line");
    const char* const xclip[] = {"xclip", "-o", "-selection", "clipboard", nullptr};
    EXPECT_EQ(RunWhilePumping(xclip, ""), "词典\nsecond line");
    // Offered from another thread, it is handed over on the window's thread.
    std::thread([] { kSdlBackend.SetClipboardText(u"from a worker"); }).join();
    EXPECT_EQ(RunWhilePumping(xclip, ""), "from a worker");
}

TEST_F(SdlWindow, TheHostsClipboardIsReadWithCrLfLines) {
    // xclip takes the selection from a process of its own in the background, a moment after
    // it returns.
    Shell("printf 'host 文本\\nnext' | xclip -i -selection clipboard >/dev/null");
    const std::u16string expected = u"host 文本\r\nnext";
    std::u16string text;
    for (int64_t giveUp = kSdlBackend.NowMs() + 5000; kSdlBackend.NowMs() < giveUp;) {
        if (kSdlBackend.GetClipboardText(&text) && text == expected)
            break;
        Drain(20);
    }
    EXPECT_EQ(text, expected);
}

TEST_F(SdlWindow, WakeFromAnotherThreadEndsAWaitAndADeadlineEndsOne) {
    std::thread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kSdlBackend.Wake();
    });
    BackendEvent event;
    ASSERT_TRUE(kSdlBackend.WaitEvent(&event, -1));
    EXPECT_EQ(event.kind, BackendEvent::Wake);
    waker.join();
    // Several wakes before a wait fold into one.
    kSdlBackend.Wake();
    kSdlBackend.Wake();
    ASSERT_TRUE(kSdlBackend.WaitEvent(&event, kSdlBackend.NowMs() + 1000));
    EXPECT_EQ(event.kind, BackendEvent::Wake);
    int64_t deadline = kSdlBackend.NowMs() + 100;
    EXPECT_FALSE(kSdlBackend.WaitEvent(&event, deadline));
    EXPECT_GE(kSdlBackend.NowMs(), deadline);
}

// The window's pixels, as the display shows them: `width` x `height` RGB triples.
std::vector<uint32_t> Capture(const std::string& window, int* width, int* height) {
    std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
    *width = std::atoi(geometry.substr(geometry.find("WIDTH=") + 6).c_str());
    *height = std::atoi(geometry.substr(geometry.find("HEIGHT=") + 7).c_str());
    std::string raw = Shell("import -window " + window + " -depth 8 rgb:-");
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i + 2 < raw.size(); i += 3)
        pixels.push_back((uint32_t(uint8_t(raw[i])) << 16) | (uint32_t(uint8_t(raw[i + 1])) << 8) |
                         uint8_t(raw[i + 2]));
    return pixels;
}

// A screen drawn by the layer at the device scale: a bitmap with single-pixel detail (every
// neighbour differs) copied in, a solid fill, and a line of text.
std::shared_ptr<Surface> DrawnScreen(RECT* pattern, RECT* text) {
    std::shared_ptr<Surface> screen = NewDeviceSurface(kScreenWidth, kScreenHeight);
    HDC dc = CreateSurfaceDC(screen, POINT{0, 0}, RECT{0, 0, kScreenWidth, kScreenHeight});
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 60, 40);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH dark = CreateSolidBrush(RGB(0, 0, 128));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            RECT dot{x, y, x + 1, y + 1};
            FillRect(memory, &dot,
                     (x + y) % 2 ? dark : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
    BitBlt(dc, 10, 10, 60, 40, memory, 0, 0, SRCCOPY);
    *pattern = RECT{10, 10, 70, 50};
    RECT solid{100, 10, 200, 50};
    FillRect(dc, &solid, dark);
    const std::u16string line = u"薅臧颛嚆 trumpet";
    TextOutW(dc, 10, 100, line.data(), static_cast<int>(line.size()));
    *text = RECT{10, 100, 200, 116};
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteObject(dark);
    DestroySurfaceDC(dc);
    return screen;
}

TEST_F(SdlWindow, TheWindowShowsTheScreensHostPixelsFillsAsBlocksAndTextAtItsOwnPixels) {
    for (int scale : {2, 3}) {
        kSdlBackend.Shutdown();
        setenv("QV_SCALE", std::to_string(scale).c_str(), 1);
        ASSERT_TRUE(kSdlBackend.Init());
        ASSERT_EQ(DeviceScale(), scale);
        std::string window = FindWindowId();
        RECT pattern{}, text{};
        std::shared_ptr<Surface> screen = DrawnScreen(&pattern, &text);
        ASSERT_EQ(screen->scale, scale);
        kSdlBackend.Present(*screen);
        Drain(200);
        int width = 0, height = 0;
        std::vector<uint32_t> shown = Capture(window, &width, &height);
        ASSERT_EQ(width, kScreenWidth * scale);
        ASSERT_EQ(height, kScreenHeight * scale);
        ASSERT_EQ(shown.size(), screen->pixels.size());
        int wrong = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            wrong += shown[i] != screen->pixels[i];
        EXPECT_EQ(wrong, 0) << "scale " << scale;  // one to one
        Surface onScreen = testing::FromHostPixels(shown, width, height, scale);
        // The bitmap's detail survives, each device pixel one block; the fill is blocks too.
        EXPECT_EQ(testing::MixedBlocks(onScreen, RECT{0, 0, kScreenWidth, 90}), 0);
        EXPECT_EQ(onScreen.At(10, 10), 0x00FFFFFFu);
        EXPECT_EQ(onScreen.At(11, 10), 0x00000080u);
        // Text has edges inside device pixels: drawn at the window's resolution.
        EXPECT_GT(testing::MixedBlocks(onScreen, text), 50) << "scale " << scale;
    }
    unsetenv("QV_SCALE");
    kSdlBackend.Shutdown();
    ASSERT_TRUE(kSdlBackend.Init());
    window_ = FindWindowId();
}

// The window's size, as the display has it.
void WindowSize(const std::string& window, int* width, int* height) {
    std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
    *width = std::atoi(geometry.substr(geometry.find("WIDTH=") + 6).c_str());
    *height = std::atoi(geometry.substr(geometry.find("HEIGHT=") + 7).c_str());
}

TEST_F(SdlWindow, NoOpenGlLibraryIsLoaded) {
    // The window and its software renderer are up and have drawn.
    kSdlBackend.Present(Surface(kScreenWidth, kScreenHeight, 0x00FFFFFF, DeviceScale()));
    Drain(100);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::set<std::string> loaded;
    while (std::getline(maps, line)) {
        std::string path = line.substr(std::min(line.size(), line.find('/')));
        for (const char* library : {"libGL", "libEGL", "libGLX", "libOpenGL", "libLLVM", "swrast",
                                    "libgallium", "_dri.so"}) {
            if (path.find(library) != std::string::npos)
                loaded.insert(path);
        }
    }
    EXPECT_EQ(loaded, std::set<std::string>());
}

TEST_F(SdlWindow, TheScaleFollowsTheDisplayAndCtrlPlusAndMinusChangeAndKeepIt) {
    int width = 0, height = 0;
    WindowSize(window_, &width, &height);
    EXPECT_EQ(width, kScreenWidth * 2);  // 1080 lines: 2 keeps the window within 60%
    EXPECT_EQ(height, kScreenHeight * 2);
    Xdo("windowfocus --sync %W");
    Drain();
    struct Step {
        const char* keys;
        int scale;  // afterwards
    };
    const Step steps[] = {
        {"ctrl+plus", 3},                            // plus is shift+equal on this keyboard
        {"ctrl+equal", 3},                           // 4 would not fit 1080 lines
        {"ctrl+minus", 2},                           //
        {"ctrl+KP_Subtract", 1}, {"ctrl+minus", 1},  // never below 1
        {"ctrl+KP_Add", 2},                          //
        {"ctrl+equal", 3},                           //
    };
    for (const Step& step : steps) {
        Xdo(std::string("key --clearmodifiers ") + step.keys);
        std::vector<BackendEvent> events = Drain();
        WindowSize(window_, &width, &height);
        EXPECT_EQ(width, kScreenWidth * step.scale) << step.keys;
        EXPECT_EQ(height, kScreenHeight * step.scale) << step.keys;
        // The device sees Ctrl and Shift, but neither the window's key nor its text.
        for (const BackendEvent& e : events) {
            EXPECT_TRUE(e.kind != BackendEvent::Char && e.vk != VK_OEM_PLUS &&
                        e.vk != VK_OEM_MINUS && e.vk != VK_ADD && e.vk != VK_SUBTRACT)
                << step.keys << ": event " << e.kind << " vk " << e.vk << " ch "
                << static_cast<int>(e.ch);
        }
        EXPECT_EQ(ReadSavedScale(ScaleFilePath()), step.scale) << step.keys;
        // A changed scale is told to the device once, with the new scale.
        int told = 0;
        for (const BackendEvent& e : events)
            if (e.kind == BackendEvent::ScaleChanged) {
                ++told;
                EXPECT_EQ(e.x, step.scale) << step.keys;
            }
        EXPECT_LE(told, 1) << step.keys;
    }
    // At 3 now: a screen drawn for the old scale is not shown stretched; one at 3 is shown
    // as it is.
    kSdlBackend.Present(Surface(kScreenWidth, kScreenHeight, 0x00FF0000, 2));
    Drain(100);
    std::vector<uint32_t> shown = Capture(window_, &width, &height);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x00FF0000u), 0);
    kSdlBackend.Present(Surface(kScreenWidth, kScreenHeight, 0x000000FF, 3));
    Drain(100);
    shown = Capture(window_, &width, &height);
    // (What lies past the display's bottom edge captures black.)
    const auto blue = std::count(shown.begin(), shown.end(), 0x000000FFu);
    EXPECT_EQ(blue + std::count(shown.begin(), shown.end(), 0u), static_cast<long>(shown.size()));
    EXPECT_GT(blue, static_cast<long>(shown.size()) * 3 / 4);
    // The stylus lands where the screen is drawn at the new scale.
    Xdo("mousemove --sync --window %W 150 300 click 1");
    std::vector<BackendEvent> taps = Without(Drain(), BackendEvent::Wake);
    ASSERT_FALSE(taps.empty());
    EXPECT_TRUE(Is(taps[0], BackendEvent::StylusDown, 50, 100));
    // Without a key pressed, = and - are the device's keys and type their text.
    Xdo("key --clearmodifiers equal minus");
    std::vector<BackendEvent> typed = Drain();
    EXPECT_EQ(Typed(typed), u"=-");
    EXPECT_EQ(Without(Without(typed, BackendEvent::Char), BackendEvent::KeyUp).size(), 2u);

    // The next start takes the saved choice; QV_SCALE beats it.
    kSdlBackend.Shutdown();
    ASSERT_TRUE(kSdlBackend.Init());
    window_ = FindWindowId();
    WindowSize(window_, &width, &height);
    EXPECT_EQ(width, kScreenWidth * 3);
    kSdlBackend.Shutdown();
    setenv("QV_SCALE", "1", 1);
    ASSERT_TRUE(kSdlBackend.Init());
    window_ = FindWindowId();
    WindowSize(window_, &width, &height);
    EXPECT_EQ(width, kScreenWidth);
    unsetenv("QV_SCALE");
    kSdlBackend.Shutdown();
    std::filesystem::remove(ScaleFilePath());
    ASSERT_TRUE(kSdlBackend.Init());
    window_ = FindWindowId();
}

}  // namespace
}  // namespace qv

// The process ends as the layer's programs end: at once, without the exit-time leak check,
// which would list only what the X libraries that SDL loads (and unloads) keep for the
// process's life.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(result);
}
