// build: writes a dictionary from CC-CEDICT text or a plain title/text list.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "builder/build_cleanup.h"
#include "builder/build_encoding.h"
#include "builder/build_source.h"
#include "builder/build_writer.h"
#include "tools/quelvar-dict/build_report.h"
#include "tools/quelvar-dict/commands.h"
#include "tools/quelvar-dict/stardict_command.h"

namespace {

// Returns the error status itself, so a caller can print the help and leave with one return
// statement.
int Usage() {
    fputs(
        "usage: quelvar-dict build [--tree] [--cedict|--list] [--name NAME] INPUT OUTDIR\n"
        "       quelvar-dict build --stardict [--tree] [--name NAME] NAME.ifo OUTDIR\n",
        stderr);
    return 2;
}

// The file names of the dictionary come from the input's name, kept to letters, digits, "-"
// and "_" so that they read the same on every system.
std::string StemOf(const std::string& input) {
    // Only the last extension is dropped before the replacement, which works on bytes: "lists/my
    // dict.v2.txt" gives "my dict.v2" and then "my_dict_v2", and a Chinese character of three
    // UTF-8 bytes becomes three underscores.
    std::string stem;
    for (char c : std::filesystem::path(input).stem().string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_';
        stem += plain ? c : '_';
    }
    // An input that ends in a slash has no stem, so the files still need some name.
    return stem.empty() ? "dict" : stem;
}

}  // namespace

int RunBuild(int argc, char** argv) {
    bool tree = false;
    InputFormat format = InputFormat::kDetect;
    bool stardict = false;
    const char* name = nullptr;
    int i = 0;
    // Options must come before INPUT: the loop stops at the first argument without "--", and i
    // then marks the two positional arguments. If both --cedict and --list are given, the later
    // one wins.
    for (; i < argc && !strncmp(argv[i], "--", 2); ++i) {
        if (!strcmp(argv[i], "--tree")) {
            tree = true;
        } else if (!strcmp(argv[i], "--cedict")) {
            format = InputFormat::kCedict;
        } else if (!strcmp(argv[i], "--list")) {
            format = InputFormat::kList;
        } else if (!strcmp(argv[i], "--stardict")) {
            stardict = true;
        } else if (!strcmp(argv[i], "--name")) {
            if (i + 1 == argc) {
                fputs("quelvar-dict: --name needs a value\n", stderr);
                return Usage();
            }
            // Steps over the value too, so the loop does not take it for an option or for INPUT,
            // even when it starts with "--".
            name = argv[++i];
        } else {
            fprintf(stderr, "quelvar-dict: unknown option %s\n", argv[i]);
            return Usage();
        }
    }
    if (argc - i != 2)
        return Usage();
    std::string input = argv[i];
    std::string outDir = argv[i + 1];
    // An interrupted build takes away what it made, as a failed one does.
    InstallInterruptCleanup();
    std::string stem = StemOf(input);
    if (stardict) {
        // kDetect here means that neither --cedict nor --list was given.
        if (format != InputFormat::kDetect)
            return Usage();  // --cedict and --list name other inputs
        return RunStarDictBuild(input, outDir, stem, tree, name);
    }
    // The stem is never empty, so the check below catches an explicit empty --name.
    std::u16string displayName = Utf16FromUtf8(name ? name : stem);
    if (displayName.empty()) {
        fputs("quelvar-dict: the name is empty\n", stderr);
        return 2;
    }
    try {
        DictWriter writer(outDir, stem, tree);
        // Each entry goes to the writer as soon as its line is parsed, inside ReadSource's own try
        // block, so a BuildError from Add comes back with the path and line number in front.
        ReadSource(input, format, [&](SourceEntry&& entry) { writer.Add(entry); });
        // Comes before Finish, so that a source without entries ends in the error path and no
        // descriptor is reported.
        writer.RequireEntries(input);
        std::string descriptor = writer.Finish(displayName);
        PrintBuildReport(descriptor, writer.stats(), displayName);
    } catch (const std::exception& error) {
        fprintf(stderr, "quelvar-dict: %s\n", error.what());
        return 2;
    }
    return 0;
}
