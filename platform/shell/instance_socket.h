// Socket plumbing shared by both sides of the single-instance registry: the socket's name for a
// process, connecting with time limits, checking the peer, one message each way.
#pragma once

#include <sys/types.h>

#include <string>

#include "shell/instance_protocol.h"

namespace qv {

// "<folder>/w<pid>": the socket of process `pid`.
std::string InstanceSocketPath(const std::string& folder, pid_t pid);
// The process id in a socket's file name ("w<pid>"), or 0 when the name is not one of ours.
pid_t PidFromSocketName(const char* name);

// How long the asking side's connect, send or receive may block.
constexpr int kAskWaitMs = 2000;
// Limits how long a send or receive on `fd` may block, so that a peer that says nothing
// cannot stall us.
void LimitSocketWaits(int fd, int milliseconds);
// True when the process at the other end of `fd` runs as our user.
bool PeerIsOurUser(int fd);

enum class ConnectResult { Connected, Stale, Failed };
// Connects to the socket at `path` (checked peer, limited waits). Stale: the file is there
// but no process listens on it any more.
ConnectResult ConnectToInstance(const std::string& path, int* fd);

// One request, one reply. False on any failure or a malformed reply.
bool ExchangeWithInstance(int fd, const InstanceRequest& request, InstanceReply* reply);

}  // namespace qv
