// stardict_export: writes the entries of one of our dictionaries as a StarDict dictionary
// (NAME.ifo, NAME.idx, NAME.dict, format version 2.4.2), for comparisons with StarDict readers.
//
// usage: stardict_export DESCRIPTOR.ini OUTDIR STEM
//
// Every entry (not the groups) becomes one word: its title and its text in UTF-8, the text's
// CR LF line ends as LF, as a single field of type 'm' (plain text; sametypesequence=m). The
// texts go to STEM.dict in the order of our walk; STEM.idx lists the words sorted as StarDict
// readers expect (ASCII letters compared without case, ties by bytes), each with the 32-bit
// big-endian offset and size of its text. Exit status 0 when written, 2 on an error.
#include <platform.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_paths.h"
#include "config/gbk_text.h"
#include "dict/catalog.h"

namespace {

std::string Utf8(std::u16string_view text) {
    if (text.empty())
        return {};
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                        nullptr, nullptr);
    return out;
}

std::string Utf8FromGbk(std::string_view gbk) {
    if (gbk.empty())
        return {};
    return Utf8(Utf16FromGbk(gbk));
}

struct Word {
    std::string word;
    uint32_t offset;
    uint32_t size;
};

// StarDict's word order: ASCII letters without case, then the bytes as they are.
bool WordBefore(const Word& a, const Word& b) {
    const auto lower = [](unsigned char c) {
        return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    };
    const size_t n = std::min(a.word.size(), b.word.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = lower(static_cast<unsigned char>(a.word[i]));
        unsigned char y = lower(static_cast<unsigned char>(b.word[i]));
        if (x != y)
            return x < y;
    }
    if (a.word.size() != b.word.size())
        return a.word.size() < b.word.size();
    return a.word < b.word;
}

void Collect(CDict& dict, const CDictIndex& node, std::string& data, std::vector<Word>& words) {
    for (const IndexEntry& entry : node.entries) {
        if (const CDictIndex* child = node.Child(entry)) {
            Collect(dict, *child, data, words);
            continue;
        }
        std::string text;
        dict.ReadContent(entry.contentOffset, text);
        std::string utf8 = Utf8FromGbk(text);
        std::string plain;
        plain.reserve(utf8.size());
        for (size_t i = 0; i < utf8.size(); ++i) {
            if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                continue;
            plain += utf8[i];
        }
        words.push_back({Utf8FromGbk(dict.GetTitle(entry.titleOffset)),
                         static_cast<uint32_t>(data.size()), static_cast<uint32_t>(plain.size())});
        data += plain;
    }
}

void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fputs("usage: stardict_export DESCRIPTOR.ini OUTDIR STEM\n", stderr);
        return 2;
    }
    std::u16string path = DevicePath(argv[1]);
    std::u16string name, indexFile, titleFile, contentFile;
    bool selected = true;
    if (!CDictCatalog::ReadDescriptor(path, name, indexFile, titleFile, contentFile, selected)) {
        fprintf(stderr, "stardict_export: %s is not a dictionary descriptor\n", argv[1]);
        return 2;
    }
    CDictCatalog catalog;
    CDict* dict =
        catalog.AddDict(path, DisplayNameOf(name), indexFile, titleFile, contentFile, true);
    if (!dict->opened) {
        fprintf(stderr, "stardict_export: %s does not open\n", argv[1]);
        return 2;
    }
    std::string data;
    std::vector<Word> words;
    Collect(*dict, dict->root, data, words);
    if (data.size() > UINT32_MAX) {
        fputs("stardict_export: the texts pass 4 GiB, beyond 32-bit offsets\n", stderr);
        return 2;
    }
    std::stable_sort(words.begin(), words.end(), WordBefore);
    std::string idx;
    for (const Word& word : words) {
        idx += word.word;
        idx += '\0';
        PutBigEndian(idx, word.offset);
        PutBigEndian(idx, word.size);
    }
    std::string ifo =
        "StarDict's dict ifo file\nversion=2.4.2\nwordcount=" + std::to_string(words.size()) +
        "\nidxfilesize=" + std::to_string(idx.size()) + "\nbookname=" + Utf8(dict->name) +
        "\nsametypesequence=m\n";
    std::error_code error;
    std::filesystem::create_directories(argv[2], error);
    const std::string stem = std::string(argv[2]) + "/" + argv[3];
    if (!WriteFile(stem + ".dict", data) || !WriteFile(stem + ".idx", idx) ||
        !WriteFile(stem + ".ifo", ifo)) {
        fprintf(stderr, "stardict_export: cannot write %s.*: %s\n", stem.c_str(), strerror(errno));
        return 2;
    }
    printf("wrote %zu words: %s.ifo\n", words.size(), stem.c_str());
    return 0;
}
