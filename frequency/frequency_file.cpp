/*
 * Opens a frequency file from a buffer or a mapping, checks its layout once, and answers look-ups
 * straight from its bytes. FromBytes and FromFile set data_ and size_, then call Check, which
 * fills in the counts, section offsets, identity and script tables the other methods use.
 * WordLevel and Readings are binary searches that follow the file's offsets without testing them,
 * so they depend on Check having passed. The string views they and Notice work with point into the
 * file's bytes and must not outlive the object. ReadFrequencyIdentity works without an object and
 * reads just the header.
 */
#include "frequency/frequency_file.h"

#include <platform/kernel.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frequency/frequency_format.h"

namespace ff = frequency_format;

namespace {

uint32_t Crc(const char* bytes, size_t length) {
    return static_cast<uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes), static_cast<z_size_t>(length)));
}

// Copying the bytes lets a field be read at any address, whatever its alignment.
uint32_t Get32(const char* p) {
    uint32_t v;
    memcpy(&v, p, 4);  // the format is little-endian, as every host we build for
    return v;
}
uint16_t Get16(const char* p) {
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}

// Orders as unsigned bytes with a prefix first, so "ab" comes before "abc". Check and WordLevel
// must share this order, or the binary search would miss words. An empty side skips memcmp, as its
// data pointer may be null.
int CompareBytes(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    if (int c = n ? memcmp(a.data(), b.data(), n) : 0)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Whether a header of this version and sound in itself lies at `data`.
bool HeaderSound(const char* data, std::string& why) {
    // The caller must have kHeaderBytes readable at `data`; no length is tested here.
    if (memcmp(data, ff::kMagic, sizeof ff::kMagic) != 0) {
        why = "not a frequency file";
        return false;
    }
    if (Get32(data + ff::kVersionAt) != ff::kVersion) {
        why = "a frequency file of another version";
        return false;
    }
    // The check word is the header's last field and covers the 60 bytes before it, not itself.
    if (Get32(data + ff::kHeaderCheckAt) != Crc(data, ff::kHeaderCheckAt)) {
        why = "the frequency file's header fails its check";
        return false;
    }
    return true;
}

}  // namespace

// A count of 1 gives level 1, 2 gives 9 and 1000 gives 1 + 80 = 81. Zero is answered first because
// its logarithm is not finite, and the cap keeps a level within the low byte of a word record.
int frequency_format::WordLevelOf(uint64_t count) {
    if (count == 0)
        return 0;
    const double level = 1 + std::round(kLevelsPerDoubling * std::log2(static_cast<double>(count)));
    return static_cast<int>(std::min<double>(level, kMaxLevel));
}

std::unique_ptr<FrequencyFile> FrequencyFile::FromBytes(std::string bytes, std::string& why) {
    std::unique_ptr<FrequencyFile> file(new FrequencyFile);
    file->owned_ = std::move(bytes);
    // The pointer is taken after the move, from the member itself: a short string keeps its bytes
    // inside the object, so an earlier pointer could be left behind. The class cannot be copied,
    // so the pointer stays good.
    file->data_ = file->owned_.data();
    file->size_ = file->owned_.size();
    if (!file->Check(why))
        return nullptr;
    return file;
}

std::unique_ptr<FrequencyFile> FrequencyFile::FromFile(const std::u16string& path,
                                                       std::string& why) {
    HANDLE handle = CreateFileForMappingW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        why = "no frequency file";
        return nullptr;
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(handle, &high);
    const uint64_t size = (static_cast<uint64_t>(high) << 32) | low;
    // A size outside the format's range is never mapped. The view then stays null, and the same
    // two size tests below choose the reason.
    HANDLE mapping = size >= ff::kHeaderBytes && size <= UINT32_MAX
                         ? CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr)
                         : nullptr;
    const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (mapping)
        CloseHandle(mapping);  // the view outlives its handles
    CloseHandle(handle);
    if (!view) {
        why = size < ff::kHeaderBytes ? "the frequency file is shorter than its header"
              : size > UINT32_MAX     ? "the frequency file is larger than its format allows"
                                      : "the frequency file cannot be mapped";
        return nullptr;
    }
    std::unique_ptr<FrequencyFile> file(new FrequencyFile);
    // Set before Check runs, so that the destructor unmaps the view when the file is refused.
    file->mapped_ = static_cast<const char*>(view);
    file->data_ = file->mapped_;
    file->size_ = static_cast<size_t>(size);
    if (!file->Check(why))
        return nullptr;
    return file;
}

