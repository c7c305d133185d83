// lookup: the program's search for people at a terminal (or as JSON for scripts), over the
// dictionaries the installed program finds, or those below a directory.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "config/user_folders.h"
#include "dict/catalog.h"
#include "search/english_search.h"
#include "search/pinyin_match.h"
#include "search/pinyin_search.h"
#include "search/search_walk.h"
#include "tools/quelvar-dict/build_encoding.h"
#include "tools/quelvar-dict/commands.h"
#include "tools/quelvar-dict/lookup_format.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

constexpr size_t kMaxQueryUnits = 255;  // what the program's search box holds

int Usage() {
    fputs(
        "usage: quelvar-dict lookup [--exact|--contains|--pinyin|--english] [--full-text] [--json] "
        "WORD|- [DIRECTORY]\n",
        stderr);
    return 2;
}

struct Mode {
    int searchType = kSearchBegins;
    bool fullText = false;
    bool pinyin = false;
    bool english = false;
};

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

// Whether converting `utf8` met bytes that are not UTF-8 (each of them gave a U+FFFD that
// the text did not hold).
bool InvalidUtf8(std::string_view utf8, const std::u16string& text) {
    size_t replaced = 0, written = 0;
    for (char16_t unit : text)
        replaced += unit == u'\uFFFD';
    for (size_t at = utf8.find("\xEF\xBF\xBD"); at != std::string_view::npos;
         at = utf8.find("\xEF\xBF\xBD", at + 3)) {
        ++written;
    }
    return replaced != written;
}

// The query as the search takes it, or an error for the user.
std::optional<std::u16string> ReadQuery(std::string_view utf8, std::string& error) {
    if (utf8.find('\0') != std::string_view::npos) {
        error = "the word holds a zero byte";
        return std::nullopt;
    }
    std::u16string text = Utf16FromUtf8(utf8);
    if (InvalidUtf8(utf8, text)) {
        error = "the word is not valid UTF-8";
        return std::nullopt;
    }
    if (text.find_first_not_of(u" \t\u3000") == std::u16string::npos) {
        error = "the word is empty";
        return std::nullopt;
    }
    if (text.size() > kMaxQueryUnits) {
        error = "the word has " + std::to_string(text.size()) + " UTF-16 units; at most " +
                std::to_string(kMaxQueryUnits) + " are searched";
        return std::nullopt;
    }
    return text;
}

class Lookup {
  public:
    Lookup(CDictCatalog& catalog, const Mode& mode, LookupPrinter& printer)
        : catalog_(catalog), mode_(mode), printer_(printer) {}

    // Answers one query; false when it was refused (the reason on standard error), which
    // prints no answer.
    bool Answer(std::string_view utf8) {
        std::string error;
        std::optional<std::u16string> text = ReadQuery(utf8, error);
        if (!text || !Prepare(*text, error)) {
            fprintf(stderr, "quelvar-dict: %s\n", error.c_str());
            return false;
        }
        const HitSink sink = [this](CDict& dict, const IndexEntry& entry) {
            dict.ReadContent(entry.contentOffset, content_);
            printer_.Hit(ToUtf8(dict.name), dict.GetTitle(entry.titleOffset), content_);
        };
        printer_.Begin();
        if (pinyin_) {
            SearchCatalogPinyin(catalog_, *pinyin_, sink);
        } else if (english_) {
            const std::atomic<bool> cancel{false};
            for (const EnglishHit& hit : SearchEnglish(catalog_, *english_, cancel))
                sink(*hit.dict, hit.entry);
        } else {
            std::atomic<bool> cancel{false};
            SearchCatalog(catalog_, sink, pattern_, mode_.searchType, mode_.fullText, cancel);
        }
        printer_.End(utf8);
        return true;
    }

  private:
    // The pinyin query or the GBK pattern of the text; false with a reason when it has none.
    bool Prepare(const std::u16string& text, std::string& error) {
        pinyin_.reset();
        english_.reset();
        if (mode_.pinyin) {
            pinyin_ = PinyinQuery::Parse(text, error);
            return pinyin_.has_value();
        }
        if (mode_.english) {
            english_ = EnglishQuery::Parse(text, error);
            return english_.has_value();
        }
        // A character without a GBK form would be searched as "?", which matches every "?".
        BOOL usedDefault = FALSE;
        int bytes = WideCharToMultiByte(CP_GBK, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, &usedDefault);
        if (usedDefault || bytes <= 0) {
            error = "the word has characters that GBK cannot write, so no dictionary holds them";
            return false;
        }
        pattern_.assign(static_cast<size_t>(bytes), '\0');
        WideCharToMultiByte(CP_GBK, 0, text.data(), static_cast<int>(text.size()), pattern_.data(),
                            bytes, nullptr, nullptr);
        return true;
    }

    CDictCatalog& catalog_;
    const Mode& mode_;
    LookupPrinter& printer_;
    std::optional<PinyinQuery> pinyin_;
    std::optional<EnglishQuery> english_;
    std::string pattern_;
    std::string content_;
};

}  // namespace

int RunLookup(int argc, char** argv) {
    Mode mode;
    bool json = false;
    int i = 0;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        if (!strcmp(argv[i], "--exact")) {
            mode.searchType = kSearchExact;
        } else if (!strcmp(argv[i], "--contains")) {
            mode.searchType = kSearchContains;
        } else if (!strcmp(argv[i], "--full-text")) {
            mode.fullText = true;
        } else if (!strcmp(argv[i], "--pinyin")) {
            mode.pinyin = true;
        } else if (!strcmp(argv[i], "--english")) {
            mode.english = true;
        } else if (!strcmp(argv[i], "--json")) {
            json = true;
        } else {
            fprintf(stderr, "quelvar-dict: unknown option %s\n", argv[i]);
            return Usage();
        }
    }
    if (argc - i != 1 && argc - i != 2)
        return Usage();
    if ((mode.pinyin || mode.english) &&
        (mode.searchType != kSearchBegins || mode.fullText || (mode.pinyin && mode.english))) {
        fputs(
            "quelvar-dict: --pinyin and --english search the pinyin or the senses alone; they "
            "take no other search mode\n",
            stderr);
        return 2;
    }
    // The dictionaries open with their indexes deferred, as search opens them: a look-up that
    // the key index answers needs none (the English ranking reads every index, so it opens
    // them at once). The catalogue is left to the end of the process, as the program leaves
    // it.
    static CDictCatalog* const catalogKept = new CDictCatalog(nullptr, !mode.english);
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
    Lookup lookup(catalog, mode, printer);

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
