// Full-text tests of one dictionary's texts during a walk, in bulk.
//
// A walk visits most texts in the order they lie in the content file (the builder writes them
// so). Instead of searching each text on its own, the scanner keeps the first occurrence of
// the pattern at or after the texts seen so far, found with memmem over the mapped content
// file, and looks again only when a text starts past it; so a whole walk reads the file about
// once. The text at s holds the pattern exactly when that occurrence exists and no zero byte
// lies between s and its end. A text that starts behind the scanned part, an offset outside
// the file, and a dictionary without a content view take the test of each entry on its own
// (ContentContains), so the answers are always those of that test.
//
// The file is searched in slices of at most kSliceBytes that overlap by the pattern's length
// - 1, and the cancel flag is read between slices: a cancelled look ends without an answer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "dict/dict.h"
#include "engine/occurrence_scan.h"

class ContentScanner {
  public:
    static constexpr size_t kSliceBytes = 1 << 20;

    using Answer = ScanAnswer;

    // `dict`, `pattern` and `cancel` must outlive the scanner. `sliceBytes` is for tests; a
    // slice is never shorter than twice the pattern.
    ContentScanner(CDict& dict, std::string_view pattern, const std::atomic<bool>& cancel,
                   size_t sliceBytes = kSliceBytes);

    // Whether the text at `contentOffset` holds the pattern; kCancelled when the cancel flag
    // was found set before the answer was known.
    Answer Contains(int32_t contentOffset);

  private:
    struct FindPattern {
        std::string_view pattern;
        size_t operator()(const char* data, size_t size) const {
            const void* hit = memmem(data, size, pattern.data(), pattern.size());
            return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data)
                       : std::string::npos;
        }
    };

    CDict& dict_;
    std::string_view pattern_;
    OccurrenceScan<FindPattern> scan_;
};
