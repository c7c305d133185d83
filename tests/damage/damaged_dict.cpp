/*
 * Builds a dictionary from chosen file contents and walks its index tree after opening. OpenDict
 * writes the files and sets the paths before it calls Open; the tree helpers then start at a node
 * and recurse through Child, where null ends a branch.
 */
#include "damaged_dict.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace damage {
namespace {

// Clears the path first, because a file or a folder may stand there from an earlier call; kMissing
// then writes nothing and leaves it absent.
void Put(const qvtest::TempDir& dir, const std::string& name, const FileContent& content) {
    std::error_code ignored;
    std::filesystem::remove_all(dir.Host(name), ignored);
    if (content.kind == FileContent::kBytes)
        qvtest::WriteFile(dir.Host(name), content.bytes);
    if (content.kind == FileContent::kFolder)
        qvtest::MakeDir(dir.Host(name));
}

// Appends to `out`, with `first` kept per node so that spaces fall only between siblings. A group
// (4,0) holding one entry gives "G(4,0)[E(9,3,20,0)]"; a group without a child gives empty
// brackets.
void DescribeInto(const CDictIndex& node, std::string& out) {
    bool first = true;
    for (const IndexEntry& entry : node.entries) {
        if (!first)
            out += ' ';
        first = false;
        if (entry.IsGroup()) {
            out += "G(" + std::to_string(entry.titleOffset) + "," +
                   std::to_string(entry.contentOffset) + ")[";
            if (const CDictIndex* child = node.Child(entry))
                DescribeInto(*child, out);
            out += ']';
        } else {
            out += "E(" + std::to_string(entry.titleOffset) + "," +
                   std::to_string(entry.titleLength) + "," + std::to_string(entry.contentOffset) +
                   "," + std::to_string(entry.extra) + ")";
        }
    }
}

void ExpectNodeReadsInside(CDict& dict, const CDictIndex& node, size_t contentFileSize) {
    std::string text;
    for (const IndexEntry& entry : node.entries) {
        std::string_view title = dict.GetTitle(entry.titleOffset);
        // An empty title has no bytes to place, so its pointer is not compared with the view.
        if (!title.empty()) {
            EXPECT_GE(title.data(), dict.titleView);
            EXPECT_LE(title.data() + title.size(), dict.titleView + dict.titleSize);
        }
        dict.ReadContent(entry.contentOffset, text);
        EXPECT_LE(text.size(), contentFileSize);
        if (const CDictIndex* child = node.Child(entry))
            ExpectNodeReadsInside(dict, *child, contentFileSize);
    }
}

}  // namespace

std::unique_ptr<CDict> OpenDict(const qvtest::TempDir& dir, const FileContent& index,
                                const FileContent& titles, const FileContent& contents) {
    Put(dir, "index.dat", index);
    Put(dir, "title.dat", titles);
    Put(dir, "content.dat", contents);
    auto dict = std::make_unique<CDict>();
    dict->dirPath = dir.device();
    dict->indexPath = dir.Device("index.dat");
    dict->titlePath = dir.Device("title.dat");
    dict->contentPath = dir.Device("content.dat");
    dict->selected = true;
    // The result of Open is not checked here: the caller gets the dictionary either way and judges
    // its state.
    dict->Open();
    return dict;
}

std::string Describe(const CDictIndex& node) {
    std::string out;
    DescribeInto(node, out);
    return out;
}

// A group counts as one record plus those below it, so a group holding two plain entries gives 3.
size_t CountRecords(const CDictIndex& node) {
    size_t count = 0;
    for (const IndexEntry& entry : node.entries) {
        ++count;
        if (const CDictIndex* child = node.Child(entry))
            count += CountRecords(*child);
    }
    return count;
}

void ExpectReadsInside(CDict& dict, size_t contentFileSize) {
    ExpectNodeReadsInside(dict, dict.root, contentFileSize);
}

}  // namespace damage
