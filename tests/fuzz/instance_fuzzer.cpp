// Fuzz target: the single-instance socket's request reader. Whatever a peer sends in one
// message (random bytes, a header cut short, names or data whose lengths run past the message
// or claim gigabytes, a message longer than any request) is read without blocking and refused
// unless it is one well-formed request; a request read is exactly what its sender encoded, and
// within the limits; nothing of it is left for the next read.
//
// Input: [selector:1][message...]. Selector bit 0 pads the message with zeros to one byte more
// than the largest request, bit 1 to exactly the largest request.
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "fuzz_support.h"
#include "shell/instance_protocol.h"
#include "shell/instance_server.h"

namespace {

// One connected pair for the whole run: [0] sends as a peer would, [1] is read as the serving
// side reads an accepted connection.
const int* Pair() {
    static int pair[2] = {-1, -1};
    if (pair[0] < 0) {
        FUZZ_CHECK(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) == 0);
        int room = 4 * static_cast<int>(qv::kMaxRequestBytes);
        setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    }
    return pair;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::ByteReader input(data, size);
    const uint8_t selector = input.Byte();
    std::string_view rest = input.Rest();
    std::vector<unsigned char> message(rest.begin(), rest.end());
    if (selector & 1)
        message.resize(std::max(message.size(), qv::kMaxRequestBytes + 1), 0);
    else if (selector & 2)
        message.resize(qv::kMaxRequestBytes, 0);

    const int* pair = Pair();
    FUZZ_CHECK(send(pair[0], message.data(), message.size(), MSG_DONTWAIT) ==
               static_cast<ssize_t>(message.size()));
    std::vector<unsigned char> buffer;
    qv::InstanceRequest request;
    const qv::ReadResult result = qv::ReadWaitingRequest(pair[1], buffer, &request);

    qv::InstanceRequest direct;
    const bool wellFormed = message.size() <= qv::kMaxRequestBytes &&
                            qv::DecodeRequest(message.data(), message.size(), &direct);
    FUZZ_CHECK(result == (wellFormed ? qv::ReadResult::kRequest : qv::ReadResult::kMalformed));
    if (wellFormed) {
        FUZZ_CHECK(qv::EncodeRequest(request) == message);
        FUZZ_CHECK(!request.className || request.className->size() <= qv::kMaxNameUnits);
        FUZZ_CHECK(!request.title || request.title->size() <= qv::kMaxNameUnits);
        FUZZ_CHECK(request.bytes.size() <= qv::kMaxCopyBytes);
        FUZZ_CHECK(request.op == qv::InstanceOp::CopyData || request.bytes.empty());
    }
    // The message was taken whole: the next read finds nothing.
    FUZZ_CHECK(qv::ReadWaitingRequest(pair[1], buffer, &request) == qv::ReadResult::kNothingYet);
    return 0;
}
