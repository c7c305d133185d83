#include "search/content_scan.h"

#include <algorithm>
#include <cstring>

#include "search/text_tests.h"

ContentScanner::ContentScanner(CDict& dict, std::string_view pattern,
                               const std::atomic<bool>& cancel, size_t sliceBytes)
    : dict_(dict),
      pattern_(pattern),
      cancel_(cancel),
      sliceBytes_(std::max(sliceBytes, 2 * pattern.size())) {}

ContentScanner::Answer ContentScanner::Contains(int32_t contentOffset) {
    auto alone = [&] {
        return ContentContains(dict_, contentOffset, pattern_) ? Answer::kYes : Answer::kNo;
    };
    if (pattern_.empty() || !dict_.contentView || contentOffset < 0 ||
        static_cast<size_t>(contentOffset) >= dict_.contentSize) {
        return alone();
    }
    const size_t start = static_cast<size_t>(contentOffset);
    if (scanned_ && start < base_)
        return alone();
    if (!scanned_ || (next_ != kNone && next_ < start)) {
        scanned_ = false;
        size_t found = kNone;
        if (!FindFrom(start, found))
            return Answer::kCancelled;
        base_ = start;
        next_ = found;
        lastZero_ = kNone;
        if (next_ != kNone && next_ > base_) {
            const void* zero = memrchr(dict_.contentView + base_, 0, next_ - base_);
            if (zero)
                lastZero_ = static_cast<size_t>(static_cast<const char*>(zero) - dict_.contentView);
        }
        scanned_ = true;
    }
    if (next_ == kNone)
        return Answer::kNo;  // no occurrence at or after base_ <= start
    // Here start <= next_. The occurrence holds no zero byte (the pattern has none), so it lies
    // in the text at `start` exactly when no zero byte comes between the two.
    return lastZero_ == kNone || lastZero_ < start ? Answer::kYes : Answer::kNo;
}

bool ContentScanner::FindFrom(size_t from, size_t& found) const {
    const char* view = dict_.contentView;
    const size_t size = dict_.contentSize;
    const size_t length = pattern_.size();
    size_t at = from;
    for (;;) {
        const size_t sliceEnd = size - at > sliceBytes_ ? at + sliceBytes_ : size;
        if (sliceEnd - at >= length) {
            const void* hit = memmem(view + at, sliceEnd - at, pattern_.data(), length);
            if (hit) {
                found = static_cast<size_t>(static_cast<const char*>(hit) - view);
                return true;
            }
        }
        if (sliceEnd == size) {
            found = kNone;
            return true;
        }
        // The next slice starts early enough to hold an occurrence that began in this one.
        at = sliceEnd - (length - 1);
        if (cancel_.load(std::memory_order_relaxed))
            return false;
    }
}
