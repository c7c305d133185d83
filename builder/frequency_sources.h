// Reading the lists a word frequency file is made from, into a FrequencyWriter:
//   - a word list, one "word count" a line, then anything after a space (jieba's dict.txt:
//     "word count tag"), UTF-8;
//   - Unihan's readings file (Unihan_Readings.txt, UTF-8), of which the kHanyuPinlu lines are
//     read: "U+597D<TAB>kHanyuPinlu<TAB>hǎo(6060) hāo(142) hào(115)", how often each reading
//     of a character is used; every other line is passed over.
// Words and characters without a GBK form are left out and counted, as are readings that are
// no pinyin syllable as an entry's pinyin line reads them. Lines beginning with "#" and empty
// ones are skipped in both.
//
// Errors (a file that cannot be read or is larger than kMaxListBytes, a line that is not of
// its form) throw BuildError naming the file and line.
#pragma once

#include <cstddef>
#include <string>

class FrequencyWriter;

constexpr size_t kMaxListBytes = size_t{256} << 20;

struct FrequencyListReport {
    size_t read = 0;        // words, or characters with kHanyuPinlu readings
    size_t leftOut = 0;     // without a GBK form
    size_t unreadable = 0;  // readings that are no syllable
};

FrequencyListReport ReadWordCounts(const std::string& path, FrequencyWriter& writer);
FrequencyListReport ReadHanyuPinlu(const std::string& path, FrequencyWriter& writer);
