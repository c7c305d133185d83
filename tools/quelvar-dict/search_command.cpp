// search: the program's search over the dictionaries below a directory, for one query or for
// one query a line read from standard input.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "dict/catalog.h"
#include "search/search_walk.h"
#include "tools/quelvar-dict/build_encoding.h"
#include "tools/quelvar-dict/commands.h"
#include "tools/quelvar-dict/english_search.h"
#include "tools/quelvar-dict/pinyin_search.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

constexpr size_t kMaxSearchUnits = 256;  // the search box refuses 256 units or more
constexpr size_t kPatternBytes = 512;    // the GBK pattern with its terminator
// A batch line longer than this cannot be a query the search box takes (255 units of at most
// four UTF-8 bytes each); only its length is kept.
constexpr size_t kMaxLineBytes = 4 * kMaxSearchUnits;
constexpr char kAnswerEnd = '\x1E';  // the record separator: escaped output never holds it

int Usage() {
    fputs(
        "usage: quelvar-dict search [--exact|--contains] [--full-text] [--show] PATTERN "
        "DIRECTORY\n"
        "       quelvar-dict search --pinyin [--show] PINYIN DIRECTORY\n"
        "       quelvar-dict search --english [--show] WORDS DIRECTORY\n"
        "       (PATTERN or PINYIN '-' reads one query a line from standard input)\n",
        stderr);
    return 2;
}

struct SearchOptions {
    int searchType = kSearchBegins;
    bool fullText = false;
    bool show = false;
    bool pinyin = false;
    bool english = false;
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + length > text.size())
            return false;
        uint32_t value = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = value << 6 | (next & 0x3F);
        }
        static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Answers one query: prints its hits and returns 0 (hits) or 1 (none); or returns 2 with the
// reason in `error`, having printed nothing.
int Answer(CDictCatalog& catalog, std::string_view query, const SearchOptions& options,
           std::string& error) {
    if (!IsUtf8(query)) {
        error = "the search pattern is not UTF-8";
        return 2;
    }
    std::u16string text = Utf16FromUtf8(query);
    if (options.pinyin)
        return RunPinyinSearch(catalog, text, options.show, error);
    if (text.empty()) {
        error = "the search pattern is empty";
        return 2;
    }
    if (text.size() >= kMaxSearchUnits) {
        error = "the search pattern has " + std::to_string(text.size()) +
                " UTF-16 units; at most " + std::to_string(kMaxSearchUnits - 1) + " are searched";
        return 2;
    }
    // Characters without a GBK form would become "?" and match every "?" of every text, so
    // such a pattern is refused rather than searched.
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(CP_GBK, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                        &usedDefault);
    if (usedDefault) {
        error =
            "the search pattern has characters that GBK cannot write, so no dictionary holds "
            "them";
        return 2;
    }
    char pattern[kPatternBytes];
    size_t patternBytes = wcstombs(pattern, text.c_str(), kPatternBytes - 1);
    pattern[patternBytes] = '\0';

    std::atomic<bool> cancel{false};
    size_t hits = 0;
    std::string content;
    SearchCatalog(
        catalog,
        [&](CDict& dict, const IndexEntry& entry) {
            ++hits;
            PrintHit(dict, entry, options.show, content);
        },
        std::string_view(pattern, patternBytes), options.searchType, options.fullText, cancel);
    return hits ? 0 : 1;
}

// Reads a line (LF or CR LF) into `line`, keeping at most kMaxLineBytes + 1 bytes of it so
// that a line too long is known as one without being held. False at the end of the input.
bool ReadLine(FILE* in, std::string& line) {
    line.clear();
    bool any = false;
    for (int c; (c = getc(in)) != EOF;) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() <= kMaxLineBytes)
            line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r' && line.size() <= kMaxLineBytes)
        line.pop_back();
    return any;
}

int RunBatch(CDictCatalog& catalog, const SearchOptions& options) {
    std::string line, error;
    while (ReadLine(stdin, line)) {
        if (line.size() > kMaxLineBytes) {
            printf("error: the line is longer than %zu bytes\n", kMaxLineBytes);
        } else if (!line.empty() && Answer(catalog, line, options, error) == 2) {
            printf("error: %s\n", error.c_str());
        }
        printf("%c\n", kAnswerEnd);
    }
    if (ferror(stdin)) {
        fflush(stdout);
        fprintf(stderr, "quelvar-dict: cannot read standard input: %s\n", strerror(errno));
        return 2;
    }
    return 0;
}

}  // namespace

int RunSearch(int argc, char** argv) {
    SearchOptions options;
    int i = 0;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        if (!strcmp(argv[i], "--exact")) {
            options.searchType = kSearchExact;
        } else if (!strcmp(argv[i], "--contains")) {
            options.searchType = kSearchContains;
        } else if (!strcmp(argv[i], "--full-text")) {
            options.fullText = true;
        } else if (!strcmp(argv[i], "--show")) {
            options.show = true;
        } else if (!strcmp(argv[i], "--pinyin")) {
            options.pinyin = true;
        } else if (!strcmp(argv[i], "--english")) {
            options.english = true;
        } else {
            fprintf(stderr, "quelvar-dict: unknown option %s\n", argv[i]);
            return Usage();
        }
    }
    if (argc - i != 2)
        return Usage();
    if (options.pinyin && (options.searchType != kSearchBegins || options.fullText)) {
        fputs("quelvar-dict: --pinyin searches the pinyin alone; it takes no search mode\n",
              stderr);
        return 2;
    }
    const std::string query = argv[i];
    const bool batch = query == "-";
    if (options.english) {
        if (options.searchType != kSearchBegins || options.fullText || options.pinyin) {
            fputs("quelvar-dict: --english searches the senses alone; it takes no search mode\n",
                  stderr);
            return 2;
        }
        if (batch) {
            fputs("quelvar-dict: --english answers one query; it reads none from standard input\n",
                  stderr);
            return 2;
        }
        return RunEnglishSearch(argv[i], argv[i + 1], options.show);
    }
    std::string error;
    // A folder that is not there would only look like one without hits.
    std::error_code folderError;
    if (!std::filesystem::is_directory(argv[i + 1], folderError)) {
        bool exists = std::filesystem::exists(argv[i + 1], folderError);
        fprintf(stderr, "quelvar-dict: %s %s\n", argv[i + 1],
                exists ? "is not a folder" : "does not exist");
        return 2;
    }
    // The dictionaries open with their indexes deferred: a look-up that the key index answers
    // needs none. The catalogue is left to the end of the process, as the program leaves it:
    // taking index trees apart one node at a time would only add to the time a look-up takes.
    static CDictCatalog* const catalogKept = new CDictCatalog(nullptr, true);
    CDictCatalog& catalog = *catalogKept;
    catalog.Scan(DevicePathFromHostArgument(argv[i + 1]));
    if (batch)
        return RunBatch(catalog, options);
    const int status = Answer(catalog, query, options, error);
    if (status == 2)
        fprintf(stderr, "quelvar-dict: %s\n", error.c_str());
    return status;
}
