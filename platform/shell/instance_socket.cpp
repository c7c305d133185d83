/*
 * Names each process's socket, connects to one and trades a single message each way. An asking
 * process gets a descriptor from ConnectToInstance, whose peer is already checked, and passes it
 * to ExchangeWithInstance. The exchange leaves the descriptor open whether it succeeds or not, so
 * closing it is up to the caller.
 */
#include "shell/instance_socket.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace qv {
std::string InstanceSocketPath(const std::string& folder, pid_t pid) {
    return folder + "/w" + std::to_string(pid);
}

pid_t PidFromSocketName(const char* name) {
    // The first digit must be 1 to 9, so "w", "w0" and "w012" are refused and each pid has one
    // spelling.
    if (name[0] != 'w' || name[1] < '1' || name[1] > '9')
        return 0;
    long long pid = 0;
    for (const char* p = name + 1; *p; ++p) {
        // At most ten digits pass, so the sum stays within 9999999999 and cannot overflow before
        // the range check below.
        if (*p < '0' || *p > '9' || p - name > 10)
            return 0;
        pid = pid * 10 + (*p - '0');
    }
    if (pid > 0x7FFFFFFF)
        return 0;
    return static_cast<pid_t>(pid);
}

void LimitSocketWaits(int fd, int milliseconds) {
    // 2500 ms becomes 2 s and 500000 us; 0 would mean no limit at all.
    timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool PeerIsOurUser(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return false;
    return cred.uid == geteuid();
}

ConnectResult ConnectToInstance(const std::string& path, int* fd) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that just fills sun_path is refused too, because its terminating zero must fit.
    if (path.size() >= sizeof address.sun_path)
        return ConnectResult::Failed;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int s = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (s < 0)
        return ConnectResult::Failed;
    LimitSocketWaits(s, kAskWaitMs);  // also bounds connect() when the listener's backlog is full
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Taken before close, which may overwrite errno.
        bool stale = errno == ECONNREFUSED;
        close(s);
        return stale ? ConnectResult::Stale : ConnectResult::Failed;
    }
    if (!PeerIsOurUser(s)) {
        close(s);
        return ConnectResult::Failed;
    }
    *fd = s;
    return ConnectResult::Connected;
}

bool ExchangeWithInstance(int fd, const InstanceRequest& request, InstanceReply* reply) {
    std::vector<unsigned char> message = EncodeRequest(request);
    if (message.empty())
        return false;
    if (send(fd, message.data(), message.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(message.size()))
        return false;
    InstanceReply answer;
    // MSG_TRUNC reports the message's full length, so an overlong reply fails the size check
    // instead of passing as a cut one.
    ssize_t got = recv(fd, &answer, sizeof answer, MSG_TRUNC);
    if (got != static_cast<ssize_t>(sizeof answer) || answer.magic != kInstanceMagic)
        return false;
    *reply = answer;
    return true;
}

}  // namespace qv
