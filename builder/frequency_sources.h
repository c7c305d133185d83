// Reading the lists a word frequency file is made from, into a FrequencyWriter:
//   - a word list, one "word count" a line, then anything after a space (jieba's dict.txt:
//     "word count tag"), UTF-8;
//   - Unihan's readings file (Unihan_Readings.txt, UTF-8), of which the kHanyuPinlu lines are
//     read: "U+597D<TAB>kHanyuPinlu<TAB>hǎo(6060) hāo(142) hào(115)", how often each reading
//     of a character is used; every other line is passed over;
//   - Unihan's variants file (Unihan_Variants.txt, UTF-8), of which the kSimplifiedVariant and
//     kTraditionalVariant lines are read: "U+767C<TAB>kSimplifiedVariant<TAB>U+53D1", the
//     character's forms in the other script (which may name the character itself, where both
//     scripts write it). A character is taken as written only in traditional script when it
//     has a simplified form, not itself, and no traditional form but itself (發, 國); only in
//     simplified script the other way round (发, 国); every other character (后, 云, 干, which
//     both scripts write, and those the file does not name) in both.
// Words and characters without a GBK form are left out and counted, as are readings that are
// no pinyin syllable as an entry's pinyin line reads them. Lines beginning with "#" and empty
// ones are skipped in all three.
//
// Errors (a file that cannot be read or is larger than kMaxListBytes, a line that is not of
// its form) throw BuildError naming the file and line.
#pragma once

#include <cstddef>
#include <string>

class FrequencyWriter;

constexpr size_t kMaxListBytes = size_t{256} << 20;

struct FrequencyListReport {
    size_t read = 0;        // words, or characters with kHanyuPinlu readings or variants
    size_t leftOut = 0;     // without a GBK form (of variants: those only one script writes)
    size_t unreadable = 0;  // readings that are no syllable
};

FrequencyListReport ReadWordCounts(const std::string& path, FrequencyWriter& writer);
FrequencyListReport ReadHanyuPinlu(const std::string& path, FrequencyWriter& writer);
FrequencyListReport ReadScriptVariants(const std::string& path, FrequencyWriter& writer);
