// The byte layout of a key file (keys/key_index.h) that its reader and its writer share: the
// header's fields and the little-endian words, check words and file stamps they are made of.
// For keys/ alone.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "keys/key_index.h"

namespace keyfile {

inline constexpr char kMagic[8] = {'Q', 'V', 'K', 'E', 'Y', 'I', 'D', 'X'};
inline constexpr uint32_t kHasAlternates = 1;
inline constexpr uint32_t kHasContent = 2;
// Where the header keeps its counts and checks.
inline constexpr size_t kCountsAt = 112;
inline constexpr size_t kBlockBytesAt = 128;
inline constexpr size_t kBlockCountAt = 132;
inline constexpr size_t kFrequencyAt = 136;  // the frequency file's check word, then its size
inline constexpr size_t kRankAt = 16;        // in a place
inline constexpr size_t kHeaderCheckAt = KeyIndex::kHeaderBytes - 4;

inline uint32_t Crc(const char* bytes, size_t length) {
    return static_cast<uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes), static_cast<z_size_t>(length)));
}

inline uint32_t Get32(const char* p) {
    uint32_t v;
    memcpy(&v, p, 4);  // the format is little-endian, as every host we build for
    return v;
}
inline uint64_t Get64(const char* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}
inline void Put32(std::string& out, uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), 4);
}
inline void Put64(std::string& out, uint64_t v) {
    out.append(reinterpret_cast<const char*>(&v), 8);
}

// A stamp as the key file keeps it: the size, the time of the last change of the bytes and the
// file's number; the time of the entry's last change is left out, since renaming a file (as a
// build does with every file it writes) changes it.
inline void PutStamp(std::string& out, const FILE_STAMP& stamp) {
    Put64(out, stamp.size);
    Put64(out, stamp.writeTime);
    Put64(out, 0);
    Put64(out, stamp.index);
}
inline FILE_STAMP GetStamp(const char* p) {
    FILE_STAMP stamp{};
    stamp.size = Get64(p);
    stamp.writeTime = Get64(p + 8);
    stamp.index = Get64(p + 24);
    return stamp;
}
inline bool SameStamp(const FILE_STAMP& a, const FILE_STAMP& b) {
    return a.size == b.size && a.writeTime == b.writeTime && a.index == b.index;
}

// The title as the search walk reads it: up to its zero byte or the end of the file; empty
// outside the file.
inline std::string_view TitleIn(std::string_view titles, int32_t offset) {
    if (offset < 0 || static_cast<size_t>(offset) >= titles.size())
        return {};
    std::string_view rest = titles.substr(static_cast<size_t>(offset));
    return rest.substr(0, rest.find('\0'));
}

}  // namespace keyfile
