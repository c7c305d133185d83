// The layout of an index file, which the loader reads and the dictionary tool writes. Every
// number is little-endian.
//
// A flat index is a run of 12-byte records from offset 0: title offset (int32), title length
// (uint16), text offset (int32), and a last word (uint16).
//
// A tree index starts with the marker -1 (int32); its root node follows at offset 4. A node is
// a count (int32) and that many 17-byte records: the kind (int8: 1 a group, 2 an entry), title
// offset, title length, text offset, and a last int32 that is a group's child node offset or an
// entry's last word. Records of other kinds are skipped by the loader.
#pragma once

#include <cstdint>
#include <string>

namespace index_format {

constexpr int64_t kFlatRecordBytes = 12;
constexpr int64_t kTreeRecordBytes = 17;
constexpr int32_t kTreeMarker = -1;
constexpr int64_t kRootNodeOffset = 4;
constexpr int8_t kKindGroup = 1;
constexpr int8_t kKindEntry = 2;

struct FlatRecord {
    int32_t titleOffset = 0;
    uint16_t titleLength = 0;
    int32_t contentOffset = 0;
    uint16_t extra = 0;
};

struct TreeRecord {
    int8_t kind = 0;
    int32_t titleOffset = 0;
    int32_t titleLength = 0;
    int32_t contentOffset = 0;
    int32_t last = 0;  // a group's child node offset, an entry's last word
};

inline int32_t ReadInt32(const unsigned char* p) {
    uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(v);
}

inline uint16_t ReadUint16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Reads the record at `p`, which holds at least kFlatRecordBytes bytes.
inline FlatRecord ReadFlatRecord(const unsigned char* p) {
    return {ReadInt32(p), ReadUint16(p + 4), ReadInt32(p + 6), ReadUint16(p + 10)};
}

// Reads the record at `p`, which holds at least kTreeRecordBytes bytes.
inline TreeRecord ReadTreeRecord(const unsigned char* p) {
    return {static_cast<int8_t>(p[0]), ReadInt32(p + 1), ReadInt32(p + 5), ReadInt32(p + 9),
            ReadInt32(p + 13)};
}

inline void PutInt32(std::string& out, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

inline void PutUint16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

inline void PutFlatRecord(std::string& out, const FlatRecord& record) {
    PutInt32(out, record.titleOffset);
    PutUint16(out, record.titleLength);
    PutInt32(out, record.contentOffset);
    PutUint16(out, record.extra);
}

inline void PutTreeRecord(std::string& out, const TreeRecord& record) {
    out += static_cast<char>(record.kind);
    PutInt32(out, record.titleOffset);
    PutInt32(out, record.titleLength);
    PutInt32(out, record.contentOffset);
    PutInt32(out, record.last);
}

}  // namespace index_format
