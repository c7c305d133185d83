// The messages between processes of the single-instance registry, one request and one reply
// per connection on a SOCK_SEQPACKET socket. A request is a fixed header followed by the class
// and title as UTF-16 units; everything received is checked before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

constexpr uint32_t kInstanceMagic = 0x51564931;  // "QVI1"
constexpr size_t kMaxNameUnits = 1024;

enum class InstanceOp : uint32_t { Find = 1, Raise = 2, CopyData = 3 };

// The most data one CopyData request carries (WM_COPYDATA's kMaxCopyDataBytes).
constexpr size_t kMaxCopyBytes = 8192;

struct InstanceRequest {
    InstanceOp op = InstanceOp::Find;
    uint64_t window = 0;                      // Raise, CopyData: the window asked for
    std::optional<std::u16string> className;  // Find: nothing matches any
    std::optional<std::u16string> title;
    uint64_t data = 0;                 // CopyData: what the bytes are, for the receiver
    std::vector<unsigned char> bytes;  // CopyData: at most kMaxCopyBytes
};

struct InstanceReply {
    uint32_t magic = kInstanceMagic;
    uint32_t status = 0;  // Raise, CopyData: 1 when the request was passed on
    uint64_t window = 0;  // Find: the matching window, 0 for none
};

// The largest request a peer may send.
constexpr size_t kMaxRequestBytes = 24 + 2 * 2 * kMaxNameUnits + 12 + kMaxCopyBytes;

// Empty when a name is longer than kMaxNameUnits or the bytes than kMaxCopyBytes.
std::vector<unsigned char> EncodeRequest(const InstanceRequest& request);
// False unless `data` is exactly one well-formed request.
bool DecodeRequest(const unsigned char* data, size_t size, InstanceRequest* request);

}  // namespace qv
