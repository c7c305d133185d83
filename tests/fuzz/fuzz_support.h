// Small helpers shared by the fuzz targets: a per-process scratch folder for the files a target
// writes, a reader that takes typed pieces off the fuzzer's input, and a check that stops the
// process so that the fuzzer (or the replay test) records the input.
//
// The scratch folder lives below $QV_FUZZ_SCRATCH when that names a folder, else in /dev/shm
// when there is one (so that flushing costs nothing), else in the system's temporary folder.
// It is removed when the process ends normally; a process stopped by a finding leaves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Stops the process with a message when a property of the program does not hold.
#define FUZZ_CHECK(condition)                                                             \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            abort();                                                                      \
        }                                                                                 \
    } while (0)

namespace qvfuzz {

// The scratch folder's host path, without a trailing slash; created on first use.
const std::string& ScratchDir();

// Replaces the file at `hostPath` (a plain file, a folder or nothing) with the given bytes.
void PutFile(const std::string& hostPath, std::string_view bytes);
// Makes `hostPath` an empty folder, removing a file that stands there.
void PutDir(const std::string& hostPath);
// Removes a file or an empty folder; nothing when there is none.
void RemovePath(const std::string& hostPath);

std::u16string Device(const std::string& hostPath);

// Takes pieces off the front of the input; past its end every piece is empty or zero.
class ByteReader {
  public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t U16() {
        uint16_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    uint32_t U32() {
        uint32_t low = U16();
        return low | static_cast<uint32_t>(U16()) << 16;
    }
    // The next `length` bytes, or as many as are left.
    std::string_view Bytes(size_t length) {
        size_t take = length < size_ - at_ ? length : size_ - at_;
        std::string_view out(reinterpret_cast<const char*>(data_) + at_, take);
        at_ += take;
        return out;
    }
    std::string_view Rest() { return Bytes(size_ - at_); }
    bool Empty() const { return at_ >= size_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace qvfuzz
