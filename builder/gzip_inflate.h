// Inflating gzip files (.idx.gz, .dict.dz) whole, with zlib in gzip mode.
//
// A dictzip file is a gzip file whose header carries a chunk table in its extra field; read
// from the start it inflates like any other gzip file, so the table is not needed here. The
// CRC and length trailer of every member are checked, so a truncated or damaged file is an
// error rather than a short result. Members that follow one another are inflated in turn, as
// gzip does.
//
// Errors throw BuildError naming `fileName`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct InflateLimit {
    // Bytes of the inflated data to keep; the rest is inflated (to check the trailer) and
    // dropped.
    uint64_t keep = UINT64_MAX;
    // When set, data longer than `keep` is an error and inflating stops as soon as it is seen.
    bool refuseLonger = false;
};

struct Inflated {
    std::string data;    // the first `keep` bytes
    uint64_t total = 0;  // the length of the whole inflated data
};

Inflated InflateGzip(std::string_view bytes, const std::string& fileName,
                     const InflateLimit& limit = {});
