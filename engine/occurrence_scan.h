// The bulk part of the scanners of a mapped file of zero-terminated strings (a dictionary's
// titles or texts; engine/content_scan.h, engine/folded_scan.h): the first occurrence of a
// pattern at or after the strings seen so far, looked for again only when a string starts past
// it, so that a walk that visits the strings in file order reads the file about once. The
// string at s holds the pattern exactly when that occurrence exists and no zero byte lies
// between s and it (the pattern holds no zero byte).
//
// The file is searched in slices of at most `sliceBytes` that overlap by the pattern's length
// - 1, and the cancel flag is read between slices. `Find(data, size)` gives the offset of the
// first occurrence in [data, data + size), or std::string::npos (also when size is shorter
// than the pattern).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>

// What a scanner says of one string: it holds the pattern, it does not, or the cancel flag was
// found set before the answer was known.
enum class ScanAnswer { kNo, kYes, kCancelled };

template <typename Find>
class OccurrenceScan {
  public:
    enum class Answer { kNo, kYes, kCancelled, kBehind };

    // The scanners' answer for the string at `start` (below the size): the scan's, or, for a
    // string behind the part already scanned, `alone()`, the string tested on its own.
    template <typename Alone>
    ScanAnswer AnswerAt(size_t start, const Alone& alone) {
        switch (At(start)) {
            case Answer::kYes:
                return ScanAnswer::kYes;
            case Answer::kNo:
                return ScanAnswer::kNo;
            case Answer::kCancelled:
                return ScanAnswer::kCancelled;
            case Answer::kBehind:
                break;
        }
        return alone();
    }

    // `view` holds `size` bytes; it and `cancel` must outlive the scan. `length` is the
    // pattern's (not zero); a slice is never shorter than twice it.
    OccurrenceScan(const char* view, size_t size, size_t length, const std::atomic<bool>& cancel,
                   size_t sliceBytes, Find find)
        : view_(view),
          size_(size),
          length_(length),
          cancel_(cancel),
          sliceBytes_(std::max(sliceBytes, 2 * length)),
          find_(find) {}

    // Whether the string at `start` (below the size) holds the pattern; kBehind when it starts
    // behind the part already scanned, for the caller to test on its own; kCancelled when the
    // cancel flag was found set before the answer was known.
    Answer At(size_t start) {
        if (scanned_ && start < base_)
            return Answer::kBehind;
        if (!scanned_ || (next_ != kNone && next_ < start)) {
            scanned_ = false;
            size_t found = kNone;
            if (!FindFrom(start, found))
                return Answer::kCancelled;
            base_ = start;
            next_ = found;
            lastZero_ = kNone;
            if (next_ != kNone && next_ > base_) {
                const void* zero = memrchr(view_ + base_, 0, next_ - base_);
                if (zero)
                    lastZero_ = static_cast<size_t>(static_cast<const char*>(zero) - view_);
            }
            scanned_ = true;
        }
        if (next_ == kNone)
            return Answer::kNo;  // no occurrence at or after base_ <= start
        // Here start <= next_: the occurrence lies in the string at `start` exactly when no
        // zero byte comes between the two.
        return lastZero_ == kNone || lastZero_ < start ? Answer::kYes : Answer::kNo;
    }

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // The first occurrence at or after `from`, kNone when there is none; false when cancelled.
    bool FindFrom(size_t from, size_t& found) const {
        size_t at = from;
        for (;;) {
            const size_t sliceEnd = size_ - at > sliceBytes_ ? at + sliceBytes_ : size_;
            const size_t hit = find_(view_ + at, sliceEnd - at);
            if (hit != std::string::npos) {
                found = at + hit;
                return true;
            }
            if (sliceEnd == size_) {
                found = kNone;
                return true;
            }
            // The next slice starts early enough to hold an occurrence that began in this one.
            at = sliceEnd - (length_ - 1);
            if (cancel_.load(std::memory_order_relaxed))
                return false;
        }
    }

    const char* view_;
    size_t size_;
    size_t length_;
    const std::atomic<bool>& cancel_;
    size_t sliceBytes_;
    Find find_;
    bool scanned_ = false;
    size_t base_ = 0;          // where the last look started
    size_t next_ = kNone;      // the first occurrence at or after base_, or kNone
    size_t lastZero_ = kNone;  // the last zero byte in [base_, next_), or kNone
};
