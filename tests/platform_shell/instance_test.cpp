// Single instance across processes: a helper process registers a window, this process finds
// it, raises it, and watches it change title and go away; stale sockets, private folders and
// malformed requests.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "kernel/handle_table.h"
#include "platform.h"
#include "shell/instance_folder.h"
#include "shell/instance_registry.h"
#include "shell/instance_server.h"
#include "shell/instance_socket.h"
#include "user/copy_data.h"

namespace qv {
namespace {

constexpr uid_t kNobody = 65534;

// Leaves a socket file at `path` that nobody listens on. Async-signal-safe, so that a forked
// child may call it before exec.
void LeaveStaleSocket(const char* path) {
    int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    size_t length = strlen(path);
    if (fd < 0 || length >= sizeof address.sun_path)
        _exit(90);
    memcpy(address.sun_path, path, length + 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        _exit(91);
    close(fd);
}

// Appends the decimal digits of `value`; async-signal-safe.
void AppendNumber(char* text, long value) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    char* end = text + strlen(text);
    while (n > 0)
        *end++ = digits[--n];
    *end = '\0';
}

// The helper process, talked to through its standard input and output.
class Helper {
  public:
    // `staleFolder`: leave a stale socket at the helper's own future name in this folder first,
    // as a dead process with the same process id would have.
    bool Start(const char* className, const char* title, const char* staleFolder = nullptr,
               const char* option = nullptr) {
        return StartProgram("instance_helper", className, title, option, staleFolder);
    }

    // A test program of the bin folder with up to three arguments.
    bool StartProgram(const char* name, const char* first, const char* second = nullptr,
                      const char* third = nullptr, const char* staleFolder = nullptr) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return false;
        std::string program = std::string(QV_BIN_DIR) + "/" + name;
        char stalePath[200] = {};
        if (staleFolder)
            snprintf(stalePath, sizeof stalePath, "%s/w", staleFolder);
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            if (staleFolder) {
                AppendNumber(stalePath, getpid());
                LeaveStaleSocket(stalePath);
            }
            dup2(in[0], 0);
            dup2(out[1], 1);
            execl(program.c_str(), program.c_str(), first, second, third,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
        return true;
    }

