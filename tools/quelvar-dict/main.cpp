// quelvar-dict: builds, inspects and searches dictionaries from a terminal, on the program's
// own dictionary and search code.
#include <cstdio>
#include <cstring>

#include "tools/quelvar-dict/commands.h"
#include "tools/quelvar-dict/program_folder.h"

namespace {

void PrintUsage() {
    fputs(
        "usage:\n"
        "  quelvar-dict dump DESCRIPTOR.ini\n"
        "  quelvar-dict rows [--expand-all] DESCRIPTOR.ini\n"
        "  quelvar-dict search [--exact|--contains] [--full-text] [--show] PATTERN DIRECTORY\n"
        "  quelvar-dict search --pinyin|--english|--sentence|--auto [--show] QUERY DIRECTORY\n"
        "  quelvar-dict lookup [--auto|--exact|--contains|--pinyin|--english|--sentence] "
        "[--full-text]\n"
        "                      [--json] [--max N] WORD|- [DIRECTORY]\n"
        "  quelvar-dict build [--tree] [--cedict|--list] [--name NAME] INPUT OUTDIR\n"
        "  quelvar-dict build --stardict [--tree] [--name NAME] NAME.ifo OUTDIR\n"
        "  quelvar-dict frequency [--notice TEXT] WORDS READINGS VARIANTS OUTPUT\n",
        stderr);
}

}  // namespace

// The exit status is the command's own. Status 2 also marks a call with no command or an unknown
// one, and the usage then goes to standard error, which leaves standard output to the commands.
int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return 2;
    }
    const char* command = argv[1];
    // Keys made by any command (a build, a first look-up) take their ranks from it.
    UseProgramFrequencyFile();
    // A command sees only the arguments after its own name: for `quelvar-dict rows --expand-all
    // d.ini` argc is 4, so RunRows gets 2 and a pointer to `--expand-all`. Names are compared
    // whole and in their exact case.
    if (!strcmp(command, "dump"))
        return RunDump(argc - 2, argv + 2);
    if (!strcmp(command, "rows"))
        return RunRows(argc - 2, argv + 2);
    if (!strcmp(command, "search"))
        return RunSearch(argc - 2, argv + 2);
    if (!strcmp(command, "lookup"))
        return RunLookup(argc - 2, argv + 2);
    if (!strcmp(command, "build"))
        return RunBuild(argc - 2, argv + 2);
    if (!strcmp(command, "frequency"))
        return RunFrequency(argc - 2, argv + 2);
    // Reached only when no name matched, because every match above returns. The name is printed
    // before the usage so that a mistyped command can be spotted.
    fprintf(stderr, "quelvar-dict: unknown command '%s'\n", command);
    PrintUsage();
    return 2;
}
