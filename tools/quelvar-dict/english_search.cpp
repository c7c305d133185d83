#include "tools/quelvar-dict/english_search.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "dict/catalog.h"
#include "search/english_search.h"
#include "tools/quelvar-dict/build_encoding.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

constexpr size_t kMaxQueryUnits = 256;  // the search box refuses 256 units or more

}  // namespace

int RunEnglishSearch(const char* query, const char* directory, bool show) {
    const std::u16string text = Utf16FromUtf8(query);
    if (text.size() >= kMaxQueryUnits) {
        fprintf(stderr,
                "quelvar-dict: the English query has %zu UTF-16 units; at most %zu are "
                "searched\n",
                text.size(), kMaxQueryUnits - 1);
        return 2;
    }
    std::string error;
    std::optional<EnglishQuery> parsed = EnglishQuery::Parse(text, error);
    if (!parsed) {
        fprintf(stderr, "quelvar-dict: %s\n", error.c_str());
        return 2;
    }
    // A folder that is not there would only look like one without hits.
    std::error_code failed;
    if (!std::filesystem::is_directory(directory, failed)) {
        bool exists = std::filesystem::exists(directory, failed);
        fprintf(stderr, "quelvar-dict: %s %s\n", directory,
                exists ? "is not a folder" : "does not exist");
        return 2;
    }
    // The catalogue is left to the end of the process, as the search command leaves it.
    static CDictCatalog* const catalogKept = new CDictCatalog;
    CDictCatalog& catalog = *catalogKept;
    catalog.Scan(DevicePathFromHostArgument(directory));

    const std::atomic<bool> cancel{false};
    const std::vector<EnglishHit> hits = SearchEnglish(catalog, *parsed, cancel);
    // The hits are printed in one go once ranked, so in large blocks.
    static char buffer[1 << 16];
    setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    std::string content;
    for (const EnglishHit& hit : hits)
        PrintHit(*hit.dict, hit.entry, show, content);
    return hits.empty() ? 1 : 0;
}
