#include "tools/quelvar-dict/search_modes.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "builder/build_encoding.h"
#include "engine/mode_search.h"
#include "engine/search_walk.h"
#include "engine/sentence_search.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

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

}  // namespace

bool ReadSearchOption(const char* option, SearchOptions& options) {
    struct Flag {
        const char* name;
        int type;
    };
    static const Flag kModes[] = {{"--pinyin", kSearchPinyin},
                                  {"--english", kSearchEnglish},
                                  {"--sentence", kSearchSentence},
                                  {"--auto", kSearchAuto}};
    if (!strcmp(option, "--exact") || !strcmp(option, "--contains")) {
        options.patternType = option[2] == 'e' ? kSearchExact : kSearchContains;
        return true;
    }
    if (!strcmp(option, "--full-text")) {
        options.fullText = true;
        return true;
    }
    if (!strcmp(option, "--show")) {
        options.show = true;
        return true;
    }
    for (const Flag& mode : kModes) {
        if (!strcmp(option, mode.name)) {
            if (options.searchType != kSearchBegins && options.searchType != mode.type)
                options.modeClash = true;
            options.searchType = mode.type;
            return true;
        }
    }
    return false;
}

bool CheckSearchOptions(SearchOptions& options, std::string& error) {
    if (options.modeClash) {
        error = "--pinyin, --english, --sentence and --auto each ask for a mode of their own";
        return false;
    }
    if (options.searchType == kSearchBegins) {
        options.searchType = options.patternType;
        return true;
    }
    if (options.patternType != kSearchBegins || options.fullText) {
        static const char* const kWhat[] = {"searches by the query", "searches the pinyin alone",
                                            "searches the senses alone",
                                            "cuts the text into words"};
        error = std::string(options.searchType == kSearchAuto      ? "--auto"
                            : options.searchType == kSearchPinyin  ? "--pinyin"
                            : options.searchType == kSearchEnglish ? "--english"
                                                                   : "--sentence") +
                " " + kWhat[options.searchType - kSearchAuto] + "; it takes no search mode";
        return false;
    }
    return true;
}

int AnswerQuery(CDictCatalog& catalog, std::string_view query, const SearchOptions& options,
                std::string& error) {
    if (!IsUtf8(query)) {
        error = "the search pattern is not UTF-8";
        return 2;
    }
    const std::u16string text = Utf16FromUtf8(query);
    std::optional<ModeQuery> parsed = ModeQuery::Parse(text, options.searchType, error);
    if (!parsed)
        return 2;
    std::atomic<bool> cancel{false};
    size_t hits = 0;
    std::string content;
    // Ranked modes print their hits in one go at the end, so in large blocks.
    static char buffer[1 << 16];
    if (parsed->Ranked())
        setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    SearchCatalogMode(
        catalog, *parsed,
        [&](CDict& dict, const IndexEntry& entry) {
            ++hits;
            PrintHit(dict, entry, options.show, content);
        },
        options.fullText, cancel);
    return hits ? 0 : 1;
}
