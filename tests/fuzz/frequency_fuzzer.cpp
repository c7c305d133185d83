// Fuzz target: a word frequency file made untrustworthy. A valid file of a few words and
// readings is cut and damaged as the input says, or replaced by the input's own bytes, and
// read as making keys reads it: opened (which checks it whole), then asked for words' levels,
// characters' readings, entries' ranks and the scripts of titles' characters. Nothing may crash or
// read outside the file. A file whose check words were not written again after its damage is
// refused; one whose check words were (FrequencyWriter::Seal, so that the structure checks meet the
// damage) may be taken, and every answer it gives is then within its bounds.
//
// Input: [how:1: bit 0 seal after the damage, bit 1 the rest of the input is the file]
// [cut:2, the file's length modulo it when non-zero][damage: (offset:2, xor:1) ... the rest].
#include <string>
#include <vector>

#include "frequency/entry_rank.h"
#include "frequency/frequency_file.h"
#include "frequency/frequency_format.h"
#include "frequency/frequency_writer.h"
#include "fuzz_support.h"

namespace {

const std::string& ValidFile() {
    static const std::string file = [] {
        FrequencyWriter writer;
        writer.AddWord("\xBA\xC3", 92543);           // 好
        writer.AddWord("\xBA\xC3\xC8\xCB", 562);     // 好人
        writer.AddWord("\xD6\xD0\xB9\xFA", 129470);  // 中国
        writer.AddWord("OK", 7);
        writer.AddReading("\xBA\xC3", "hao", 3, 6060);
        writer.AddReading("\xBA\xC3", "hao", 4, 115);
        writer.AddReading("\xC1\xCB", "le", 5, 30101);                    // 了
        writer.SetScript("\x8C\x57", CharacterScript::kTraditionalOnly);  // 學
        writer.SetScript("\xCC\x96", CharacterScript::kTraditionalOnly);  // 號
        writer.SetScript("\xD1\xA7", CharacterScript::kSimplifiedOnly);   // 学
        return writer.Finish("fuzz");
    }();
    return file;
}

void Ask(const FrequencyFile& file) {
    const char* const words[] = {"\xBA\xC3", "\xBA\xC3\xC8\xCB", "\xD6\xD0\xB9\xFA", "OK",
                                 "",         "\xC1\xCB"};
    for (const char* word : words) {
        const int level = file.WordLevel(word);
        FUZZ_CHECK(level >= 0 && level <= frequency_format::kMaxLevel);
        const FrequencyFile::CharacterReadings readings = file.Readings(word);
        for (const FrequencyFile::Reading& reading : readings.readings) {
            FUZZ_CHECK(!reading.letters.empty() &&
                       reading.letters.size() <= frequency_format::kReadingLetters);
            FUZZ_CHECK(reading.tone >= 1 && reading.tone <= 5 && reading.share >= 1);
        }
        const EntryReading reading{"hao", 3};
        const EntryRank rank = RankEntry(file, word, &reading, "surname Hao; good");
        FUZZ_CHECK((rank & 0xFF) <= frequency_format::kMaxLevel);
    }
    FUZZ_CHECK(file.Notice().size() < file.Identity().size);
    // Codes no GBK character has are written by both scripts, whatever the file says.
    for (uint16_t code : {0x0000, 0x4142, 0x817F, 0x8130, 0xFF40, 0xFFFF})
        FUZZ_CHECK(file.ScriptOf(code) == CharacterScript::kBoth);
    TitleScripts titles(file);
    titles.Add("\x8C\x57\xCC\x96\xD1\xA7OK\xFF\x81");
    FUZZ_CHECK(titles.TraditionalCount() + titles.SimplifiedCount() <= 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::ByteReader in(data, size);
    const uint8_t how = in.Byte();
    std::string bytes = ValidFile();
    bool damaged = false;
    if (how & 2) {
        bytes = std::string(in.Rest());
        damaged = bytes != ValidFile();
    } else {
        if (const uint16_t cut = in.U16()) {
            bytes.resize(bytes.size() % cut);
            damaged = bytes.size() != ValidFile().size();
        }
        while (!in.Empty()) {
            const size_t at = in.U16();
            const uint8_t flip = in.Byte();
            if (at < bytes.size() && flip) {
                bytes[at] = static_cast<char>(bytes[at] ^ flip);
                damaged = true;
            }
        }
    }
    const bool sealed = (how & 1) && FrequencyWriter::Seal(bytes);
    std::string why;
    std::unique_ptr<FrequencyFile> file = FrequencyFile::FromBytes(bytes, why);
    if (!damaged)
        FUZZ_CHECK(file != nullptr);
    // Damage the check words were not written again for is seen (a collision of CRC-32 aside:
    // the damage is one run of flips over a file of a few hundred bytes).
    if (damaged && !sealed && !(how & 2) && bytes.size() == ValidFile().size())
        FUZZ_CHECK(file == nullptr || bytes == ValidFile());
    if (file)
        Ask(*file);
    return 0;
}
