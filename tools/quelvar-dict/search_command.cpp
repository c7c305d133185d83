// search: the program's search over the dictionaries below a directory, for one query or for
// one query a line read from standard input.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "builder/build_encoding.h"
#include "dict/catalog.h"
#include "engine/mode_search.h"
#include "engine/query.h"
#include "tools/quelvar-dict/commands.h"
#include "tools/quelvar-dict/search_modes.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

// A batch line longer than this cannot be a query the mode takes (the box's units, of at most
// four UTF-8 bytes each, with one to spare; a sentence, for 自动 too, 4,096); only its length
// is kept.
size_t MaxLineBytes(const SearchOptions& options) {
    const bool sentence =
        options.searchType == SearchType::kSentence || options.searchType == SearchType::kAuto;
    return 4 * (sentence ? kMaxSentenceUnits : kMaxBoxUnits + 1);
}
constexpr char kAnswerEnd = '\x1E';  // the record separator: escaped output never holds it

int Usage() {
    fputs(
        "usage: quelvar-dict search [--exact|--contains] [--full-text] [--show] PATTERN "
        "DIRECTORY\n"
        "       quelvar-dict search --pinyin|--english|--sentence|--auto [--show] QUERY "
        "DIRECTORY\n"
        "       (PATTERN or QUERY '-' reads one query a line from standard input)\n",
        stderr);
    return 2;
}

// Reads a line (LF or CR LF) into `line`, keeping at most `most` + 1 bytes of it so
// that a line too long is known as one without being held. False at the end of the input.
bool ReadLine(FILE* in, size_t most, std::string& line) {
    line.clear();
    bool any = false;
    for (int c; (c = getc(in)) != EOF;) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() <= most)
            line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r' && line.size() <= most)
        line.pop_back();
    return any;
}

int RunBatch(CDictCatalog& catalog, const SearchOptions& options) {
    std::string line, error;
    const size_t most = MaxLineBytes(options);
    while (ReadLine(stdin, most, line)) {
        if (line.size() > most) {
            printf("error: the line is longer than %zu bytes\n", most);
        } else if (!line.empty() && AnswerQuery(catalog, line, options, error) == 2) {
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
        if (!ReadSearchOption(argv[i], options)) {
            fprintf(stderr, "quelvar-dict: unknown option %s\n", argv[i]);
            return Usage();
        }
    }
    if (argc - i != 2)
        return Usage();
    std::string optionError;
    if (!CheckSearchOptions(options, optionError)) {
        fprintf(stderr, "quelvar-dict: %s\n", optionError.c_str());
        return 2;
    }
    const std::string query = argv[i];
    const bool batch = query == "-";
    std::string error;
    CDictCatalog* catalog = OpenCatalog(argv[i + 1]);
    if (!catalog)
        return 2;
    if (batch)
        return RunBatch(*catalog, options);
    const int status = AnswerQuery(*catalog, query, options, error);
    if (status == 2)
        fprintf(stderr, "quelvar-dict: %s\n", error.c_str());
    return status;
}
