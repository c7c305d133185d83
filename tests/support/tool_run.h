// Runs the real quelvar-dict of the build (QV_BIN_DIR, which every test is compiled with) as a
// process, with its standard output and error caught in files of a temporary folder.
//
// The tool ranks hits by the word frequency file in its own folder, which the set-up may or
// may not have made beside the build's: RunQuelvarDict runs a copy of it beside a frequency
// file made from the test fixture's lists (tests/fixtures/frequency, QV_FIXTURES_DIR), so that
// its answers are the same wherever the tests run; RunBuildQuelvarDict runs the build's own,
// for the sample dictionaries, whose keys name the set-up's frequency file.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"

namespace qvtest {

struct ToolResult {
    int status = -1;                 // the exit status, or -1 when it did not exit
    std::vector<std::string> lines;  // standard output
    std::string errors;              // standard error
};

// The build's quelvar-dict copied, once a process, into a folder of its own beside a frequency
// file made from the fixture's lists; its host path.
inline const std::string& FixtureQuelvarDict() {
    static TempDir folder;
    static const std::string tool = [] {
        const std::string copy = folder.Host("quelvar-dict");
        std::filesystem::copy_file(std::string(QV_BIN_DIR) + "/quelvar-dict", copy);
        const std::string lists = std::string(QV_FIXTURES_DIR) + "/frequency/";
        const std::string make = "'" + copy + "' frequency --notice 'test lists' '" + lists +
                                 "words.txt' '" + lists + "readings.txt' '" + lists +
                                 "variants.txt' '" + folder.Host("frequency.dat") + "' >/dev/null";
        if (std::system(make.c_str()) != 0)
            return std::string();  // every run then fails, naming no tool
        return copy;
    }();
    return tool;
}

// Runs `tool` (a host path) with the arguments; `input`, when given, is the host path of what
// the tool reads as its standard input.
inline ToolResult RunTool(const std::string& tool, const TempDir& dir,
                          const std::vector<std::string>& args, const std::string& input = "") {
    std::string command = "'" + tool + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    if (!input.empty())
        command += " <'" + input + "'";
    command += " >'" + dir.Host("stdout") + "' 2>'" + dir.Host("stderr") + "'";
    int raw = std::system(command.c_str());
    ToolResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream out(ReadFile(dir.Host("stdout")));
    for (std::string line; std::getline(out, line);)
        result.lines.push_back(line);
    result.errors = ReadFile(dir.Host("stderr"));
    return result;
}

inline ToolResult RunQuelvarDict(const TempDir& dir, const std::vector<std::string>& args,
                                 const std::string& input = "") {
    return RunTool(FixtureQuelvarDict(), dir, args, input);
}

inline ToolResult RunBuildQuelvarDict(const TempDir& dir, const std::vector<std::string>& args,
                                      const std::string& input = "") {
    return RunTool(std::string(QV_BIN_DIR) + "/quelvar-dict", dir, args, input);
}

// The last field of each line a search printed: the hits' titles, in the order printed.
inline std::vector<std::string> HitTitles(const ToolResult& result) {
    std::vector<std::string> titles;
    for (const std::string& line : result.lines)
        titles.push_back(line.substr(line.find_last_of('\t') + 1));
    return titles;
}

}  // namespace qvtest
