// lookup: the program's search for people at a terminal (or as JSON for scripts), over the
// dictionaries the installed program finds, or those below a directory.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "builder/build_encoding.h"
#include "config/user_folders.h"
#include "dict/catalog.h"
#include "engine/mode_search.h"
#include "tools/quelvar-dict/commands.h"
#include "tools/quelvar-dict/lookup_format.h"
#include "tools/quelvar-dict/search_modes.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

int Usage() {
    fputs(
        "usage: quelvar-dict lookup [--auto|--exact|--contains|--pinyin|--english|--sentence] "
        "[--full-text] [--json] WORD|- [DIRECTORY]\n",
        stderr);
    return 2;
}

// The folders the installed program searches: its own (../lib/quelvar beside the tool's
// folder in an install; the tool's own folder in the build tree), then the user's.
std::vector<std::u16string> ProgramFolders() {
    std::vector<std::u16string> folders;
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path toolDir = self.parent_path();
        std::filesystem::path installed = toolDir.parent_path() / "lib" / "quelvar";
        std::filesystem::path programDir =
            std::filesystem::is_directory(installed, error) ? installed : toolDir;
        folders.push_back(DevicePathFromHostArgument(programDir.string()));
    }
    std::u16string user = UserDictionaryFolder();
    if (!user.empty())
        folders.push_back(user);
    return folders;
}

// The query as the search takes it, or an error for the user.
std::optional<std::u16string> ReadQuery(std::string_view utf8, std::string& error) {
    if (utf8.find('\0') != std::string_view::npos) {
        error = "the word holds a zero byte";
        return std::nullopt;
    }
    if (!IsUtf8(utf8)) {
        error = "the word is not valid UTF-8";
        return std::nullopt;
    }
    std::u16string text = Utf16FromUtf8(utf8);
    if (text.find_first_not_of(u" \t\u3000") == std::u16string::npos) {
        error = "the word is empty";
        return std::nullopt;
    }
    return text;
}

class Lookup {
  public:
    Lookup(CDictCatalog& catalog, const SearchOptions& options, LookupPrinter& printer)
        : catalog_(catalog), options_(options), printer_(printer) {}

    // Answers one query; false when it was refused (the reason on standard error), which
    // prints no answer.
    bool Answer(std::string_view utf8) {
        std::string error;
        std::optional<std::u16string> text = ReadQuery(utf8, error);
        std::optional<Query> query;
        if (text) {
            QueryError fault;
            query = Query::Make(*text, options_.searchType, options_.fullText, QueryRules::kTool,
                                &fault);
            error = fault.sentence;
        }
        if (!query) {
            fprintf(stderr, "quelvar-dict: %s\n", error.c_str());
            return false;
        }
        printer_.Begin();
        std::atomic<bool> cancel{false};
        SearchCatalogMode(
            catalog_, *query,
            [this](CDict& dict, const IndexEntry& entry) {
                dict.ReadContent(entry.contentOffset, content_);
                printer_.Hit(ToUtf8(dict.name), dict.GetTitle(entry.titleOffset), content_);
            },
            cancel);
        printer_.End(utf8);
        return true;
    }

  private:
    CDictCatalog& catalog_;
    const SearchOptions& options_;
    LookupPrinter& printer_;
    std::string content_;
};

}  // namespace

int RunLookup(int argc, char** argv) {
    SearchOptions options;
    bool json = false;
    int i = 0;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        if (!strcmp(argv[i], "--json")) {
            json = true;
        } else if (!strcmp(argv[i], "--show") || !ReadSearchOption(argv[i], options)) {
            fprintf(stderr, "quelvar-dict: unknown option %s\n", argv[i]);
            return Usage();
        }
    }
    if (argc - i != 1 && argc - i != 2)
        return Usage();
    // Without a mode the query decides, as the program's 自动 does.
    if (options.searchType == SearchType::kBegins && options.patternType == SearchType::kBegins &&
        !options.fullText) {
        options.searchType = SearchType::kAuto;
    }
    std::string optionError;
    if (!CheckSearchOptions(options, optionError)) {
        fprintf(stderr, "quelvar-dict: %s\n", optionError.c_str());
        return 2;
    }
    // The dictionaries open with their indexes deferred, as search opens them: a look-up that
    // the key index answers needs none. The catalogue is left to the end of the process, as
    // the program leaves it.
    static CDictCatalog* const catalogKept = new CDictCatalog(true);
    CDictCatalog& catalog = *catalogKept;
    if (argc - i == 2) {
        std::error_code error;
        if (!std::filesystem::is_directory(argv[i + 1], error)) {
            bool exists = std::filesystem::exists(argv[i + 1], error);
            fprintf(stderr, "quelvar-dict: %s %s\n", argv[i + 1],
                    exists ? "is not a folder" : "does not exist");
            return 2;
        }
        catalog.Scan(DevicePathFromHostArgument(argv[i + 1]));
    } else {
        for (const std::u16string& folder : ProgramFolders())
            catalog.Scan(folder);
    }

    const char* noColour = getenv("NO_COLOR");
    bool colour = !json && isatty(STDOUT_FILENO) && !(noColour && *noColour);
    LookupPrinter printer(stdout, json ? LookupPrinter::Form::Json : LookupPrinter::Form::People,
                          colour);
    Lookup lookup(catalog, options, printer);

    if (strcmp(argv[i], "-") != 0) {
        if (!lookup.Answer(argv[i]))
            return 2;
        return printer.Hits() ? 0 : 1;
    }
    // One query a line. For people each answer ends with a line of one 0x1E, as search's
    // batch does; as JSON each is one array on its own line. Like search's batch it ends with
    // 0 once every line is answered.
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) {
            // A blank line asks nothing: its answer is empty, without a word.
            if (json)
                fputs("[]\n", stdout);
            else
                fputs("\x1e\n", stdout);
            continue;
        }
        if (!lookup.Answer(line) && json)
            fputs("[]\n", stdout);  // one answer a line all the same
        if (!json)
            fputs("\x1e\n", stdout);
        fflush(stdout);
    }
    if (std::cin.bad()) {
        fflush(stdout);
        fputs("quelvar-dict: cannot read standard input\n", stderr);
        return 2;
    }
    return 0;
}
