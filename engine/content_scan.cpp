#include "engine/content_scan.h"

#include "engine/byte_match.h"

ContentScanner::ContentScanner(CDict& dict, std::string_view pattern,
                               const std::atomic<bool>& cancel, size_t sliceBytes)
    : dict_(dict),
      pattern_(pattern),
      scan_(dict.contentView, dict.contentSize, pattern.size(), cancel, sliceBytes,
            FindPattern{pattern}) {}

ContentScanner::Answer ContentScanner::Contains(int32_t contentOffset) {
    auto alone = [&] {
        return ContentContains(dict_, contentOffset, pattern_) ? Answer::kYes : Answer::kNo;
    };
    if (pattern_.empty() || !dict_.contentView || contentOffset < 0 ||
        static_cast<size_t>(contentOffset) >= dict_.contentSize) {
        return alone();
    }
    switch (scan_.At(static_cast<size_t>(contentOffset))) {
        case decltype(scan_)::Answer::kYes:
            return Answer::kYes;
        case decltype(scan_)::Answer::kNo:
            return Answer::kNo;
        case decltype(scan_)::Answer::kCancelled:
            return Answer::kCancelled;
        case decltype(scan_)::Answer::kBehind:
            break;
    }
    return alone();
}
