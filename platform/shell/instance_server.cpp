#include "shell/instance_server.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <thread>

#include "shell/instance_socket.h"

namespace qv {
namespace {

// How many waiting connections one round takes from the listener, so that answering those
// already open is never put off for long by a crowd at the door.
constexpr int kAcceptsPerRound = 64;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Connection {
    int fd = -1;
    int64_t deadline = 0;
};

// Answers the request waiting on `fd` and closes it; false (nothing done) while none has come.
bool AnswerIfWaiting(int fd, std::vector<unsigned char>& buffer, const RequestHandler& handler) {
    InstanceRequest request;
    InstanceReply reply;
    switch (ReadWaitingRequest(fd, buffer, &request)) {
        case ReadResult::kNothingYet:
            return false;
        case ReadResult::kMalformed:
            break;
        case ReadResult::kRequest:
            reply = handler(request);
            break;
    }
    // The reply is far smaller than any socket buffer, so this never waits; a peer that has gone
    // simply does not get it.
    send(fd, &reply, sizeof reply, MSG_NOSIGNAL | MSG_DONTWAIT);
    close(fd);
    return true;
}

}  // namespace

ReadResult ReadWaitingRequest(int fd, std::vector<unsigned char>& buffer,
                              InstanceRequest* request) {
    buffer.resize(kMaxRequestBytes);
    // MSG_TRUNC: the message's whole length, so that one longer than any request is refused
    // rather than read in part.
    ssize_t got = recv(fd, buffer.data(), buffer.size(), MSG_TRUNC | MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return ReadResult::kNothingYet;
    if (got <= 0 || static_cast<size_t>(got) > buffer.size() ||
        !DecodeRequest(buffer.data(), static_cast<size_t>(got), request))
        return ReadResult::kMalformed;
    return ReadResult::kRequest;
}

void ServeConnections(int listener, const RequestHandler& handler) {
    std::deque<Connection> open;  // in the order they were accepted, so by deadline too
    std::vector<pollfd> polled;
    std::vector<unsigned char> buffer(kMaxRequestBytes);
    // Accepting stops when none waits, instead of waiting for the next.
    fcntl(listener, F_SETFL, fcntl(listener, F_GETFL) | O_NONBLOCK);
    for (;;) {
        polled.clear();
        polled.push_back({listener, POLLIN, 0});
        for (const Connection& connection : open)
            polled.push_back({connection.fd, POLLIN, 0});
        int timeout = -1;
        if (!open.empty())
            timeout = static_cast<int>(std::max<int64_t>(0, open.front().deadline - NowMs()));
        if (poll(polled.data(), polled.size(), timeout) < 0) {
            if (errno != EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }

        // Those whose request (or end) has come are answered; those past their deadline are
        // given up on.
        const int64_t now = NowMs();
        std::deque<Connection> still;
        for (size_t i = 0; i < open.size(); ++i) {
            if (polled[i + 1].revents != 0 && AnswerIfWaiting(open[i].fd, buffer, handler))
                continue;
            if (open[i].deadline <= now) {
                close(open[i].fd);
                continue;
            }
            still.push_back(open[i]);
        }
        open.swap(still);

        if (!(polled[0].revents & POLLIN))
            continue;
        for (int taken = 0; taken < kAcceptsPerRound; ++taken) {
            int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                // Out of descriptors, say: a pause, rather than a loop that spins.
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR &&
                    errno != ECONNABORTED)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                break;
            }
            if (!PeerIsOurUser(fd)) {
                close(fd);
                continue;
            }
            // A peer that sent its request with the connection is answered at once.
            if (AnswerIfWaiting(fd, buffer, handler))
                continue;
            if (open.size() >= kMaxOpenConnections) {
                close(open.front().fd);  // the oldest of those that have said nothing
                open.pop_front();
            }
            open.push_back({fd, NowMs() + kServeWaitMs});
        }
    }
}

}  // namespace qv
