// search: the program's search walk over the dictionaries below a directory.
#include <cinttypes>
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

int Usage() {
    fputs(
        "usage: quelvar-dict search [--exact|--contains] [--full-text] [--show] PATTERN "
        "DIRECTORY\n"
        "       quelvar-dict search --pinyin [--show] PINYIN DIRECTORY\n"
        "       quelvar-dict search --english [--show] WORDS DIRECTORY\n",
        stderr);
    return 2;
}

}  // namespace

int RunSearch(int argc, char** argv) {
    int searchType = kSearchBegins;
    bool fullText = false, show = false, pinyin = false, english = false;
    int i = 0;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        if (!strcmp(argv[i], "--exact")) {
            searchType = kSearchExact;
        } else if (!strcmp(argv[i], "--contains")) {
            searchType = kSearchContains;
        } else if (!strcmp(argv[i], "--full-text")) {
            fullText = true;
        } else if (!strcmp(argv[i], "--show")) {
            show = true;
        } else if (!strcmp(argv[i], "--pinyin")) {
            pinyin = true;
        } else if (!strcmp(argv[i], "--english")) {
            english = true;
        } else {
            fprintf(stderr, "quelvar-dict: unknown option %s\n", argv[i]);
            return Usage();
        }
    }
    if (argc - i != 2)
        return Usage();
    if (pinyin) {
        if (searchType != kSearchBegins || fullText) {
            fputs("quelvar-dict: --pinyin searches the pinyin alone; it takes no search mode\n",
                  stderr);
            return 2;
        }
        return RunPinyinSearch(argv[i], argv[i + 1], show);
    }
    if (english) {
        if (searchType != kSearchBegins || fullText) {
            fputs("quelvar-dict: --english searches the senses alone; it takes no search mode\n",
                  stderr);
            return 2;
        }
        return RunEnglishSearch(argv[i], argv[i + 1], show);
    }
    std::u16string text = Utf16FromUtf8(argv[i]);
    if (text.empty()) {
        fputs("quelvar-dict: the search pattern is empty\n", stderr);
        return 2;
    }
    if (text.size() >= kMaxSearchUnits) {
        fprintf(stderr,
                "quelvar-dict: the search pattern has %zu UTF-16 units; at most %zu are "
                "searched\n",
                text.size(), kMaxSearchUnits - 1);
        return 2;
    }
    // Characters without a GBK form would become "?" and match every "?" of every text, so
    // such a pattern is refused rather than searched.
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(CP_GBK, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                        &usedDefault);
    if (usedDefault) {
        fputs(
            "quelvar-dict: the search pattern has characters that GBK cannot write, so no "
            "dictionary holds them\n",
            stderr);
        return 2;
    }
    char pattern[kPatternBytes];
    size_t patternBytes = wcstombs(pattern, text.c_str(), kPatternBytes - 1);
    pattern[patternBytes] = '\0';

    // A folder that is not there would only look like one without hits.
    std::error_code error;
    if (!std::filesystem::is_directory(argv[i + 1], error)) {
        bool exists = std::filesystem::exists(argv[i + 1], error);
        fprintf(stderr, "quelvar-dict: %s %s\n", argv[i + 1],
                exists ? "is not a folder" : "does not exist");
        return 2;
    }
    // The catalogue is left to the end of the process, as the program leaves it: taking the
    // index trees apart one node at a time would only add to the time a look-up takes.
    static CDictCatalog* const catalogKept = new CDictCatalog;
    CDictCatalog& catalog = *catalogKept;
    catalog.Scan(DevicePathFromHostArgument(argv[i + 1]));

    std::atomic<bool> cancel{false};
    size_t hits = 0;
    std::string content;
    SearchCatalog(
        catalog,
        [&](CDict& dict, const IndexEntry& entry) {
            ++hits;
            PrintHit(dict, entry, show, content);
        },
        std::string_view(pattern, patternBytes), searchType, fullText, cancel);
    return hits ? 0 : 1;
}
