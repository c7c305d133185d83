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
#include <string_view>

#include "dict/dict.h"

class ContentScanner {
  public:
    static constexpr size_t kSliceBytes = 1 << 20;

    enum class Answer { kNo, kYes, kCancelled };

    // `dict`, `pattern` and `cancel` must outlive the scanner. `sliceBytes` is for tests; a
    // slice is never shorter than twice the pattern.
    ContentScanner(CDict& dict, std::string_view pattern, const std::atomic<bool>& cancel,
                   size_t sliceBytes = kSliceBytes);

    // Whether the text at `contentOffset` holds the pattern; kCancelled when the cancel flag
    // was found set before the answer was known.
    Answer Contains(int32_t contentOffset);

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // The first occurrence at or after `from`, kNone when there is none; false when cancelled.
    bool FindFrom(size_t from, size_t& found) const;

    CDict& dict_;
    std::string_view pattern_;
    const std::atomic<bool>& cancel_;
    size_t sliceBytes_;
    bool scanned_ = false;
    size_t base_ = 0;          // where the last look started
    size_t next_ = kNone;      // the first occurrence at or after base_, or kNone
    size_t lastZero_ = kNone;  // the last zero byte in [base_, next_), or kNone
};
