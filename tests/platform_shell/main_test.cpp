// The layer's main, run as a separate process: the process ends with WinMain's result as soon
// as WinMain returns, even with a worker blocked in a send; with no display, or a backend
// setting it does not know, it says so in one line and ends with status 1.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

struct Outcome {
    bool exited = false;  // on its own, within the time allowed
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the test program with `arguments` and an environment of exactly `environment`.
Outcome RunProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment) {
    std::string program = std::string(QV_BIN_DIR) + "/exit_program";
    int out[2], err[2];
    Outcome outcome;
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return outcome;
    std::vector<char*> argv{program.data()};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    // Read both pipes until they close (the process and all its threads are gone) or time is
    // up, which counts as the process not ending.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&outcome.out, &outcome.err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char chunk[512];
            ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                texts[i]->append(chunk, static_cast<size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    if (open > 0)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exited = open == 0 && WIFEXITED(status);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (pollfd& f : fds)
        if (f.fd >= 0)
            close(f.fd);
    return outcome;
}

const std::string kHeadless = "QV_BACKEND=headless";

TEST(LayerMain, TheProcessEndsWithWinMainsResultWhileAWorkerIsBlockedInASend) {
    Outcome outcome = RunProgram({"blocked"}, {kHeadless});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 7);
    EXPECT_EQ(outcome.out, "leaving");  // flushed although WinMain did not
}

TEST(LayerMain, WinMainGetsSwShowAndTheArguments) {
    Outcome outcome = RunProgram({"plain", "two words", "a\"quote", "back\\slash\\"}, {kHeadless});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "show=5 line=[plain \"two words\" \"a\\\"quote\" back\\slash\\]\n");
}

TEST(LayerMain, WithoutADisplayOrWithAnUnknownBackendItSaysSoInOneLine) {
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        const char* mentions;
    };
    const Case cases[] = {
        {"no display", {}, "display"},
        {"no display, SDL asked for", {"QV_BACKEND=sdl"}, "display"},
        {"unknown backend", {"QV_BACKEND=vnc"}, "QV_BACKEND"},
    };
    for (const Case& c : cases) {
        Outcome outcome = RunProgram({"plain"}, c.environment);
        EXPECT_TRUE(outcome.exited) << c.what;
        EXPECT_EQ(outcome.status, 1) << c.what;
        EXPECT_EQ(outcome.out, "") << c.what;  // WinMain never ran
        ASSERT_FALSE(outcome.err.empty()) << c.what;
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << c.what << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(c.mentions), std::string::npos) << c.what << ": " << outcome.err;
    }
}

}  // namespace
