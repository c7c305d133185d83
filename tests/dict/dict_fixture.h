// A dictionary made of given file contents in a temporary folder, opened like the catalogue
// opens one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dict/dict.h"
#include "test_files.h"

struct DictFiles {
    std::string index;
    std::optional<std::string> titles;    // nullopt: no title file
    std::optional<std::string> contents;  // nullopt: no content file
};

inline std::unique_ptr<CDict> MakeDict(const qvtest::TempDir& dir, const DictFiles& files) {
    qvtest::WriteFile(dir.Host("index.idx"), files.index);
    if (files.titles)
        qvtest::WriteFile(dir.Host("title.dat"), *files.titles);
    if (files.contents)
        qvtest::WriteFile(dir.Host("content.dat"), *files.contents);
    auto dict = std::make_unique<CDict>();
    dict->dirPath = dir.device();
    dict->indexPath = dir.Device("index.idx");
    dict->titlePath = dir.Device("title.dat");
    dict->contentPath = dir.Device("content.dat");
    dict->name = u"test";
    dict->selected = true;
    dict->Open();
    return dict;
}

// The tree marker followed by the root node.
inline std::string TreeIndex(const std::string& rootAndChildren) {
    return qvtest::Int32Bytes(-1) + rootAndChildren;
}
