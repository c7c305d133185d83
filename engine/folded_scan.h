// Bulk tests of one mapped file of zero-terminated strings (a dictionary's titles or texts)
// for an anchor, with every byte compared with bit 0x20 set: so ASCII letters match in either
// case, and so may a few other bytes. A yes is therefore a candidate that the caller reads and
// decides on; a no is certain.
//
// A walk visits most strings in the order they lie in the file, so instead of searching each
// string on its own the scanner keeps the first occurrence at or after the strings seen so
// far, and looks again only when a string starts past it: a whole walk reads the file about
// once. The string at s holds the anchor exactly when that occurrence exists and no zero byte
// lies between s and its end. A string that starts behind the scanned part is searched on its
// own. The file is searched in slices of at most kSliceBytes, and the cancel flag is read
// between slices, so a cancelled look ends without an answer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/occurrence_scan.h"

// Finds `anchor` (not empty) in [data, data + size) with bit 0x20 set in every byte of both;
// returns the offset of the first occurrence, or npos.
size_t FindFolded(const char* data, size_t size, std::string_view anchor);

class FoldedScanner {
  public:
    static constexpr size_t kSliceBytes = 1 << 20;

    using Answer = ScanAnswer;

    // `view` (may be null) holds `size` bytes; `anchor` (not empty) and `cancel` must outlive
    // the scanner. `sliceBytes` is for tests; a slice is never shorter than twice the anchor.
    FoldedScanner(const char* view, size_t size, std::string_view anchor,
                  const std::atomic<bool>& cancel, size_t sliceBytes = kSliceBytes);

    // Whether the string at `offset` may hold the anchor; kNo for an offset outside the file.
    Answer Holds(int64_t offset);

  private:
    struct FindAnchor {
        std::string_view anchor;
        size_t operator()(const char* data, size_t size) const {
            return FindFolded(data, size, anchor);
        }
    };

    const char* view_;
    size_t size_;
    std::string_view anchor_;
    OccurrenceScan<FindAnchor> scan_;
};
