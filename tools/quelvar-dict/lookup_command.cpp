// lookup: the program's search for people at a terminal (or as JSON for scripts), over the
// dictionaries the installed program finds, or those below a directory.
#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "builder/build_encoding.h"
#include "dict/catalog.h"
#include "engine/mode_search.h"
#include "tools/quelvar-dict/commands.h"
#include "tools/quelvar-dict/lookup_format.h"
#include "tools/quelvar-dict/pager.h"
#include "tools/quelvar-dict/search_modes.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

int Usage() {
    fputs(
        "usage: quelvar-dict lookup [--auto|--exact|--contains|--pinyin|--english|--sentence] "
        "[--full-text] [--json] [--max N] WORD|- [DIRECTORY]\n",
        stderr);
    return 2;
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

// --max's number: a whole number from 1 up; nullopt for anything else.
std::optional<size_t> ReadMaximum(const char* text) {
    if (!text || *text < '1' || *text > '9')
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0' || errno == ERANGE)
        return std::nullopt;
    return static_cast<size_t>(value);
}

class Lookup {
  public:
    // `maximum` hits at most per query (0: all of them).
    Lookup(CDictCatalog& catalog, const SearchOptions& options, size_t maximum,
           LookupPrinter& printer)
        : catalog_(catalog), options_(options), maximum_(maximum), printer_(printer) {}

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
            [this, &cancel](CDict& dict, const IndexEntry& entry) {
                if (maximum_ && printer_.Hits() >= maximum_)
                    return;
                dict.ReadContent(entry.contentOffset, content_);
                printer_.Hit(ToUtf8(dict.name), dict.GetTitle(entry.titleOffset), content_);
                // Enough: the search stops within an entry.
                if (maximum_ && printer_.Hits() >= maximum_)
                    cancel = true;
            },
            cancel);
        printer_.End(utf8);
        return true;
    }

  private:
    CDictCatalog& catalog_;
    const SearchOptions& options_;
    size_t maximum_;
    LookupPrinter& printer_;
    std::string content_;
};

}  // namespace

int RunLookup(int argc, char** argv) {
    SearchOptions options;
    bool json = false;
    size_t maximum = 0;
    int i = 0;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        if (!strcmp(argv[i], "--json")) {
            json = true;
        } else if (!strcmp(argv[i], "--max")) {
            std::optional<size_t> number = ReadMaximum(i + 1 < argc ? argv[i + 1] : nullptr);
            if (!number) {
                fputs("quelvar-dict: --max takes a whole number of hits from 1 up\n", stderr);
                return Usage();
            }
            maximum = *number;
            ++i;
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
    CDictCatalog* catalog = OpenCatalog(argc - i == 2 ? argv[i + 1] : nullptr);
    if (!catalog)
        return 2;

    const char* noColour = getenv("NO_COLOR");
    bool colour = !json && isatty(STDOUT_FILENO) && !(noColour && *noColour);
    const LookupPrinter::Form form = json ? LookupPrinter::Form::Json : LookupPrinter::Form::People;

    if (strcmp(argv[i], "-") != 0) {
        // One answer, read at a terminal through the pager when it is longer than the screen.
        PagedOutput paged;
        LookupPrinter printer(paged.Stream(), form, colour);
        Lookup lookup(*catalog, options, maximum, printer);
        if (!lookup.Answer(argv[i]))
            return 2;
        paged.Finish();
        return printer.Hits() ? 0 : 1;
    }
    // A batch answers as each line comes, so it is never held back for a pager.
    LookupPrinter printer(stdout, form, colour);
    Lookup lookup(*catalog, options, maximum, printer);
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
