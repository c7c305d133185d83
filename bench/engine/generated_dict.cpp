/*
 * Makes dictionaries of a chosen size whose entries are computed from their number alone, so a
 * benchmark can compute one entry again and search for a title it knows is there. Characters,
 * syllables and words are picked from fixed tables by hashing the entry number plus an offset. The
 * entries go in order through a DictWriter into a folder for each size and shape, and a stamp file
 * written last lets later runs reuse the result.
 */
#include "bench/engine/generated_dict.h"

#include <platform.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "builder/build_writer.h"
#include "config/gbk_text.h"

namespace {

// A small linear congruential generator: the same numbers on every system and library.
uint32_t Mix(uint64_t seed) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // Folds the high bits into the low ones, which the callers' small remainders depend on.
    seed ^= seed >> 33;
    seed *= 0xff51afd7ed558ccdull;
    seed ^= seed >> 33;
    return static_cast<uint32_t>(seed);
}

// The 3755 characters of GB2312's first level (rows B0 to D7), decoded once.
const std::u16string& Characters() {
    static const std::u16string characters = [] {
        std::string gbk;
        for (int lead = 0xB0; lead <= 0xD7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                if (lead == 0xD7 && trail > 0xF9)
                    break;  // the row ends early
                gbk += static_cast<char>(lead);
                gbk += static_cast<char>(trail);
            }
        }
        return Utf16FromGbk(gbk);
    }();
    return characters;
}

const char16_t* const kSyllables[] = {
    u"ba", u"po", u"ma",  u"fei", u"de",  u"ti", u"nu", u"lü", u"ge", u"ke",  u"he",   u"ji",
    u"qi", u"xi", u"zhi", u"chi", u"shi", u"ri", u"zi", u"ci", u"si", u"yan", u"wang", u"yong"};
const char16_t* const kWords[] = {u"to go",    u"water", u"mountain", u"river",  u"person",
                                  u"heart",    u"big",   u"small",    u"bright", u"old",
                                  u"to speak", u"book",  u"door",     u"tree",   u"road"};

}  // namespace

SourceEntry GeneratedEntry(size_t i) {
    const std::u16string& characters = Characters();
    SourceEntry entry;
    uint32_t r = Mix(i);
    size_t length = 2 + r % 3;
    for (size_t k = 0; k < length; ++k) {
        // Seeds step by 8 per entry and k stays below 4, so title characters never share one:
        // entry 1 uses at most 9 to 12, entry 2 starts at 17.
        entry.title += characters[Mix(i * 8 + k + 1) % characters.size()];
    }
    for (size_t k = 0; k < length; ++k) {
        if (k)
            entry.text += u' ';
        entry.text += kSyllables[Mix(i * 8 + k + 100) % std::size(kSyllables)];
        entry.text += static_cast<char16_t>(u'1' + Mix(i * 8 + k + 200) % 4);
    }
    size_t senses = 1 + Mix(i + 7) % 3;
    for (size_t k = 0; k < senses; ++k) {
        entry.text += u"\r\n";
        entry.text += kWords[Mix(i * 4 + k + 300) % std::size(kWords)];
        entry.text += u", ";
        entry.text += kWords[Mix(i * 4 + k + 400) % std::size(kWords)];
    }
    if (Mix(i + 11) % 1000 == 0) {
        std::string word = kRareTextWord;
        entry.text += u" (like a ";
        // Widens byte by byte, which is right only for an ASCII word.
        entry.text.append(word.begin(), word.end());
        entry.text += u")";
    }
    entry.groups.push_back({entry.title.substr(0, 1), u""});
    return entry;
}

std::string EnsureGeneratedDict(const std::string& folder, size_t count, bool tree) {
    std::string name = std::to_string(count) + (tree ? "-tree" : "-flat");
    std::string out = folder + "/" + name;
    std::string stamp = out + "/complete";
    std::string descriptor = out + "/words.ini";
    // The builder is part of this program: a newer program may write other files.
    std::error_code error;
    auto program = std::filesystem::last_write_time("/proc/self/exe", error);
    // A stamp older than the program does not count, even if its files are complete. When the
    // program's time cannot be read, both files existing is enough.
    if (std::filesystem::exists(stamp) && std::filesystem::exists(descriptor) &&
        (error || std::filesystem::last_write_time(stamp) > program)) {
        return descriptor;
    }
    {
        DictWriter writer(out, "words", tree);
        for (size_t i = 0; i < count; ++i)
            writer.Add(GeneratedEntry(i));
        writer.Finish(u"generated " + std::u16string(name.begin(), name.end()));
    }
    // Written after the writer is finished and destroyed, so a build stopped midway leaves no
    // fresh stamp and the next run builds again.
    std::ofstream(stamp) << count << "\n";
    return descriptor;
}
