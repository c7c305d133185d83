/*
 * Loads a dictionary's files into memory, checks them against one another and hands the entries to
 * a DictWriter. The constructor's order matters: the .ifo figures are what the .idx and .syn are
 * checked by, the word list shows how much of the .dict to keep, and only after the range check
 * may Block and Fields cut into dict_. The last pass fills sharedText_, which gives words with the
 * same block one number. AddTo relies on all of this and changes nothing in the book.
 */
#include "builder/stardict_import.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "builder/build_encoding.h"
#include "builder/gzip_inflate.h"
#include "builder/stardict_fields.h"

namespace {

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadWhole(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        throw BuildError("cannot read " + path + ": " + strerror(errno));
    std::string bytes;
    char buffer[1 << 16];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    // fread returns 0 both at the end and on an error, so ferror has to tell them apart. errno is
    // copied before fclose, which may overwrite it.
    bool failed = ferror(file);
    int error = errno;
    fclose(file);
    if (failed)
        throw BuildError("cannot read " + path + ": " + strerror(error));
    return bytes;
}

// The first of the two names that is a file; throws naming both when neither is.
std::string OneOf(const std::string& plain, const std::string& compressed) {
    if (IsFile(plain))
        return plain;
    if (IsFile(compressed))
        return compressed;
    throw BuildError("cannot find " + plain + " or " + compressed);
}

// The length is tested first because the subtraction would wrap for a text shorter than the
// ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The size is part of the key: words that start at the same offset but differ in length have
// different texts.
struct BlockKey {
    uint64_t offset;
    uint32_t size;
    bool operator==(const BlockKey&) const = default;
};

struct BlockHash {
    size_t operator()(const BlockKey& key) const {
        return std::hash<uint64_t>()(key.offset * 0x9E3779B97F4A7C15ull ^ key.size);
    }
};

}  // namespace

StarDictBook::StarDictBook(const std::string& ifoPath) {
    if (!EndsWith(ifoPath, ".ifo"))
        throw BuildError(ifoPath + ": a StarDict dictionary is named by its .ifo file");
    const std::string base = ifoPath.substr(0, ifoPath.size() - 4);
    if (!IsFile(ifoPath))
        throw BuildError("cannot find " + ifoPath);
    std::string ifoText = ReadWhole(ifoPath);
    if (ifoText.find('\0') != std::string::npos)
        throw BuildError(ifoPath + ": holds a zero byte, which no .ifo file does");
    info_ = ParseStarDictIfo(ifoText, ifoPath);

    // The .idx, inflated no further than the size the .ifo gives it.
    std::string idxName = OneOf(base + ".idx", base + ".idx.gz");
    idxBytes_ = ReadWhole(idxName);
    if (EndsWith(idxName, ".gz")) {
        // Longer data is refused while inflating; shorter data is caught by ParseStarDictIdx,
        // which wants exactly this size.
        InflateLimit limit{info_.idxFileSize, true};
        idxBytes_ = InflateGzip(idxBytes_, idxName, limit).data;
    }
    words_ = ParseStarDictIdx(idxBytes_, info_, idxName);

    std::string synName = base + ".syn";
    if (IsFile(synName)) {
        synBytes_ = ReadWhole(synName);
        synonyms_ = ParseStarDictSyn(synBytes_, info_, synName);
    }

    // The .dict, of which only the part the words use is kept; a compressed one is inflated
    // whole all the same, so that its CRC and length are checked.
    uint64_t used = 0;
    // Finds the highest end of a block. A sum that wraps past 64 bits counts as UINT64_MAX, so
    // that it cannot pass for a small end; the range check below then refuses the word.
    for (const StarDictWord& word : words_) {
        uint64_t end = word.offset + word.size;
        used = std::max(used, end < word.offset ? UINT64_MAX : end);
    }
    dictName_ = OneOf(base + ".dict", base + ".dict.dz");
    dict_ = ReadWhole(dictName_);
    uint64_t dictSize = dict_.size();
    if (EndsWith(dictName_, ".dz")) {
        // The limit cuts only what is kept. The range check needs total, because dict_ may now be
        // shorter than the real data.
        Inflated inflated = InflateGzip(dict_, dictName_, InflateLimit{used, false});
        dict_ = std::move(inflated.data);
        dictSize = inflated.total;
    }
    for (size_t i = 0; i < words_.size(); ++i) {
        const StarDictWord& word = words_[i];
        // The offset is tested first so that the subtraction cannot wrap. With 100 bytes, offset
        // 90 and size 10 pass, size 11 throws.
        if (word.offset > dictSize || word.size > dictSize - word.offset) {
            throw BuildError(idxName + ": the data of word " + std::to_string(i + 1) + " \"" +
                             std::string(word.word) + "\" (" + std::to_string(word.size) +
                             " bytes at " + std::to_string(word.offset) +
                             ") reaches past the end of " + dictName_ + " (" +
                             std::to_string(dictSize) + " bytes)");
        }
    }

    // Every block is checked (and its skipped fields counted) once, at its first word.
    std::unordered_map<BlockKey, uint32_t, BlockHash> firstWord;
    firstWord.reserve(words_.size());
    sharedText_.resize(words_.size());
    for (size_t i = 0; i < words_.size(); ++i) {
        // try_emplace leaves an existing entry as it is, so place holds the first word of the
        // block: blocks A, B, A give 0, 1, 0.
        auto [place, added] = firstWord.try_emplace(BlockKey{words_[i].offset, words_[i].size},
                                                    static_cast<uint32_t>(i));
        sharedText_[i] = place->second;
        if (!added)
            continue;
        for (const StarDictField& field : Fields(i)) {
            if (KindOfField(field) == StarDictFieldKind::kSkipped)
                ++skippedFields_;
        }
    }
}

