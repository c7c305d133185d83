// The serving side's connections: one thread answers every process of ours that connects to
// this process's socket, many at once. Connections are accepted and read without blocking, each
// with its own deadline, so a peer that connects and says nothing (stuck, slow or hostile) costs
// only its slot: at most kMaxOpenConnections wait at a time, and a new one beyond them closes
// the oldest. Each request is one SOCK_SEQPACKET message, answered by one reply, then the
// connection is closed.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "shell/instance_protocol.h"

namespace qv {

constexpr size_t kMaxOpenConnections = 32;
// How long an accepted connection may stay open without sending its request.
constexpr int kServeWaitMs = 2000;

enum class ReadResult { kRequest, kMalformed, kNothingYet };

// Reads the one request waiting on the connection `fd` without blocking. kRequest with
// `*request` filled for one well-formed request; kMalformed for anything else that came (more
// than kMaxRequestBytes, a damaged message, or the peer's end of the connection); kNothingYet
// while nothing has come. `buffer` is the reader's scratch space (kept between calls).
ReadResult ReadWaitingRequest(int fd, std::vector<unsigned char>& buffer, InstanceRequest* request);

// What the serving thread answers a well-formed request with.
using RequestHandler = std::function<InstanceReply(const InstanceRequest&)>;

// Serves `listener` (a listening SOCK_SEQPACKET socket) for good, on the calling thread:
// accepts connections from processes of our user (others are closed at once), reads their
// requests, answers with `handler` (a malformed request gets a reply with status 0 and no
// window) and closes them.
[[noreturn]] void ServeConnections(int listener, const RequestHandler& handler);

}  // namespace qv
