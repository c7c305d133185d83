// Runs the program's code as the installed program (its directory that of the given binary),
// with the user's own settings and dictionary folders, and checks one of two runs:
//
//     installed_program_driver PROGRAM first    finds the samples and the user's dictionary,
//                                               takes the first defaults, chooses the exact
//                                               search mode and searches twice, then closes
//     installed_program_driver PROGRAM second   finds the mode and both searches again
//
// Prints what it checked; exit status 0 when everything held, 1 otherwise, 2 on bad usage.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "config/app_config.h"
#include "dict/catalog.h"
#include "program_fixture.h"

namespace {

using namespace qvprogram;

int g_failures = 0;

void Check(bool holds, const std::string& what) {
    printf("%s: %s\n", holds ? "ok" : "FAILED", what.c_str());
    if (!holds)
        ++g_failures;
}

std::string Join(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items)
        joined += (joined.empty() ? "" : ", ") + item;
    return joined;
}

std::vector<std::string> DictionaryNames() {
    std::vector<std::string> names;
    for (const auto& dict : App().catalog->dicts)
        names.push_back(Utf8(dict->name));
    return names;
}

bool Contains(const std::vector<std::string>& items, const std::string& wanted) {
    for (const std::string& item : items)
        if (item == wanted)
            return true;
    return false;
}

void CheckCommon(const std::string& home) {
    const std::vector<std::string> names = DictionaryNames();
    Check(names.size() >= 2 && names.front() == "基本词汇" && names.back() == "我的词典",
          "the samples come first and the user's own dictionary last: " + Join(names));
    std::string expected = home + "/.config/quelvar/Tobrim.ini";
    for (char& c : expected)
        if (c == '/')
            c = '\\';
    Check(Utf8(g_appConfig->IniPath) == expected,
          "the settings file is the user's own: " + Utf8(g_appConfig->IniPath));
    Check(g_appConfig->FontSize == 14, "the program's Tobrim.ini gave the font size 14");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (strcmp(argv[2], "first") && strcmp(argv[2], "second"))) {
        fputs("usage: installed_program_driver PROGRAM first|second\n", stderr);
        return 2;
    }
    char* real = realpath(argv[1], nullptr);
    const char* home = getenv("HOME");
    if (!real || !home) {
        fprintf(stderr, "installed_program_driver: %s does not exist or HOME is unset\n", argv[1]);
        return 2;
    }
    const bool first = strcmp(argv[2], "first") == 0;

    Program program;
    program.SetProgramPath(real);
    program.KeepUserFolders();
    free(real);
    if (!program.Start(WinMain)) {
        Check(false, "the program starts");
        return 1;
    }
    CheckCommon(home);
    if (first) {
        Check(OptionChecked(program, IDM_TYPE_BEGINS),
              "a first start with the administrator's Tobrim.ini, which has no SearchType, "
              "searches in the normal mode");
        Check(PostCommand(program, IDM_TYPE_EXACT), "choose the exact mode");
        Check(Search(program, u"中国"), "search 中国");
        Check(Contains(ResultRows(program), "中国|基本词汇"),
              "中国 found in a sample: " + Join(ResultRows(program)));
        Check(Search(program, u"喵"), "search 喵");
        const std::vector<std::string> rows = ResultRows(program);
        Check(!rows.empty() && rows.back() == "喵|我的词典",
              "喵 found in the user's dictionary, searched last: " + Join(rows));
    } else {
        Check(g_appConfig->SearchType == 1 && OptionChecked(program, IDM_TYPE_EXACT),
              "the exact mode chosen in the first run");
        std::vector<std::string> history;
        for (const std::u16string& item : HistoryItems(program))
            history.push_back(Utf8(item));
        Check(history == std::vector<std::string>{"喵", "中国"},
              "the history of the first run: " + Join(history));
    }
    Check(program.Close() && program.ExitCode() == 0, "the program closes with status 0");
    return g_failures ? 1 : 0;
}
