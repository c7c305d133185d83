// Helpers of the damaged-file tests: a dictionary opened from given file contents, a text form
// of a loaded index tree to compare against, and the check that every title and text the
// dictionary hands out lies inside its file.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dict/dict.h"
#include "test_files.h"

namespace damage {

// What to put at a data file's path: the bytes, nothing, or a folder.
struct FileContent {
    enum Kind { kBytes, kMissing, kFolder } kind = kBytes;
    std::string bytes;
    static FileContent Bytes(std::string b) { return {kBytes, std::move(b)}; }
    static FileContent Missing() { return {kMissing, {}}; }
    static FileContent Folder() { return {kFolder, {}}; }
};

// Writes the three files into `dir` (replacing what stood there) and opens the dictionary.
std::unique_ptr<CDict> OpenDict(const qvtest::TempDir& dir, const FileContent& index,
                                const FileContent& titles, const FileContent& contents);

// The loaded tree in text form: "E(title,length,content,extra)" for an entry,
// "G(title,content)[...]" for a group with its child's records; records separated by " ".
std::string Describe(const CDictIndex& node);

// Counts every record of the tree, groups included.
size_t CountRecords(const CDictIndex& node);

// Checks (with gtest) that every title and text of the tree stays inside the title and content
// file of `fileBytes` sizes: GetTitle within the view, ReadContent no longer than the file.
void ExpectReadsInside(CDict& dict, size_t contentFileSize);

}  // namespace damage