    // The next line of output, or "" after 10 seconds or at its end.
    std::string ReadLine() {
        for (;;) {
            size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd p{output_, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0)
                return "";
            char chunk[256];
            ssize_t got = read(output_, chunk, sizeof chunk);
            if (got <= 0)
                return "";
            buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

    void Send(const std::string& line) {
        std::string text = line + "\n";
        ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    void Kill() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid() const { return pid_; }
    // Ends the program's standard input.
    void CloseInput() {
        if (input_ >= 0)
            close(input_);
        input_ = -1;
    }
    // The process has been waited for elsewhere.
    void Forget() { pid_ = -1; }

    ~Helper() {
        Kill();
        if (input_ >= 0)
            close(input_);
        if (output_ >= 0)
            close(output_);
    }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffer_;
};

// Each test has its own runtime folder, so that it sees only its own helpers.
class InstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/qv-instance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtime_ = pattern;
        folder_ = runtime_ + "/quelvar";
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        EnableInstanceRegistry();
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }

    static uintptr_t Value(HWND window) { return reinterpret_cast<uintptr_t>(window); }

    std::string runtime_;
    std::string folder_;
};

TEST_F(InstanceTest, SecondProcessFindsTheFirstsWindowAndRaisesIt) {
    Helper first;
    ASSERT_TRUE(first.Start("Tobrim", "Quelvar"));
    ASSERT_EQ(first.ReadLine(), "ready 5a5a0");

    HWND window = FindRemoteWindow(u"Tobrim", u"Quelvar");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(KindOfHandle(Value(window)), HandleKind::RemoteWindow);
    EXPECT_TRUE(IsRemoteWindow(window));
    // The same window found again, by any of the ways FindWindowW allows, is the same handle.
    EXPECT_EQ(FindRemoteWindow(u"Tobrim", u"Quelvar"), window);
    EXPECT_EQ(FindRemoteWindow(nullptr, u"Quelvar"), window);
    EXPECT_EQ(FindRemoteWindow(u"Tobrim", nullptr), window);
    EXPECT_EQ(FindRemoteWindow(u"Tobrim", u"Quelvar "), nullptr);
    EXPECT_EQ(FindRemoteWindow(u"Other", nullptr), nullptr);
    EXPECT_EQ(FindRemoteWindow(u"Tobrim", u""), nullptr);

    // The program passes its handle with bit 0 set; the request arrives all the same.
    EXPECT_TRUE(RaiseRemoteWindow(reinterpret_cast<HWND>(Value(window) | 1)));
    EXPECT_EQ(first.ReadLine(), "raised 5a5a0");
}

TEST_F(InstanceTest, ASecondProgramFindsTheFirstsWindowAndBringsItToTheFront) {
    // Both on the layer's main and the headless backend, through FindWindowW and
    // SetForegroundWindow as the program's start-up uses them.
    setenv("QV_BACKEND", "headless", 1);
    Helper first;
    ASSERT_TRUE(first.StartProgram("instance_program", "first"));
    ASSERT_EQ(first.ReadLine(), "ready");
    Helper second;
    ASSERT_TRUE(second.StartProgram("instance_program", "second"));
    EXPECT_EQ(second.ReadLine(), "found");
    EXPECT_EQ(second.ReadLine(), "raised");
    EXPECT_EQ(first.ReadLine(), "activated");
    first.Kill();
    // With the first program gone, a new one finds nothing.
    Helper third;
    ASSERT_TRUE(third.StartProgram("instance_program", "second"));
    EXPECT_EQ(third.ReadLine(), "none");
    unsetenv("QV_BACKEND");
}

TEST_F(InstanceTest, AProcessThatNeverEnabledTheRegistryIsNotFound) {
    Helper unlisted;
    ASSERT_TRUE(unlisted.Start("Tobrim", "Quelvar", nullptr, "unlisted"));
    ASSERT_EQ(unlisted.ReadLine(), "ready 5a5a0");
    EXPECT_EQ(FindRemoteWindow(u"Tobrim", u"Quelvar"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(InstanceSocketPath(folder_, unlisted.pid())));
}

TEST_F(InstanceTest, MatchesTheWindowsCurrentTitleAndForgetsAClosedWindow) {
    Helper first;
    ASSERT_TRUE(first.Start("Tobrim", "Quelvar"));
    ASSERT_EQ(first.ReadLine(), "ready 5a5a0");
    HWND window = FindRemoteWindow(u"Tobrim", u"Quelvar");
    ASSERT_NE(window, nullptr);

    first.Send("title 搜索中");
    ASSERT_EQ(first.ReadLine(), "ok");
    EXPECT_EQ(FindRemoteWindow(u"Tobrim", u"Quelvar"), nullptr);
    EXPECT_EQ(FindRemoteWindow(u"Tobrim", u"搜索中"), window);

    first.Send("close");
    ASSERT_EQ(first.ReadLine(), "ok");
    EXPECT_EQ(FindRemoteWindow(nullptr, nullptr), nullptr);
    EXPECT_FALSE(RaiseRemoteWindow(window));
    // Still the process is there and answering: only its window has gone.
    EXPECT_TRUE(std::filesystem::exists(InstanceSocketPath(folder_, first.pid())));
}

TEST_F(InstanceTest, ProcessesAnsweringEachOtherDoNotAskOnInACircle) {
    // Both helpers look beyond themselves as FindWindowW does. Whichever is asked first must
    // answer with a window of its own or none, never pass on a handle of its own finding.
    Helper first, second;
    ASSERT_TRUE(first.Start("Tobrim", "First"));
    ASSERT_EQ(first.ReadLine(), "ready 5a5a0");
    ASSERT_TRUE(second.Start("Tobrim", "Second"));
    ASSERT_EQ(second.ReadLine(), "ready 5a5a0");

    EXPECT_EQ(FindRemoteWindow(u"Tobrim", u"Nobody"), nullptr);
    for (Helper* helper : {&first, &second}) {
        HWND window = FindRemoteWindow(u"Tobrim", helper == &first ? u"First" : u"Second");
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(RaiseRemoteWindow(window));
        EXPECT_EQ(helper->ReadLine(), "raised 5a5a0");
    }
}

TEST_F(InstanceTest, AWindowOfAProcessThatEndedIsNotRaisedAndItsSocketIsRemoved) {
    Helper first;
    ASSERT_TRUE(first.Start("Tobrim", "Quelvar"));
    ASSERT_EQ(first.ReadLine(), "ready 5a5a0");
    HWND window = FindRemoteWindow(u"Tobrim", u"Quelvar");
    ASSERT_NE(window, nullptr);
    std::string socketPath = InstanceSocketPath(folder_, first.pid());
    first.Kill();  // ends without a chance to clean up, as the program's own ending does

    EXPECT_FALSE(RaiseRemoteWindow(window));
    EXPECT_FALSE(std::filesystem::exists(socketPath));
    EXPECT_EQ(FindRemoteWindow(u"Tobrim", u"Quelvar"), nullptr);
}

TEST_F(InstanceTest, AStaleSocketFromADeadProcessIsReplacedOrRemoved) {
    ASSERT_TRUE(EnsurePrivateFolder(folder_));
    // A dead process with another id left its socket behind: finding skips and removes it.
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) {
        LeaveStaleSocket(InstanceSocketPath(folder_, getpid()).c_str());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(dead, &status, 0), dead);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string deadPath = InstanceSocketPath(folder_, dead);
    ASSERT_TRUE(std::filesystem::is_socket(deadPath));

    // A dead process that had the helper's id left its socket at the helper's name: the helper
    // takes the name over.
    Helper first;
    ASSERT_TRUE(first.Start("Tobrim", "Quelvar", folder_.c_str()));
    ASSERT_EQ(first.ReadLine(), "ready 5a5a0");

    EXPECT_NE(FindRemoteWindow(u"Tobrim", u"Quelvar"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(deadPath));
}

TEST_F(InstanceTest, TheFolderAndTheSocketAreOurUsersOnly) {
    Helper first;
    ASSERT_TRUE(first.Start("Tobrim", "Quelvar"));
    ASSERT_EQ(first.ReadLine(), "ready 5a5a0");

    struct stat info;
    ASSERT_EQ(lstat(folder_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    std::string socketPath = InstanceSocketPath(folder_, first.pid());
    ASSERT_EQ(lstat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    if (geteuid() != 0)
        GTEST_SKIP() << "connecting as another user needs root";
    // Another user can neither reach the socket nor, when let through, talk to it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(3);
        int fd = -1;
        _exit(ConnectToInstance(socketPath, &fd) == ConnectResult::Connected ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(InstanceTest, MalformedRequestsGetNothingAndTheProcessGoesOnAnswering) {
    Helper first;
    ASSERT_TRUE(first.Start("Tobrim", "Quelvar"));
    ASSERT_EQ(first.ReadLine(), "ready 5a5a0");
    std::string socketPath = InstanceSocketPath(folder_, first.pid());

    const std::string requests[] = {
        std::string("x"),                          // shorter than a header
        std::string(24, '\xFF'),                   // a header of nonsense
        std::string(kMaxRequestBytes + 100, 'Q'),  // larger than any request
    };
    for (const std::string& request : requests) {
        int fd = -1;
        ASSERT_EQ(ConnectToInstance(socketPath, &fd), ConnectResult::Connected);
        ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        InstanceReply reply;
        reply.window = 99;
        EXPECT_EQ(recv(fd, &reply, sizeof reply, 0), static_cast<ssize_t>(sizeof reply));
        EXPECT_EQ(reply.window, 0u);
        EXPECT_EQ(reply.status, 0u);
        close(fd);
    }
    // A peer that connects and says nothing is given up on, and others are answered after it.
    int silent = -1;
    ASSERT_EQ(ConnectToInstance(socketPath, &silent), ConnectResult::Connected);
    EXPECT_NE(FindRemoteWindow(u"Tobrim", u"Quelvar"), nullptr);
    close(silent);
}

// Connections that say nothing cost only their slots: beyond kMaxOpenConnections the oldest is
// closed, the others are closed at their deadline, and a request is answered meanwhile.
TEST_F(InstanceTest, IdleConnectionsAreClosedOldestFirstAndBlockNoOne) {
    Helper first;
    ASSERT_TRUE(first.Start("Tobrim", "Quelvar"));
    ASSERT_EQ(first.ReadLine(), "ready 5a5a0");
    const std::string socketPath = InstanceSocketPath(folder_, first.pid());
    constexpr size_t kBeyond = 8;
    std::vector<int> idle;
    for (size_t i = 0; i < kMaxOpenConnections + kBeyond; ++i) {
        int fd = -1;
        ASSERT_EQ(ConnectToInstance(socketPath, &fd), ConnectResult::Connected);
        idle.push_back(fd);
    }
    // Closed by the other end: readable, and the end of the connection without a reply.
    auto closed = [](int fd, int waitMs) {
        pollfd p{fd, POLLIN, 0};
        char byte;
        return poll(&p, 1, waitMs) == 1 && recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    };
    for (size_t i = 0; i < kBeyond; ++i)
        EXPECT_TRUE(closed(idle[i], 5000)) << "connection " << i;
    for (size_t i = kBeyond; i < idle.size(); ++i)
        EXPECT_FALSE(closed(idle[i], 0)) << "connection " << i;
    HWND window = FindRemoteWindow(u"Tobrim", u"Quelvar");
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(RaiseRemoteWindow(window));
    EXPECT_EQ(first.ReadLine(), "raised 5a5a0");
    for (size_t i = kBeyond; i < idle.size(); ++i)
        EXPECT_TRUE(closed(idle[i], kServeWaitMs + 5000)) << "connection " << i;
    for (int fd : idle)
        close(fd);
}

TEST_F(InstanceTest, AFolderThatIsALinkOrNotOursIsRefusedForTheOneBelowTmp) {
    // Missing: created private. Ours but open to others: made private.
    EXPECT_EQ(InstanceFolder(), folder_);
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    EXPECT_EQ(InstanceFolder(), folder_);
    struct stat info;
    ASSERT_EQ(lstat(folder_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // A symbolic link, even to a private folder of ours, or a file in its place: refused, and
    // the private folder below /tmp is used instead.
    const std::string fallback = "/tmp/quelvar-" + std::to_string(geteuid());
    ASSERT_EQ(rmdir(folder_.c_str()), 0);
    std::string elsewhere = runtime_ + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), folder_.c_str()), 0);
    EXPECT_FALSE(EnsurePrivateFolder(folder_));
    EXPECT_EQ(InstanceFolder(), fallback);
    ASSERT_EQ(unlink(folder_.c_str()), 0);
    int file = open(folder_.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(file, 0);
    close(file);
    EXPECT_FALSE(EnsurePrivateFolder(folder_));
    EXPECT_EQ(InstanceFolder(), fallback);
    ASSERT_EQ(unlink(folder_.c_str()), 0);

    if (geteuid() != 0)
        GTEST_SKIP() << "a folder of another user needs root to make";
    // Another user made the folder first (to squat it): refused, not used.
    ASSERT_EQ(mkdir(folder_.c_str(), 0777), 0);
    ASSERT_EQ(chown(folder_.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(InstanceFolder(), fallback);
    EXPECT_FALSE(EnsurePrivateFolder(folder_));
}

TEST_F(InstanceTest, ARuntimeFolderNotOursFallsBackToTmp) {
    ASSERT_EQ(chmod(runtime_.c_str(), 0755), 0);
    std::string fallback = "/tmp/quelvar-" + std::to_string(geteuid());
    EXPECT_EQ(InstanceFolder(), fallback);
    EXPECT_FALSE(std::filesystem::exists(folder_));
}

// A refused folder is named on standard error by the program that refuses it, and the program
// runs on the folder below /tmp.
TEST_F(InstanceTest, AProgramSaysWhichFolderItRefused) {
    std::string elsewhere = runtime_ + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), folder_.c_str()), 0);
    std::string command = "QV_BACKEND=headless " + std::string(QV_BIN_DIR) +
                          "/instance_program second 2>&1 </dev/null";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char chunk[256];
    while (size_t got = fread(chunk, 1, sizeof chunk, output))
        text.append(chunk, got);
    EXPECT_EQ(pclose(output), 0);
    const std::string fallback = "/tmp/quelvar-" + std::to_string(geteuid());
    EXPECT_EQ(text, "instance_program: not using " + folder_ +
                        " for single instance: it is a symbolic link; using " + fallback +
                        "\nnone\n");
}

// Twenty programs started at the same moment, ten times over: exactly one runs, the others
// hand over to it and end; it gets the front each time. When it closes, its socket file goes.
TEST_F(InstanceTest, TwentySimultaneousStartsLeaveExactlyOneProgram) {
    setenv("QV_BACKEND", "headless", 1);
    constexpr int kStarts = 20;
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<std::unique_ptr<Helper>> programs;
        for (int n = 0; n < kStarts; ++n) {
            programs.push_back(std::make_unique<Helper>());
            ASSERT_TRUE(programs.back()->StartProgram("instance_program", "once"));
        }
        std::vector<size_t> running;
        int handedOver = 0;
        for (size_t n = 0; n < programs.size(); ++n) {
            std::string line = programs[n]->ReadLine();
            if (line == "running")
                running.push_back(n);
            else if (line == "handed over")
                ++handedOver;
        }
        EXPECT_EQ(running.size(), 1u) << "programs running";
        EXPECT_EQ(handedOver, kStarts - 1);
        std::vector<std::string> sockets;
        for (size_t n : running) {
            sockets.push_back(InstanceSocketPath(folder_, programs[n]->pid()));
            EXPECT_TRUE(std::filesystem::exists(sockets.back()));
            programs[n]->CloseInput();
        }
        // Every program ends by itself: those that handed over at once, the one that ran once
        // its input is closed.
        for (const auto& program : programs) {
            int status = -1;
            ASSERT_EQ(waitpid(program->pid(), &status, 0), program->pid());
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            program->Forget();
        }
        for (const std::string& socket : sockets)
            EXPECT_FALSE(std::filesystem::exists(socket));
    }
    unsetenv("QV_BACKEND");
}

TEST_F(InstanceTest, DataReachesTheWindowOfAnotherProcess) {
    Helper first;
    ASSERT_TRUE(first.Start("Tobrim", "Quelvar"));
    ASSERT_EQ(first.ReadLine(), "ready 5a5a0");
    HWND window = FindRemoteWindow(u"Tobrim", u"Quelvar");
    ASSERT_NE(window, nullptr);
    const std::u16string word = u"中国";
    EXPECT_TRUE(SendRemoteCopyData(window, 0x51560001, word.data(), word.size() * 2));
    EXPECT_EQ(first.ReadLine(), "data 51560001 中国");
    EXPECT_TRUE(SendRemoteCopyData(window, 7, nullptr, 0));
    EXPECT_EQ(first.ReadLine(), "data 7 ");
    // More than the limit is not sent; a handle that is no remote window sends nothing.
    std::vector<unsigned char> big(kMaxCopyBytes + 1, 'x');
    EXPECT_FALSE(SendRemoteCopyData(window, 1, big.data(), big.size()));
    EXPECT_FALSE(SendRemoteCopyData(reinterpret_cast<HWND>(uintptr_t{0x4242}), 1, nullptr, 0));
    // A process that has gone takes nothing.
    first.Kill();
    EXPECT_FALSE(SendRemoteCopyData(window, 1, word.data(), word.size() * 2));
}

TEST_F(InstanceTest, TwentyStartsAtOnceHandTheirWordsToTheOneProgram) {
    setenv("QV_BACKEND", "headless", 1);
    constexpr int kStarts = 20;
    std::vector<std::unique_ptr<Helper>> programs;
    for (int n = 0; n < kStarts; ++n) {
        programs.push_back(std::make_unique<Helper>());
        std::string word = "once w" + std::to_string(n);
        ASSERT_TRUE(programs.back()->StartProgram("instance_program", "once",
                                                  ("w" + std::to_string(n)).c_str()));
    }
    std::vector<size_t> running;
    std::set<std::string> handed;
    for (size_t n = 0; n < programs.size(); ++n) {
        std::string line = programs[n]->ReadLine();
        if (line == "running")
            running.push_back(n);
        else if (line == "handed over")
            handed.insert("data w" + std::to_string(n));
    }
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(handed.size(), static_cast<size_t>(kStarts - 1));
    // The running program receives the handed-over words, each once, until its input ends:
    // all of them, unless more came at once than its mailbox holds while its window was busy
    // (a slow machine, a sanitizer), when the oldest gave way to the newer.
    programs[running[0]]->CloseInput();
    std::set<std::string> received;
    for (std::string line; !(line = programs[running[0]]->ReadLine()).empty();)
        EXPECT_TRUE(received.insert(line).second) << line;
    EXPECT_GE(received.size(), std::min(handed.size(), kMaxWaitingCopyData));
    EXPECT_TRUE(std::includes(handed.begin(), handed.end(), received.begin(), received.end()));
    for (const auto& program : programs) {
        int status = -1;
        ASSERT_EQ(waitpid(program->pid(), &status, 0), program->pid());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        program->Forget();
    }
    unsetenv("QV_BACKEND");
}

TEST_F(InstanceTest, AProgramThatDoesNotAnswerGetsNoSecondWindowBesideIt) {
    setenv("QV_BACKEND", "headless", 1);
    Helper first;
    ASSERT_TRUE(first.StartProgram("instance_program", "once"));
    ASSERT_EQ(first.ReadLine(), "running");
    kill(first.pid(), SIGSTOP);
    Helper second;
    ASSERT_TRUE(second.StartProgram("instance_program", "once", "w1"));
    // It says so after the asking side's wait, not the whole wait for a first window.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(second.ReadLine(), "no answer");
    int status = -1;
    ASSERT_EQ(waitpid(second.pid(), &status, 0), second.pid());
    second.Forget();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kWaitForFirstMs));
    kill(first.pid(), SIGCONT);
    first.CloseInput();
    ASSERT_EQ(waitpid(first.pid(), &status, 0), first.pid());
    first.Forget();
    unsetenv("QV_BACKEND");
}

}  // namespace
}  // namespace qv
