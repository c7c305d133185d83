// Runs the real quelvar-dict of the build (QV_BIN_DIR, which every test is compiled with) as a
// process, with its standard output and error caught in files of a temporary folder.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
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

// `input`, when given, is the host path of what the tool reads as its standard input.
inline ToolResult RunQuelvarDict(const TempDir& dir, const std::vector<std::string>& args,
                                 const std::string& input = "") {
    std::string command = "'" + std::string(QV_BIN_DIR) + "/quelvar-dict'";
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

// The last field of each line a search printed: the hits' titles, in the order printed.
inline std::vector<std::string> HitTitles(const ToolResult& result) {
    std::vector<std::string> titles;
    for (const std::string& line : result.lines)
        titles.push_back(line.substr(line.find_last_of('\t') + 1));
    return titles;
}

}  // namespace qvtest
