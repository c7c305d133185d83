// quelvar-dict build interrupted: SIGINT, SIGTERM and SIGHUP take away the temporary files and
// the folders the build made and end it with the signal; the temporary files of a build killed
// outright go with the next build into that folder, while those of a build still running, and
// the user's own files, stay. The input is a named pipe, so the build waits, part files made,
// for as long as the test wants.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "test_files.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.insert(item.path().filename().string());
    return names;
}

// A build reading a named pipe, started as its own process.
class PipedBuild {
  public:
    PipedBuild(const qvtest::TempDir& dir, const std::string& stem, const std::string& out)
        : input_(dir.Host(stem + ".tsv")), out_(out), stem_(stem) {
        EXPECT_EQ(mkfifo(input_.c_str(), 0600), 0);
        pid_ = fork();
        if (pid_ == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string tool = std::string(QV_BIN_DIR) + "/quelvar-dict";
            execl(tool.c_str(), tool.c_str(), "build", input_.c_str(), out_.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PipedBuild() {
        if (writer_ >= 0)
            close(writer_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Opens the pipe, writes a few entries and waits until the title file has them.
    bool Feed() {
        writer_ = open(input_.c_str(), O_WRONLY);
        if (writer_ < 0)
            return false;
        std::string lines;
        for (int n = 0; n < 50; ++n)
            lines += "word" + std::to_string(n) + "\ttext " + std::to_string(n) + "\n";
        if (write(writer_, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size()))
            return false;
        return fs::exists(out_ + "/" + stem_ + "_title.dat.part") &&
               fs::exists(out_ + "/" + stem_ + "_content.dat.part");
    }
    // Ends the input; the build then finishes.
    void EndInput() {
        close(writer_);
        writer_ = -1;
    }
    // The raw status of the process once it has ended.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    void Signal(int signal) { kill(pid_, signal); }

  private:
    std::string input_, out_, stem_;
    pid_t pid_ = -1;
    int writer_ = -1;
};

TEST(BuildInterrupt, EachSignalTakesAwayWhatTheBuildMadeAndEndsWithIt) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        qvtest::TempDir dir;
        qvtest::MakeDir(dir.Host("kept"));
        qvtest::WriteFile(dir.Host("kept/notes.txt"), "mine");
        {
            // Into folders the build makes, and into one that was there.
            PipedBuild made(dir, "words", dir.Host("new/deeper/out"));
            PipedBuild there(dir, "other", dir.Host("kept"));
            ASSERT_TRUE(made.Feed());
            ASSERT_TRUE(there.Feed());
            made.Signal(signal);
            there.Signal(signal);
            for (PipedBuild* build : {&made, &there}) {
                int status = build->Wait();
                EXPECT_TRUE(WIFSIGNALED(status));
                EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signal);
            }
        }
        EXPECT_FALSE(fs::exists(dir.Host("new")));
        EXPECT_EQ(Names(dir.Host("kept")), std::set<std::string>{"notes.txt"});
    }
}

TEST(BuildInterrupt, AKilledBuildsFilesGoWithTheNextBuildIntoItsFolder) {
    qvtest::TempDir dir;
    const std::string out = dir.Host("out");
    qvtest::MakeDir(out);
    qvtest::WriteFile(out + "/notes.part", "mine");  // not a name a build leaves
    {
        PipedBuild killed(dir, "killed", out);
        ASSERT_TRUE(killed.Feed());
        killed.Signal(SIGKILL);
        killed.Wait();
    }
    EXPECT_EQ(Names(out), (std::set<std::string>{"killed_content.dat.part", "killed_title.dat.part",
                                                 "notes.part"}));

    // A build still running into the folder keeps its files through the next build's look.
    PipedBuild running(dir, "running", out);
    ASSERT_TRUE(running.Feed());
    qvtest::WriteFile(dir.Host("small.tsv"), "好\tgood\n");
    qvtest::ToolResult next = qvtest::RunQuelvarDict(dir, {"build", dir.Host("small.tsv"), out});
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(Names(out),
              (std::set<std::string>{"notes.part", "running_content.dat.part",
                                     "running_title.dat.part", "small.ini", "small_content.dat",
                                     "small_index.dat", "small_keys.dat", "small_title.dat"}));
    running.EndInput();
    int status = running.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(out + "/running.ini"));
    EXPECT_FALSE(fs::exists(out + "/running_title.dat.part"));
}

}  // namespace