// mapped_ is null for a file made from bytes, whose buffer the string frees.
FrequencyFile::~FrequencyFile() {
    if (mapped_)
        UnmapViewOfFile(mapped_);
}

// The order of the steps matters: the size is tested before the header is read, the sections are
// placed before they are summed or walked, and the records are tested last. A failure leaves
// members partly filled, so both callers drop the object.
bool FrequencyFile::Check(std::string& why) {
    if (size_ < ff::kHeaderBytes || size_ > UINT32_MAX) {
        why = size_ < ff::kHeaderBytes ? "the frequency file is shorter than its header"
                                       : "the frequency file is larger than its format allows";
        return false;
    }
    if (!HeaderSound(data_, why))
        return false;
    words_ = Get32(data_ + ff::kWordsAt);
    characters_ = Get32(data_ + ff::kCharactersAt);
    readings_ = Get32(data_ + ff::kReadingsAt);
    poolBytes_ = Get32(data_ + ff::kPoolBytesAt);
    noticeBytes_ = Get32(data_ + ff::kNoticeBytesAt);
    traditionalOnly_ = Get32(data_ + ff::kTraditionalOnlyAt);
    simplifiedOnly_ = Get32(data_ + ff::kSimplifiedOnlyAt);
    // 64-bit sums: no count can make them wrap.
    const uint64_t wordsAt = ff::kHeaderBytes;
    // With 3 words, 1 character, 2 readings and no script codes, the words start at 64, the
    // characters at 76, the readings at 88 and the pool at 112.
    const uint64_t charactersAt = wordsAt + uint64_t{words_} * ff::kWordBytes;
    const uint64_t readingsAt = charactersAt + uint64_t{characters_} * ff::kCharacterBytes;
    const uint64_t traditionalAt = readingsAt + uint64_t{readings_} * ff::kReadingBytes;
    const uint64_t simplifiedAt = traditionalAt + uint64_t{traditionalOnly_} * ff::kScriptCodeBytes;
    const uint64_t poolAt = simplifiedAt + uint64_t{simplifiedOnly_} * ff::kScriptCodeBytes;
    const uint64_t noticeAt = poolAt + poolBytes_;
    // Equality is required, so neither a cut file nor one with extra bytes at its end passes.
    if (noticeAt + noticeBytes_ != size_) {
        why = "the frequency file's sections do not add up to its size";
        return false;
    }
    wordsAt_ = wordsAt;
    charactersAt_ = charactersAt;
    readingsAt_ = readingsAt;
    traditionalAt_ = traditionalAt;
    simplifiedAt_ = simplifiedAt;
    poolAt_ = poolAt;
    noticeAt_ = noticeAt;
    const uint32_t check = Crc(data_ + ff::kHeaderBytes, size_ - ff::kHeaderBytes);
    if (check != Get32(data_ + ff::kBodyCheckAt)) {
        why = "the frequency file's bytes fail their check";
        return false;
    }
    // The size was limited to 32 bits above, so the cast loses nothing.
    identity_ = {check, static_cast<uint32_t>(size_)};
    // The notice is the last section, so its closing zero is the file's last byte. Notice relies
    // on there being at least that one byte when it subtracts 1.
    if (noticeBytes_ == 0 || data_[size_ - 1] != '\0') {
        why = "the frequency file's notice does not end";
        return false;
    }
    // A pool without words must be caught here, since the loop below would not run for it.
    if (poolBytes_ > ff::kMaxPoolBytes || (words_ == 0) != (poolBytes_ == 0)) {
        why = "the frequency file's pool does not hold its words";
        return false;
    }
    std::string_view previous;
    for (uint32_t i = 0; i < words_; ++i) {
        // The offset sits in the upper 24 bits and the level in the low byte: offset 5 with level
        // 81 is stored as 5 * 256 + 81 = 1361.
        const uint32_t word = Get32(data_ + wordsAt_ + size_t{i} * ff::kWordBytes);
        const uint32_t offset = word >> 8;
        const uint32_t next = i + 1 < words_
                                  ? Get32(data_ + wordsAt_ + size_t{i + 1} * ff::kWordBytes) >> 8
                                  : poolBytes_;
        // The words lie in the pool one after another, from its start to its end.
        if ((word & 0xFF) == 0 || (i == 0 && offset != 0) || next <= offset ||
            next - offset > ff::kMaxWordBytes || next > poolBytes_) {
            why = "a word of the frequency file lies outside its pool";
            return false;
        }
        const std::string_view bytes(data_ + poolAt_ + offset, next - offset);
        // An equal neighbour is refused too, so no word occurs twice and a search has one possible
        // answer.
        if (i > 0 && CompareBytes(previous, bytes) >= 0) {
            why = "the frequency file's words are not sorted";
            return false;
        }
        previous = bytes;
    }
    uint32_t previousCode = 0;
    for (uint32_t i = 0; i < characters_; ++i) {
        const char* record = data_ + charactersAt_ + size_t{i} * ff::kCharacterBytes;
        const uint16_t code = Get16(record);
        const uint16_t count = Get16(record + 2);
        const uint32_t first = Get32(record + 4);
        const uint32_t uses = Get32(record + 8);
        // The sum is made in 64 bits so that a large `first` cannot wrap and pass. Once it has
        // passed, the 32-bit first + count in Readings cannot wrap either.
        if (count == 0 || uses == 0 || uint64_t{first} + count > readings_ ||
            (i > 0 && code <= previousCode)) {
            why = "a character of the frequency file has readings outside its section";
            return false;
        }
        previousCode = code;
    }
    for (uint32_t i = 0; i < readings_; ++i) {
        const char* record = data_ + readingsAt_ + size_t{i} * ff::kReadingBytes;
        const int tone = static_cast<uint8_t>(record[ff::kReadingLetters]);
        const uint16_t share = Get16(record + ff::kReadingLetters + 2);
        bool letters = record[0] != '\0';
        // The letters end at the first zero or at the field's full width, so eight letters with no
        // zero after them are accepted.
        for (size_t c = 0; c < ff::kReadingLetters && record[c]; ++c)
            letters = letters && record[c] >= 'a' && record[c] <= 'z';
        if (!letters || tone < 1 || tone > 5 || share == 0) {
            why = "a reading of the frequency file is not one";
            return false;
        }
    }
    // Each script's characters are GBK codes in order, and none is in both: the traditional
    // ones are marked before the simplified ones are read.
    const struct {
        // `codes` refers to the member bitset itself, so marking a code here fills the table
        // ScriptOf reads.
        size_t at;
        uint32_t count;
        std::bitset<65536>& codes;
    } scripts[] = {{traditionalAt_, traditionalOnly_, traditional_},
                   {simplifiedAt_, simplifiedOnly_, simplified_}};
    for (const auto& script : scripts) {
        uint16_t before = 0;
        for (uint32_t i = 0; i < script.count; ++i) {
            const uint16_t code = Get16(data_ + script.at + size_t{i} * ff::kScriptCodeBytes);
            const int lead = code >> 8, trail = code & 0xFF;
            const bool gbk =
                lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
            // In the first round the traditional_ test finds nothing new, as a repeated code
            // already fails the order test; in the second it catches a code listed for both
            // scripts.
            if (!gbk || (i > 0 && code <= before) || traditional_[code]) {
                why =
                    "a character of the frequency file's scripts is not one, out of order or "
                    "in both";
                return false;
            }
            script.codes[code] = true;
            before = code;
        }
    }
    return true;
}

