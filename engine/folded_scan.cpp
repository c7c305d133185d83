#include "engine/folded_scan.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Sixteen bytes at a time through the compiler's portable vector types (SSE2 on x86-64, NEON
// on ARM): the first and the last byte of the anchor are tested at sixteen places at once, and
// only places where both fit are compared in full, so most of the file is looked at once.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

inline Bytes16 Load(const char* p) {
    Bytes16 v;
    memcpy(&v, p, sizeof v);
    return v;
}

inline Bytes16 Splat(uint8_t byte) {
    Bytes16 v;
    for (int i = 0; i < 16; ++i)
        v[i] = byte;
    return v;
}

// Whether any lane of a comparison's result is set.
template <typename Lanes>
inline bool AnySet(Lanes v) {
    static_assert(sizeof v == 16);
    uint64_t halves[2];
    memcpy(halves, &v, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

inline uint8_t Fold(char c) {
    return static_cast<uint8_t>(static_cast<uint8_t>(c) | 0x20);
}

inline bool MatchesAt(const char* p, const char* anchor, size_t length) {
    for (size_t j = 0; j < length; ++j) {
        if (Fold(p[j]) != Fold(anchor[j]))
            return false;
    }
    return true;
}

}  // namespace

size_t FindFolded(const char* data, size_t size, std::string_view anchor) {
    const size_t n = anchor.size();
    if (n == 0 || size < n)
        return std::string::npos;
    const size_t lastStart = size - n;
    const Bytes16 bit = Splat(0x20), first = Splat(Fold(anchor[0])),
                  last = Splat(Fold(anchor[n - 1]));
    size_t i = 0;
    for (; i + 16 <= lastStart + 1; i += 16) {
        const Bytes16 head = Load(data + i) | bit;
        const Bytes16 tail = Load(data + i + n - 1) | bit;
        const auto both = (head == first) & (tail == last);
        if (!AnySet(both))
            continue;
        for (size_t k = 0; k < 16; ++k) {
            if (both[k] && MatchesAt(data + i + k + 1, anchor.data() + 1, n > 2 ? n - 2 : 0))
                return i + k;
        }
    }
    for (; i <= lastStart; ++i) {
        if (MatchesAt(data + i, anchor.data(), n))
            return i;
    }
    return std::string::npos;
}

FoldedScanner::FoldedScanner(const char* view, size_t size, std::string_view anchor,
                             const std::atomic<bool>& cancel, size_t sliceBytes)
    : view_(view),
      size_(view ? size : 0),
      anchor_(anchor),
      scan_(view, view ? size : 0, anchor.size(), cancel, sliceBytes, FindAnchor{anchor}) {}

FoldedScanner::Answer FoldedScanner::Holds(int64_t offset) {
    if (offset < 0 || static_cast<uint64_t>(offset) >= size_)
        return Answer::kNo;
    const size_t start = static_cast<size_t>(offset);
    return scan_.AnswerAt(start, [&] {
        const void* zero = memchr(view_ + start, 0, size_ - start);
        const size_t length =
            zero ? static_cast<size_t>(static_cast<const char*>(zero) - (view_ + start))
                 : size_ - start;
        return FindFolded(view_ + start, length, anchor_) == std::string::npos ? Answer::kNo
                                                                               : Answer::kYes;
    });
}
