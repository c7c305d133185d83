// Dictionaries whose files end early, as an interrupted copy to a storage card leaves them:
// the index cut at every byte, the title and content files at a sample of lengths. The
// dictionary either stays closed or holds exactly the whole records present, and no title or
// text is read past the end of its file.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "damaged_dict.h"

namespace {

using damage::Describe;
using damage::FileContent;
using damage::OpenDict;

// A tree index described as nodes, so that what a cut leaves can be worked out from the
// layout rather than from the loader.
struct ModelRecord {
    int8_t kind;  // 2 entry, 1 group, others skipped
    int32_t title;
    int32_t length;
    int32_t content;
    int32_t extra = 0;
    int child = -1;  // the index of the group's node in ModelTree::nodes
};

struct ModelTree {
    std::vector<std::vector<ModelRecord>> nodes;  // node 0 is the root
    std::vector<int64_t> offsets;

    // The marker, then the nodes one after the other in the order of `nodes`.
    std::string Bytes() {
        offsets.clear();
        int64_t at = 4;
        for (const auto& node : nodes) {
            offsets.push_back(at);
            at += 4 + 17 * static_cast<int64_t>(node.size());
        }
        std::string out = qvtest::Int32Bytes(-1);
        for (const auto& node : nodes) {
            std::vector<qvtest::TreeRecord> records;
            for (const ModelRecord& r : node) {
                int32_t last = r.child >= 0
                                   ? static_cast<int32_t>(offsets[static_cast<size_t>(r.child)])
                                   : r.extra;
                records.push_back({r.kind, r.title, r.length, r.content, last});
            }
            out += qvtest::TreeNode(static_cast<int32_t>(node.size()), records);
        }
        return out;
    }

    // What loading the first `size` bytes of Bytes() gives, in Describe's form.
    std::string AfterCut(size_t node, int64_t size) const {
        std::string out;
        int64_t at = offsets[node];
        if (at + 4 > size)
            return out;
        bool first = true;
        for (size_t i = 0; i < nodes[node].size(); ++i) {
            const ModelRecord& r = nodes[node][i];
            if (at + 4 + 17 * static_cast<int64_t>(i + 1) > size)
                break;  // not whole
            if (r.kind != 1 && r.kind != 2)
                continue;
            if (!first)
                out += ' ';
            first = false;
            if (r.kind == 1) {
                out += "G(" + std::to_string(r.title) + "," + std::to_string(r.content) + ")[" +
                       AfterCut(static_cast<size_t>(r.child), size) + "]";
            } else {
                out += "E(" + std::to_string(r.title) + "," + std::to_string(r.length) + "," +
                       std::to_string(r.content) + "," + std::to_string(r.extra) + ")";
            }
        }
        return out;
    }
};

struct Fixture {
    qvtest::StringFile titles;
    qvtest::StringFile contents;
    std::vector<std::string> titleTexts;
    std::vector<int32_t> titleOffsets;
    std::vector<int32_t> contentOffsets;

    Fixture() {
        const char* words[] = {"阿", "阿姨", "爱", "爱好者", "八", "把握", "白"};
        for (const char* word : words) {
            std::string gbk = qvtest::GbkFromUtf8(word);
            titleTexts.push_back(gbk);
            titleOffsets.push_back(titles.Add(gbk));
            contentOffsets.push_back(contents.Add(gbk + qvtest::GbkFromUtf8("：释义，一些文字")));
        }
    }

