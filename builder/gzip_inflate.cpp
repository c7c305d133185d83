/*
 * Inflates a gzip file held in memory, including one made of several members in a row, whose
 * outputs are joined. A loop feeds zlib input, takes up to 64 KiB of output a round and applies
 * the caller's limit, either keeping only the first bytes while still counting the rest, or
 * refusing a longer result. It returns only when a member ends exactly where the input does; every
 * other outcome throws BuildError.
 */
#include "builder/gzip_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "builder/build_entry.h"

namespace {

constexpr size_t kChunk = 1 << 16;
constexpr int kGzipOnly = 16 + MAX_WBITS;  // gzip header and trailer, no zlib or raw streams

// Owns the zlib state, so that each throw in the loop below still frees it. It cannot be copied,
// since zlib's state is tied to the one z_stream it was set up with.
class Inflater {
  public:
    explicit Inflater(const std::string& fileName) : fileName_(fileName) {
        if (inflateInit2(&stream_, kGzipOnly) != Z_OK)
            throw BuildError(fileName_ + ": cannot start inflating (out of memory)");
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream& stream() { return stream_; }
    // Readies the state for a new member but keeps next_in and avail_in, so reading goes on right
    // after the last trailer.
    void Reset() {
        if (inflateReset(&stream_) != Z_OK)
            throw BuildError(fileName_ + ": cannot inflate");
    }

  private:
    std::string fileName_;
    z_stream stream_{};
};

bool LooksLikeGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

}  // namespace

Inflated InflateGzip(std::string_view bytes, const std::string& fileName,
                     const InflateLimit& limit) {
    if (!LooksLikeGzip(bytes))
        throw BuildError(fileName + ": not a gzip file");
    Inflater inflater(fileName);
    z_stream& stream = inflater.stream();
    Inflated out;
    std::string buffer(kChunk, '\0');
    const unsigned char* next = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t left = bytes.size();
    for (;;) {
        // zlib counts its input in 32-bit units; larger files go in in pieces.
        if (stream.avail_in == 0 && left > 0) {
            size_t piece = std::min<size_t>(left, UINT_MAX);
            stream.next_in = const_cast<unsigned char*>(next);
            stream.avail_in = static_cast<uInt>(piece);
            // `next` and `left` describe what zlib has not been given yet, so the input is used up
            // only when both avail_in and `left` are 0.
            next += piece;
            left -= piece;
        }
        stream.next_out = reinterpret_cast<unsigned char*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        int result = inflate(&stream, Z_NO_FLUSH);
        size_t produced = buffer.size() - stream.avail_out;
        if (produced > 0) {
            // `total` runs across members. With `keep` at 100000 and two full rounds of 65536, the
            // second either throws here or appends only 34464 bytes, while `total` reaches 131072.
            if (limit.refuseLonger && out.total + produced > limit.keep) {
                throw BuildError(fileName + ": inflates to more than the expected " +
                                 std::to_string(limit.keep) + " bytes");
            }
            if (out.total < limit.keep) {
                uint64_t room = limit.keep - out.total;
                out.data.append(buffer.data(),
                                static_cast<size_t>(std::min<uint64_t>(room, produced)));
            }
            out.total += produced;
        }
        if (result == Z_STREAM_END) {
            if (stream.avail_in == 0 && left == 0)
                return out;
            inflater.Reset();  // another member follows
            continue;
        }
        if (result == Z_DATA_ERROR) {
            std::string why = stream.msg ? stream.msg : "damaged data";
            throw BuildError(fileName + ": damaged compressed data (" + why + ")");
        }
        if (result == Z_MEM_ERROR)
            throw BuildError(fileName + ": out of memory while inflating");
        // Each round offers an empty output buffer and refills spent input, so a lack of progress
        // means that the input ran out inside a member.
        if (result == Z_BUF_ERROR ||
            (result == Z_OK && produced == 0 && stream.avail_in == 0 && left == 0)) {
            throw BuildError(fileName + ": the compressed data ends early (truncated file)");
        }
        if (result != Z_OK)
            throw BuildError(fileName + ": cannot inflate");
    }
}
