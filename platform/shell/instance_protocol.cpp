/*
 * Packs a request into one flat byte message and unpacks it again, with host byte order and no
 * separators. The layout is a 24-byte header, the class units, the title units and, for CopyData
 * alone, a 12-byte part followed by the payload. Encoding refuses oversized input by returning an
 * empty vector. Decoding walks the same layout with one running offset, checks each length before
 * reading, and accepts a message only when the offset ends exactly at its size.
 */
#include "shell/instance_protocol.h"

#include <cstring>

namespace qv {
namespace {

// Above kMaxNameUnits, so no real length can be mistaken for it.
constexpr uint32_t kNoName = 0xFFFFFFFFu;

struct RequestHeader {
    uint32_t magic;
    uint32_t op;
    uint64_t window;
    uint32_t classUnits;  // kNoName: match any
    uint32_t titleUnits;
};
static_assert(sizeof(RequestHeader) == 24);

// An absent name and an empty one both add no bytes to the message; only this count (kNoName or 0)
// tells them apart.
uint32_t UnitsOf(const std::optional<std::u16string>& name) {
    return name ? static_cast<uint32_t>(name->size()) : kNoName;
}

void Append(std::vector<unsigned char>& out, const std::optional<std::u16string>& name) {
    if (!name || name->empty())
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name->data());
    out.insert(out.end(), bytes, bytes + name->size() * sizeof(char16_t));
}

// Reads a name of `units` units at `*offset`, moving the offset past it.
bool TakeName(const unsigned char* data, size_t size, size_t* offset, uint32_t units,
              std::optional<std::u16string>* name) {
    if (units == kNoName) {
        name->reset();
        return true;
    }
    if (units > kMaxNameUnits)
        return false;
    size_t bytes = static_cast<size_t>(units) * sizeof(char16_t);
    // The offset starts at 24 within a checked size and grows only after this test, so the
    // subtraction cannot wrap.
    if (size - *offset < bytes)
        return false;
    std::u16string text(units, u'\0');
    if (bytes)
        std::memcpy(text.data(), data + *offset, bytes);
    *offset += bytes;
    *name = std::move(text);
    return true;
}

}  // namespace

// CopyData's part after the names: the data word, the byte count, the bytes.
struct CopyHeader {
    uint64_t data;
    uint32_t size;
};
// Less than sizeof(CopyHeader), which the uint64_t's alignment pads to 16, so the two fields are
// copied one by one.
constexpr size_t kCopyHeaderBytes = 12;

std::vector<unsigned char> EncodeRequest(const InstanceRequest& request) {
    if ((request.className && request.className->size() > kMaxNameUnits) ||
        (request.title && request.title->size() > kMaxNameUnits) ||
        request.bytes.size() > kMaxCopyBytes)
        return {};
    RequestHeader header{kInstanceMagic, static_cast<uint32_t>(request.op), request.window,
                         UnitsOf(request.className), UnitsOf(request.title)};
    std::vector<unsigned char> out(sizeof header);
    std::memcpy(out.data(), &header, sizeof header);
    Append(out, request.className);
    Append(out, request.title);
    if (request.op == InstanceOp::CopyData) {
        CopyHeader copy{request.data, static_cast<uint32_t>(request.bytes.size())};
        size_t at = out.size();
        out.resize(at + kCopyHeaderBytes);
        std::memcpy(out.data() + at, &copy.data, sizeof copy.data);
        std::memcpy(out.data() + at + sizeof copy.data, &copy.size, sizeof copy.size);
        out.insert(out.end(), request.bytes.begin(), request.bytes.end());
    }
    return out;
}

bool DecodeRequest(const unsigned char* data, size_t size, InstanceRequest* request) {
    RequestHeader header;
    if (!data || size < sizeof header)
        return false;
    std::memcpy(&header, data, sizeof header);
    if (header.magic != kInstanceMagic)
        return false;
    if (header.op != static_cast<uint32_t>(InstanceOp::Find) &&
        header.op != static_cast<uint32_t>(InstanceOp::Raise) &&
        header.op != static_cast<uint32_t>(InstanceOp::CopyData))
        return false;
    // Filled locally, so a failed decode leaves the caller's request untouched.
    InstanceRequest decoded;
    decoded.op = static_cast<InstanceOp>(header.op);
    decoded.window = header.window;
    size_t offset = sizeof header;
    if (!TakeName(data, size, &offset, header.classUnits, &decoded.className))
        return false;
    if (!TakeName(data, size, &offset, header.titleUnits, &decoded.title))
        return false;
    if (decoded.op == InstanceOp::CopyData) {
        if (size - offset < kCopyHeaderBytes)
            return false;
        uint32_t count = 0;
        std::memcpy(&decoded.data, data + offset, sizeof decoded.data);
        std::memcpy(&count, data + offset + sizeof decoded.data, sizeof count);
        offset += kCopyHeaderBytes;
        // The payload must fill the rest exactly: a 41-byte message without names leaves 41 - 24 -
        // 12 = 5, so count must be 5.
        if (count > kMaxCopyBytes || size - offset != count)
            return false;
        decoded.bytes.assign(data + offset, data + offset + count);
        offset += count;
    }
    // Rejects trailing bytes after the names of a Find or Raise.
    if (offset != size)
        return false;
    *request = std::move(decoded);
    return true;
}

}  // namespace qv