    ModelTree Tree() const {
        auto entry = [&](int i, int32_t extra) {
            return ModelRecord{2, titleOffsets[i], static_cast<int32_t>(titleTexts[i].size()),
                               contentOffsets[i], extra};
        };
        ModelTree tree;
        ModelRecord groupA{1, titleOffsets[0], 0, -1, 0, 1};
        ModelRecord groupB{1, titleOffsets[4], 0, contentOffsets[4], 0, 2};
        ModelRecord skipped{0, titleOffsets[2], 2, -1, 0};
        ModelRecord nested{1, titleOffsets[2], 0, -1, 0, 3};
        tree.nodes = {
            {entry(0, 1), groupA, skipped, groupB, entry(6, 9)},
            {entry(1, 2), nested, entry(3, 4)},
            {entry(5, 5)},
            {entry(2, 7), entry(3, 8)},
        };
        return tree;
    }
};

TEST(TruncatedIndex, TreeCutAtEveryByteKeepsExactlyTheWholeRecords) {
    qvtest::TempDir dir;
    Fixture fixture;
    ModelTree tree = fixture.Tree();
    const std::string full = tree.Bytes();
    const FileContent titles = FileContent::Bytes(fixture.titles.bytes());
    const FileContent contents = FileContent::Bytes(fixture.contents.bytes());
    std::set<std::string> distinct;
    for (size_t size = 0; size <= full.size(); ++size) {
        SCOPED_TRACE("index cut to " + std::to_string(size) + " bytes");
        auto dict = OpenDict(dir, FileContent::Bytes(full.substr(0, size)), titles, contents);
        if (size < 4) {
            EXPECT_FALSE(dict->opened);
            EXPECT_TRUE(dict->root.entries.empty());
            continue;
        }
        ASSERT_TRUE(dict->opened);
        std::string loaded = Describe(dict->root);
        EXPECT_EQ(loaded, tree.AfterCut(0, static_cast<int64_t>(size)));
        distinct.insert(loaded);
        damage::ExpectReadsInside(*dict, fixture.contents.bytes().size());
    }
    // The empty root, then one step per whole record of kind 1 or 2 (the skipped record of
    // kind 0 adds none): the cuts must have produced every one of them.
    EXPECT_EQ(distinct.size(), 1u + 4 + 3 + 1 + 2);
}

TEST(TruncatedIndex, FlatCutAtEveryByteKeepsExactlyTheWholeRecords) {
    qvtest::TempDir dir;
    Fixture fixture;
    std::vector<qvtest::FlatRecord> records;
    for (size_t i = 0; i < fixture.titleOffsets.size(); ++i) {
        records.push_back({fixture.titleOffsets[i],
                           static_cast<uint16_t>(fixture.titleTexts[i].size()),
                           fixture.contentOffsets[i], static_cast<uint16_t>(i)});
    }
    const std::string full = qvtest::FlatIndex(records);
    for (size_t size = 0; size <= full.size(); ++size) {
        SCOPED_TRACE("index cut to " + std::to_string(size) + " bytes");
        auto dict = OpenDict(dir, FileContent::Bytes(full.substr(0, size)),
                             FileContent::Bytes(fixture.titles.bytes()),
                             FileContent::Bytes(fixture.contents.bytes()));
        ASSERT_EQ(dict->opened, size >= 4);
        ASSERT_EQ(dict->root.entries.size(), size / 12);
        for (size_t i = 0; i < size / 12; ++i) {
            const IndexEntry& entry = dict->root.entries[i];
            EXPECT_EQ(entry.titleOffset, records[i].titleOffset);
            EXPECT_EQ(entry.titleLength, records[i].titleLength);
            EXPECT_EQ(entry.contentOffset, records[i].contentOffset);
            EXPECT_EQ(entry.extra, records[i].extra);
        }
    }
}

// The lengths to cut a file to: every length around each string's start and end, and the
// lengths 0, 1 and the whole file.
std::vector<size_t> SampleCuts(const std::string& file) {
    std::set<size_t> cuts = {0, 1, file.size()};
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\0') {
            for (size_t d : {i, i + 1, i + 2})
                cuts.insert(std::min(d, file.size()));
            if (i > 0)
                cuts.insert(i - 1);
        }
    }
    return {cuts.begin(), cuts.end()};
}

TEST(TruncatedTitles, TitlesEndAtTheEndOfTheFileAndAnEmptyFileKeepsTheDictionaryClosed) {
    qvtest::TempDir dir;
    Fixture fixture;
    ModelTree tree = fixture.Tree();
    const std::string index = tree.Bytes();
    const std::string& full = fixture.titles.bytes();
    for (size_t size : SampleCuts(full)) {
        SCOPED_TRACE("title file cut to " + std::to_string(size) + " bytes");
        auto dict =
            OpenDict(dir, FileContent::Bytes(index), FileContent::Bytes(full.substr(0, size)),
                     FileContent::Bytes(fixture.contents.bytes()));
        if (size == 0) {
            EXPECT_FALSE(dict->opened);
            EXPECT_TRUE(dict->root.entries.empty());
            continue;
        }
        ASSERT_TRUE(dict->opened);
        EXPECT_EQ(Describe(dict->root), tree.AfterCut(0, static_cast<int64_t>(index.size())));
        for (size_t i = 0; i < fixture.titleOffsets.size(); ++i) {
            size_t offset = static_cast<size_t>(fixture.titleOffsets[i]);
            std::string expected =
                offset >= size ? "" : fixture.titleTexts[i].substr(0, size - offset);
            EXPECT_EQ(dict->GetTitle(fixture.titleOffsets[i]), expected);
        }
        damage::ExpectReadsInside(*dict, fixture.contents.bytes().size());
        // Browse rows read the same titles.
        VisibleRow row;
        for (int n = 0; dict->FindVisibleRow(n, row); ++n)
            EXPECT_LE(row.title.size(), 3u);
    }
}

TEST(TruncatedContents, TextsEndAtTheEndOfTheFile) {
    qvtest::TempDir dir;
    Fixture fixture;
    const std::string index = fixture.Tree().Bytes();
    const std::string& full = fixture.contents.bytes();
    std::string text;
    for (size_t size : SampleCuts(full)) {
        SCOPED_TRACE("content file cut to " + std::to_string(size) + " bytes");
        auto dict =
            OpenDict(dir, FileContent::Bytes(index), FileContent::Bytes(fixture.titles.bytes()),
                     FileContent::Bytes(full.substr(0, size)));
        ASSERT_TRUE(dict->opened);
        for (int32_t offset : fixture.contentOffsets) {
            std::string whole = full.substr(static_cast<size_t>(offset));
            whole = whole.substr(0, whole.find('\0'));
            size_t at = static_cast<size_t>(offset);
            std::string expected = at >= size ? "" : whole.substr(0, size - at);
            dict->ReadContent(offset, text);
            EXPECT_EQ(text, expected);
        }
        damage::ExpectReadsInside(*dict, size);
    }
}

}  // namespace
