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

enum class InstanceOp : uint32_t { Find = 1, Raise = 2 };

struct InstanceRequest {
    InstanceOp op = InstanceOp::Find;
    uint64_t window = 0;                      // Raise: the window asked for
    std::optional<std::u16string> className;  // Find: nothing matches any
    std::optional<std::u16string> title;
};

struct InstanceReply {
    uint32_t magic = kInstanceMagic;
    uint32_t status = 0;  // Raise: 1 when the request was passed on
    uint64_t window = 0;  // Find: the matching window, 0 for none
};

// The largest request a peer may send.
constexpr size_t kMaxRequestBytes = 24 + 2 * 2 * kMaxNameUnits;

// Empty when a name is longer than kMaxNameUnits.
std::vector<unsigned char> EncodeRequest(const InstanceRequest& request);
// False unless `data` is exactly one well-formed request.
bool DecodeRequest(const unsigned char* data, size_t size, InstanceRequest* request);

}  // namespace qv
