/*
 * Tells whether the text at an offset holds one fixed pattern, handing offsets inside the content
 * view to a shared scan and testing the others singly.
 */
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
    // The sign is tested before the cast, which would turn -1 into a huge offset.
    if (pattern_.empty() || !dict_.contentView || contentOffset < 0 ||
        static_cast<size_t>(contentOffset) >= dict_.contentSize) {
        return alone();
    }
    return scan_.AnswerAt(static_cast<size_t>(contentOffset), alone);
}
