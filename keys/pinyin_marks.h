// An entry's pinyin line as people read it: the first line of its text, when that is a line of
// pinyin (ReadPinyinLine's rule), in UTF-16 with every syllable's tone as a mark ("zhōng guó";
// a numbered syllable, "Ou1" or "lv4", gets its mark: "Ōu", "lǜ"), and where each syllable
// stands in it with its tone, for drawing in tone colours. For the result list's rows and the
// tool's JSON.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct PinyinRun {
    size_t begin = 0;  // UTF-16 units of the marked line
    size_t end = 0;
    int tone = 5;
};

// The marked pinyin of the GBK text's first line (the text ends at its zero byte or `end`);
// empty when that line is not a line of pinyin. `runs`, when given, receives the syllables'
// places in the result.
std::u16string MarkedPinyinLine(const char* text, const char* end,
                                std::vector<PinyinRun>* runs = nullptr);