std::u16string StarDictBook::Name() const {
    return Utf16FromUtf8(info_.bookName);
}

std::vector<StarDictField> StarDictBook::Fields(size_t word) const {
    try {
        return SplitStarDictFields(Block(word), info_.sameTypeSequence);
    } catch (const BuildError& error) {
        // The caught message tells only what is wrong with the field, so the file and the word,
        // counted from 1, are put in front.
        throw BuildError(dictName_ + ": word " + std::to_string(word + 1) + " \"" +
                         std::string(words_[word].word) + "\": " + error.what());
    }
}

// Relies on the constructor's range check. The view points into dict_, which must not change while
// fields are in use.
std::string_view StarDictBook::Block(size_t word) const {
    return std::string_view(dict_).substr(static_cast<size_t>(words_[word].offset),
                                          words_[word].size);
}

void StarDictBook::AddTo(DictWriter& writer) const {
    // The synonyms of each word, in .syn order: a counting sort by the word they name.
    std::vector<uint32_t> firstSynonym(words_.size() + 1, 0);
    // The index is below words_.size(), as ParseStarDictSyn checked. Counting one place higher
    // lets the sums below turn counts into starts.
    for (const StarDictSynonym& synonym : synonyms_)
        ++firstSynonym[synonym.index + 1];
    // With three words and synonyms naming 2, 0, 2, the counts 0, 1, 0, 2 become 0, 1, 1, 3, so
    // word 2 owns places 1 and 2.
    for (size_t i = 0; i < words_.size(); ++i)
        firstSynonym[i + 1] += firstSynonym[i];
    std::vector<uint32_t> byWord(synonyms_.size());
    // A copy of the starts to move forward while placing; firstSynonym itself is needed again
    // below. In the example byWord becomes 1, 0, 2.
    std::vector<uint32_t> next(firstSynonym.begin(), firstSynonym.end() - 1);
    for (size_t s = 0; s < synonyms_.size(); ++s)
        byWord[next[synonyms_[s].index]++] = static_cast<uint32_t>(s);

    SourceEntry entry;
    // Replaces only the title and the group of the one reused entry, so a word's text and
    // sharedText carry over to its synonyms.
    auto add = [&](std::string_view title) {
        entry.title = Utf16FromUtf8(title);
        entry.groups.assign(1, GroupLevel{FirstCharacter(entry.title), u""});
        writer.Add(entry);
    };
    for (size_t i = 0; i < words_.size(); ++i) {
        entry.sharedText = sharedText_[i];
        // The text is made only while no entry of the block has been written; the synonyms
        // that follow reuse it.
        entry.text.clear();
        if (!writer.HasSharedText(entry.sharedText)) {
            size_t skipped = 0;  // counted when the book was read
            entry.text = Utf16FromUtf8(StarDictText(Fields(i), skipped));
        }
        add(words_[i].word);
        for (uint32_t s = firstSynonym[i]; s < firstSynonym[i + 1]; ++s)
            add(synonyms_[byWord[s]].word);
    }
}
