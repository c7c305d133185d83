// A client of the single-instance sockets that behaves as no program does, for the tests of the
// serving side and for measuring it:
//   instance_client hold N
//       opens N connections to every process of ours in the instance folder and sends nothing
//       on them; prints "holding N" and keeps them open until its standard input ends
//   instance_client flood N THREADS CLASS TITLE DATA WORD
//       finds the window of CLASS and TITLE and hands it N copies of WORD (WM_COPYDATA with
//       dwData DATA, in hexadecimal, and WORD as UTF-16) from THREADS threads at once, each on a
//       connection of its own, as fast as they are taken; prints "taken M of N"
// Ends with status 2 on a usage error, 1 when there is nothing to connect to.
#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kernel/utf.h"
#include "shell/instance_folder.h"
#include "shell/instance_registry.h"
#include "shell/instance_socket.h"

namespace {

int Hold(long count) {
    std::optional<std::string> folder = qv::InstanceFolder();
    if (!folder)
        return 1;
    std::vector<std::string> sockets;
    if (DIR* dir = opendir(folder->c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (qv::PidFromSocketName(entry->d_name) != 0)
                sockets.push_back(*folder + "/" + entry->d_name);
        }
        closedir(dir);
    }
    if (sockets.empty())
        return 1;
    std::vector<int> open;
    for (const std::string& path : sockets) {
        for (long i = 0; i < count; ++i) {
            int fd = -1;
            if (qv::ConnectToInstance(path, &fd) == qv::ConnectResult::Connected)
                open.push_back(fd);
        }
    }
    std::printf("holding %zu\n", open.size());
    std::fflush(stdout);
    char byte;
    while (read(0, &byte, 1) > 0) {
    }
    for (int fd : open)
        close(fd);
    return 0;
}

int Flood(long count, long threads, const char* className, const char* title, uint64_t data,
          const char* word) {
    qv::EnableInstanceRegistry();
    std::u16string wideClass = qv::Utf8ToUtf16(className);
    std::u16string wideTitle = qv::Utf8ToUtf16(title);
    HWND window = qv::FindRemoteWindow(wideClass.c_str(), wideTitle.c_str());
    if (!window)
        return 1;
    const std::u16string text = qv::Utf8ToUtf16(word);
    std::atomic<long> next{0}, taken{0};
    std::vector<std::thread> senders;
    for (long t = 0; t < threads; ++t) {
        senders.emplace_back([&] {
            while (next.fetch_add(1) < count) {
                if (qv::SendRemoteCopyData(window, data, text.data(), text.size() * 2))
                    taken.fetch_add(1);
            }
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    std::printf("taken %ld of %ld\n", taken.load(), count);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "hold")
        return Hold(std::strtol(argv[2], nullptr, 10));
    if (argc == 8 && std::string(argv[1]) == "flood") {
        return Flood(std::strtol(argv[2], nullptr, 10), std::strtol(argv[3], nullptr, 10), argv[4],
                     argv[5], std::strtoull(argv[6], nullptr, 16), argv[7]);
    }
    std::fprintf(stderr, "usage: instance_client hold N | flood N THREADS CLASS TITLE DATA WORD\n");
    return 2;
}
