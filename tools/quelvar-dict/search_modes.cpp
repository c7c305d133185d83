/*
 * Carries a look-up from flags to printed hits. Options are read one at a time into a
 * SearchOptions, which CheckSearchOptions then settles into a single search type; AnswerQuery
 * relies on that type and does not look at patternType. The catalogue is one object for the whole
 * process, and each query builds its own Query and walks that catalogue, printing as hits come in.
 */
#include "tools/quelvar-dict/search_modes.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "builder/build_encoding.h"
#include "config/user_folders.h"
#include "engine/mode_search.h"
#include "engine/search_walk.h"
#include "engine/sentence_search.h"
#include "tools/quelvar-dict/program_folder.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

// The folders the installed program searches: its own, then the user's.
std::vector<std::u16string> ProgramFolders() {
    std::vector<std::u16string> folders;
    std::u16string program = InstalledProgramFolder();
    // An empty path means that the folder could not be found, so it is left out rather than
    // scanned.
    if (!program.empty())
        folders.push_back(program);
    std::u16string user = UserDictionaryFolder();
    if (!user.empty())
        folders.push_back(user);
    return folders;
}

}  // namespace

CDictCatalog* OpenCatalog(const char* folder) {
    if (folder) {
        // A folder that is not there would only look like one without hits.
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            bool exists = std::filesystem::exists(folder, error);
            fprintf(stderr, "quelvar-dict: %s %s\n", folder,
                    exists ? "is not a folder" : "does not exist");
            return nullptr;
        }
    }
    // Made on the first call and kept, so a later call scans into the same object and returns the
    // same pointer. Callers must not delete it.
    static CDictCatalog* const catalog = new CDictCatalog(true);
    if (folder) {
        catalog->Scan(DevicePathFromHostArgument(folder));
    } else {
        for (const std::u16string& programFolder : ProgramFolders())
            catalog->Scan(programFolder);
    }
    return catalog;
}

bool ReadSearchOption(const char* option, SearchOptions& options) {
    struct Flag {
        const char* name;
        SearchType type;
    };
    static const Flag kModes[] = {{"--pinyin", SearchType::kPinyin},
                                  {"--english", SearchType::kEnglish},
                                  {"--sentence", SearchType::kSentence},
                                  {"--auto", SearchType::kAuto}};
    if (!strcmp(option, "--exact") || !strcmp(option, "--contains")) {
        // The third character tells the two apart: 'e' in --exact, 'c' in --contains. When both
        // are given, the later one wins.
        options.patternType = option[2] == 'e' ? SearchType::kExact : SearchType::kContains;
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
            // Repeating one mode is fine, but `--pinyin --auto` finds kPinyin already set and
            // marks a clash. The mark is never cleared here, so a later flag cannot hide it.
            if (options.searchType != SearchType::kBegins && options.searchType != mode.type)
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
    // kBegins still standing here means that no mode flag was given, so the pattern type decides:
    // `--exact` alone gives kExact, no flag at all leaves kBegins. Run this once, after the last
    // option, since a second run would take the settled kExact for a mode of its own.
    if (options.searchType == SearchType::kBegins) {
        options.searchType = options.patternType;
        return true;
    }
    if (options.patternType != SearchType::kBegins || options.fullText) {
        static const char* const kWhat[] = {"searches by the query", "searches the pinyin alone",
                                            "searches the senses alone",
                                            "cuts the text into words"};
        // The index is the mode's distance from kAuto, so the phrases in kWhat must stay in the
        // order in which SettingOf numbers the modes, starting with kAuto.
        error = std::string(options.searchType == SearchType::kAuto      ? "--auto"
                            : options.searchType == SearchType::kPinyin  ? "--pinyin"
                            : options.searchType == SearchType::kEnglish ? "--english"
                                                                         : "--sentence") +
                " " + kWhat[SettingOf(options.searchType) - SettingOf(SearchType::kAuto)] +
                "; it takes no search mode";
        return false;
    }
    return true;
}

int AnswerQuery(CDictCatalog& catalog, std::string_view query, const SearchOptions& options,
                std::string& error) {
    // Checked before the conversion, so that malformed bytes are reported and not searched for in
    // some altered form.
    if (!IsUtf8(query)) {
        error = "the search pattern is not UTF-8";
        return 2;
    }
    const std::u16string text = Utf16FromUtf8(query);
    QueryError fault;
    std::optional<Query> parsed =
        Query::Make(text, options.searchType, options.fullText, QueryRules::kTool, &fault);
    if (!parsed) {
        error = fault.sentence;
        return 2;
    }
    // The search takes a flag that can stop it; nothing here raises it.
    std::atomic<bool> cancel{false};
    size_t hits = 0;
    std::string content;
    // Ranked modes print their hits in one go at the end, so in large blocks.
    static char buffer[1 << 16];
    // The buffer is static because stdout goes on using it after this function has returned.
    if (parsed->Ranked())
        setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    SearchCatalogMode(
        catalog, *parsed,
        [&](CDict& dict, const IndexEntry& entry) {
            ++hits;
            PrintHit(dict, entry, options.show, content);
        },
        cancel);
    return hits ? 0 : 1;
}