std::string_view FrequencyFile::Notice() const {
    return std::string_view(data_ + noticeAt_, noticeBytes_ - 1);
}

// A word's length is not stored but follows from the next word's offset: with offsets 0 and 4 in a
// pool of 10 bytes, the words have 4 and 6 bytes. `i` must be below words_.
std::string_view FrequencyFile::WordAt(uint32_t i) const {
    const uint32_t offset = Get32(data_ + wordsAt_ + size_t{i} * ff::kWordBytes) >> 8;
    const uint32_t next =
        i + 1 < words_ ? Get32(data_ + wordsAt_ + size_t{i + 1} * ff::kWordBytes) >> 8 : poolBytes_;
    return std::string_view(data_ + poolAt_ + offset, next - offset);
}

// The word, if present, lies in [low, high) throughout; an empty list skips the loop and gives 0.
int FrequencyFile::WordLevel(std::string_view gbk) const {
    uint32_t low = 0, high = words_;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const int order = CompareBytes(WordAt(middle), gbk);
        if (order == 0)
            return static_cast<int>(Get32(data_ + wordsAt_ + size_t{middle} * ff::kWordBytes) &
                                    0xFF);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}

FrequencyFile::CharacterReadings FrequencyFile::Readings(std::string_view gbkCharacter) const {
    CharacterReadings found;
    std::vector<Reading>& readings = found.readings;
    if (gbkCharacter.size() != 2)
        return found;
    // The bytes are made unsigned first, because a signed char of 0x80 or more would spread its
    // sign over the lead byte. 0xB8 and 0xF8 give 0xB8F8.
    const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(gbkCharacter[0]) << 8 |
                                                static_cast<uint8_t>(gbkCharacter[1]));
    uint32_t low = 0, high = characters_;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const char* record = data_ + charactersAt_ + size_t{middle} * ff::kCharacterBytes;
        const uint16_t at = Get16(record);
        if (at < code) {
            low = middle + 1;
        } else if (at > code) {
            high = middle;
        } else {
            // The record holds the code at byte 0, the count at 2, the first reading's index at 4
            // and the uses at 8.
            const uint16_t count = Get16(record + 2);
            const uint32_t first = Get32(record + 4);
            found.uses = Get32(record + 8);
            for (uint32_t r = first; r < first + count; ++r) {
                const char* reading = data_ + readingsAt_ + size_t{r} * ff::kReadingBytes;
                // The length is bounded because a syllable that fills the field has no closing
                // zero.
                const size_t letters = strnlen(reading, ff::kReadingLetters);
                readings.push_back({std::string_view(reading, letters),
                                    static_cast<uint8_t>(reading[ff::kReadingLetters]),
                                    Get16(reading + ff::kReadingLetters + 2)});
            }
            break;
        }
    }
    return found;
}

// The body is not summed here, so true means a sound header and not that FromFile would accept the
// file. The identity is cleared first, so a failure leaves it as None.
bool ReadFrequencyIdentity(const std::u16string& path, FrequencyIdentity& identity) {
    identity = {};
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    char header[ff::kHeaderBytes];
    DWORD read = 0;
    const BOOL ok = ReadFile(handle, header, sizeof header, &read, nullptr);
    DWORD high = 0;
    const DWORD low = GetFileSize(handle, &high);
    CloseHandle(handle);
    std::string why;
    // A short read covers a file smaller than its header, and a nonzero `high` one whose size does
    // not fit the identity's 32 bits.
    if (!ok || read != sizeof header || high != 0 || !HeaderSound(header, why))
        return false;
    // This equals what Identity gives for the same file once opened, because Check refuses a file
    // whose computed sum differs from the stored one.
    identity = {Get32(header + ff::kBodyCheckAt), low};
    return true;
}
