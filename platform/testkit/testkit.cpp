// The test kit's program runner and input helpers.
#include "testkit/testkit.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "backend/backend.h"
#include "backend/headless/headless.h"
#include "controls/dialog_internal.h"
#include "kernel/fault_injection.h"
#include "kernel/module.h"
#include "kernel/path.h"
#include "shell/shell_setup.h"
#include "user/input.h"
#include "user/screen.h"
#include "user/test_support.h"

namespace qv::testkit {
namespace {

using Clock = std::chrono::steady_clock;

std::string MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qv-program-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (!mkdtemp(buffer.data()))
        return std::string();
    return std::string(buffer.data());
}

BackendEvent Event(BackendEvent::Kind kind, int x = 0, int y = 0) {
    BackendEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

// Programs under test must not see the windows of other processes (other tests running at
// the same time would answer their single-instance look-ups): the process gets a private
// instance folder of its own, removed when it ends. The folder is returned (empty when it
// could not be made).
const std::string& IsolateInstances() {
    // Never destroyed: the clean-up at exit still reads it.
    static const std::string* kept = [] {
        auto* run = new std::string(MakeTempDir());
        if (run->empty())
            return run;
        setenv("XDG_RUNTIME_DIR", run->c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(IsolateInstances(), ignored);
        });
        return run;
    }();
    return *kept;
}

// Nor do they see the user's own settings and dictionaries: the user's configuration and
// data folders point into the private folder too, where nothing is unless a test puts it
// there.
void IsolateUserFolders() {
    static const bool done = [] {
        const std::string& run = IsolateInstances();
        if (run.empty())
            return false;
        setenv("XDG_CONFIG_HOME", (run + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (run + "/data").c_str(), 1);
        return true;
    }();
    (void)done;
}

// Held threads wait for this thread message, posted to each of them on release.
constexpr UINT kReleaseThread = WM_APP + 0x3FFF;

struct HeldThreads {
    std::mutex mutex;
    bool holdingStarts = false;
    UINT heldSend = 0;  // 0: none
    std::vector<DWORD> ids;
};

HeldThreads& Held() {
    static HeldThreads held;
    return held;
}

// Records the calling thread as held when `held` says so (under the lock), then waits.
template <typename Condition>
void HoldIf(Condition held) {
    MSG msg;
    // The thread's queue exists once it has called into the window system, so that the
    // release posted to it from now on is kept.
    PeekMessageW(&msg, nullptr, kReleaseThread, kReleaseThread, PM_NOREMOVE);
    {
        std::lock_guard<std::mutex> lock(Held().mutex);
        if (!held(Held()))
            return;
        Held().ids.push_back(GetCurrentThreadId());
    }
    GetMessageW(&msg, nullptr, kReleaseThread, kReleaseThread);
}

void HoldNewThread() {
    HoldIf([](const HeldThreads& h) { return h.holdingStarts; });
}

void HoldBeforeSend(UINT message) {
    HoldIf([message](const HeldThreads& h) { return h.heldSend != 0 && h.heldSend == message; });
}

void ReleaseAllHeld() {
    std::vector<DWORD> ids;
    {
        std::lock_guard<std::mutex> lock(Held().mutex);
        Held().holdingStarts = false;
        Held().heldSend = 0;
        ids.swap(Held().ids);
    }
    fault::SetThreadStartHook(nullptr);
    SetCrossThreadSendHook(nullptr);
    for (DWORD id : ids)
        PostThreadMessageW(id, kReleaseThread, 0, 0);
}

}  // namespace

void HoldCallingThread() {
    HoldIf([](const HeldThreads&) { return true; });
}

Program::Program() : dir_(MakeTempDir()) {}

Program::~Program() {
    if (running_.load() && !outcome_->finished.load()) {
        DeliverInput(Event(BackendEvent::Quit));
        WaitFinished(5000);
    }
    ReleaseAllHeld();
    fault::SetThreadCreationFails(false);
    if (thread_.joinable()) {
        if (outcome_->finished.load())
            thread_.join();
        else
            thread_.detach();  // a program that never ends; the process ends it
    }
    SetModulePathOverride(u"");
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

bool Program::Start(EntryPoint entry, const std::u16string& commandLine) {
    if (!entry || running_.load() || dir_.empty())
        return false;
    IsolateInstances();
    if (!keepUserFolders_)
        IsolateUserFolders();
    InstallShell();  // the taskbar strip, as the layer's main sets it up
    SelectBackend(&kHeadlessBackend);
    SetDeviceScale(scale_);
    ExcludeCallingThreadFromIdle();
    const std::string program = programPath_.empty() ? Path("program") : programPath_;
    SetModulePathOverride(DevicePathFromHost(program));
    running_ = true;
    thread_ = std::thread([outcome = outcome_, entry, commandLine] {
        std::u16string line = commandLine;
        int code = entry(QvProgramInstance(), nullptr, line.data(), SW_SHOW);
        outcome->exitCode = code;
        outcome->finished = true;
    });
    return WaitIdle();
}

bool Program::WaitIdle(int timeoutMs) {
    if (!running_.load())
        return false;
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (outcome_->finished.load())
            return true;
        if (ProgramIdle(1)) {
            // Seen twice a moment apart, so a thread between two waits is not taken for idle.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (outcome_->finished.load() || ProgramIdle(1))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

bool Program::WaitFinished(int timeoutMs) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (outcome_->finished.load())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return outcome_->finished.load();
}

bool Program::Close() {
    if (!running_.load() || outcome_->finished.load())
        return false;
    DeliverInput(Event(BackendEvent::Quit));
    return WaitFinished();
}

void Program::HoldNewThreads(bool hold) {
    {
        std::lock_guard<std::mutex> lock(Held().mutex);
        Held().holdingStarts = hold;
    }
    fault::SetThreadStartHook(hold ? HoldNewThread : nullptr);
}

void Program::HoldSends(UINT message) {
    {
        std::lock_guard<std::mutex> lock(Held().mutex);
        Held().heldSend = message;
    }
    SetCrossThreadSendHook(message ? HoldBeforeSend : nullptr);
}

bool Program::ReleaseThreads() {
    ReleaseAllHeld();
    return WaitIdle();
}

void Program::FailThreadCreation(bool fail) {
    fault::SetThreadCreationFails(fail);
}

bool Program::Deliver(const BackendEvent& event) {
    // Releases always reach the device, so no key or stylus stays down for the next program
    // when a press ended this one.
    bool release = event.kind == BackendEvent::KeyUp || event.kind == BackendEvent::StylusUp;
    if (!running_.load() || (outcome_->finished.load() && !release))
        return false;
    DeliverInput(event);
    return WaitIdle();
}

bool Program::Tap(int x, int y) {
    return StylusDown(x, y) && StylusUp(x, y);
}

bool Program::Hold(int x, int y) {
    return Deliver(Event(BackendEvent::HoldDown, x, y)) && StylusUp(x, y);
}

bool Program::StylusDown(int x, int y) {
    return Deliver(Event(BackendEvent::StylusDown, x, y));
}
bool Program::StylusMove(int x, int y) {
    return Deliver(Event(BackendEvent::StylusMove, x, y));
}
bool Program::StylusUp(int x, int y) {
    return Deliver(Event(BackendEvent::StylusUp, x, y));
}

bool Program::Drag(int x0, int y0, int x1, int y1, int steps) {
    if (!StylusDown(x0, y0))
        return false;
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
        if (!StylusMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps))
            return false;
    return StylusUp(x1, y1);
}

bool Program::Wheel(int x, int y, int delta) {
    BackendEvent e = Event(BackendEvent::Wheel, x, y);
    e.delta = delta;
    return Deliver(e);
}

bool Program::KeyDown(UINT vk) {
    BackendEvent e = Event(BackendEvent::KeyDown);
    e.vk = vk;
    return Deliver(e);
}

bool Program::KeyUp(UINT vk) {
    BackendEvent e = Event(BackendEvent::KeyUp);
    e.vk = vk;
    return Deliver(e);
}

bool Program::Press(UINT vk, UINT modifier) {
    if (modifier && !KeyDown(modifier))
        return false;
    bool ok = KeyDown(vk);
    ok = KeyUp(vk) && ok;
    if (modifier)
        ok = KeyUp(modifier) && ok;
    return ok;
}

bool Program::Type(const std::u16string& text) {
    for (char16_t c : text) {
        BackendEvent e = Event(BackendEvent::Char);
        e.ch = c;
        if (!Deliver(e))
            return false;
    }
    return true;
}

bool Program::SetScale(int scale) {
    if (scale < 1 || scale > kMaxDeviceScale)
        return false;
    scale_ = scale;
    if (!running_.load())
        return true;
    BackendEvent e = Event(BackendEvent::ScaleChanged, scale);
    return Deliver(e);
}

bool Program::Advance(int64_t ms) {
    if (!WaitIdle())
        return false;
    const Backend& clock = ActiveBackend();
    int64_t target = clock.NowMs() + std::max<int64_t>(ms, 0);
    while (clock.NowMs() < target) {
        int64_t now = clock.NowMs();
        int64_t next = NextTimerDue();
        int64_t step =
            (next < 0 || next > target) ? target - now : std::max<int64_t>(next - now, 1);
        HeadlessAdvanceClock(step);
        if (!WaitIdle())
            return false;
    }
    return true;
}

std::u16string Program::Text(HWND window) const {
    int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(got));
    return text;
}

std::u16string Program::Clipboard() const {
    return HeadlessHostClipboard();
}

void Program::SetHostSelection(const std::u16string* text) {
    HeadlessSetHostSelection(text);
}

void Program::SetHostClipboard(const std::u16string& text) {
    HeadlessSetHostClipboard(text);
}

bool Program::AnswerDialog(int command) {
    HWND active = GetForegroundWindow();
    // A message box may have no owner: the dialog functions' windows count as dialogs too.
    if (!active || (!GetWindow(active, GW_OWNER) && !IsDialogWindow(active)))
        return false;
    if (!PostMessageW(active, WM_COMMAND, MAKEWPARAM(command, 0), 0))
        return false;
    return WaitIdle();
}

Surface Program::Screen() const {
    return ComposeScreen();
}

bool Program::SaveScreen(const std::string& hostPath) const {
    return SavePng(ComposeScreen(), hostPath);
}

}  // namespace qv::testkit
