// The layer's main. It chooses the backend (the headless one when QV_BACKEND=headless asks for
// it, the SDL window otherwise), opens it, installs the shell, lets other processes find this
// one's windows (and this one theirs), and calls the program's WinMain
// with SW_SHOW and the command line's arguments. When WinMain returns, the process ends at
// once with its result, whatever other threads are doing: standard output and error are
// flushed, then the process exits without running destructors or waiting for anyone.
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "backend/backend.h"
#include "kernel/utf.h"
#include "platform.h"
#include "shell/instance_registry.h"
#include "shell/shell_setup.h"

namespace {

[[noreturn]] void EndProcess(int code) {
    // A stream that another thread holds locked (say, blocked writing to a full pipe) is left
    // alone rather than waited for.
    for (FILE* stream : {stdout, stderr}) {
        if (ftrylockfile(stream) == 0) {
            fflush_unlocked(stream);
            funlockfile(stream);
        }
    }
    _exit(code);
}

// NULL (with one line on stderr) for a QV_BACKEND that names no backend.
const qv::Backend* ChooseBackend() {
    const char* name = std::getenv("QV_BACKEND");
    if (!name || !*name || std::strcmp(name, "sdl") == 0)
        return &qv::kSdlBackend;
    if (std::strcmp(name, "headless") == 0)
        return &qv::kHeadlessBackend;
    std::fprintf(stderr, "%s: QV_BACKEND must be \"sdl\" or \"headless\", not \"%s\"\n",
                 program_invocation_short_name, name);
    return nullptr;
}

// The arguments after the program's name, separated by spaces; one with a space, a tab or a
// quote in it is quoted, its quotes and the backslashes before them escaped.
std::u16string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        std::string arg = argv[i];
        if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
            line += arg;
            continue;
        }
        line += '"';
        size_t backslashes = 0;
        for (char c : arg) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(2 * backslashes, '\\');
        line += '"';
    }
    return qv::Utf8ToUtf16(line);
}

}  // namespace

int main(int argc, char** argv) {
    const qv::Backend* backend = ChooseBackend();
    if (!backend)
        EndProcess(1);
    qv::SelectBackend(backend);
    // Without a display there is no device to run on: the backend has said why in one line.
    if (!backend->Init())
        EndProcess(1);
    qv::InstallShell();
    qv::EnableInstanceRegistry();
    std::u16string commandLine = CommandLine(argc, argv);
    int result = WinMain(QvProgramInstance(), nullptr, commandLine.data(), SW_SHOW);
    qv::WithdrawInstance();
    EndProcess(result);
}
