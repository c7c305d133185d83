// Fuzz target: a dictionary made of three untrusted files, opened as the catalogue opens one,
// then read the way the program reads it: every browse row with all groups expanded, every
// title and text, and the four search modes over the whole tree.
//
// Input: [flags:1][index length:2][title length:2][pattern length:1][index][titles][pattern]
// [contents: the rest]. Flags: bits 0-1 the content file (0 a file, 1 none, 2 a folder,
// 3 empty), bit 2 no title file.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dict/dict.h"
#include "engine/pinyin_search.h"
#include "engine/search_walk.h"
#include "fuzz_support.h"
#include "keys/key_index.h"
#include "keys/key_search.h"
#include "keys/key_store.h"

namespace {

struct Paths {
    std::string index, title, content;
    Paths() {
        const std::string& dir = qvfuzz::ScratchDir();
        index = dir + "/index.idx";
        title = dir + "/title.dat";
        content = dir + "/content.dat";
    }
};

void ExpandAll(CDictIndex& node, std::vector<const IndexEntry*>& preorder, int depth,
               std::vector<int>& depths, std::vector<const CDictIndex*>& childNodes) {
    for (IndexEntry& entry : node.entries) {
        CDictIndex* child = node.Child(entry);
        preorder.push_back(&entry);
        depths.push_back(depth);
        childNodes.push_back(child);
        if (entry.IsGroup())
            FUZZ_CHECK(child != nullptr);
        if (child) {
            child->SetExpanded(true);
            ExpandAll(*child, preorder, depth + 1, depths, childNodes);
        }
    }
}

bool InsideTitleView(const CDict& dict, std::string_view title) {
    if (title.empty())
        return true;
    return title.data() >= dict.titleView &&
           title.data() + title.size() <= dict.titleView + dict.titleSize;
}

void CheckTitle(const CDict& dict, int32_t offset) {
    std::string_view title = dict.GetTitle(offset);
    FUZZ_CHECK(InsideTitleView(dict, title));
    FUZZ_CHECK(title.find('\0') == std::string_view::npos);
    if (offset >= 0 && static_cast<size_t>(offset) < dict.titleSize) {
        FUZZ_CHECK(title.data() == dict.titleView + offset);
        size_t end = static_cast<size_t>(offset) + title.size();
        FUZZ_CHECK(end == dict.titleSize || dict.titleView[end] == '\0');
    } else {
        FUZZ_CHECK(title.empty());
    }
}

// The texts read with ReadContent, by content offset.
using TextCache = std::map<int32_t, std::string>;

void CheckSearch(CDict& dict, const std::vector<const IndexEntry*>& preorder,
                 const TextCache& texts, std::string_view pattern) {
    if (pattern.empty())
        return;  // the program never searches for an empty text
    size_t counts[4] = {};
    for (const IndexEntry* entry : preorder) {
        bool begins = MatchEntry(dict, *entry, pattern, SearchType::kBegins, false);
        bool exact = MatchEntry(dict, *entry, pattern, SearchType::kExact, false);
        bool contains = MatchEntry(dict, *entry, pattern, SearchType::kContains, false);
        bool fullText = MatchEntry(dict, *entry, pattern, SearchType::kContains, true);
        if (entry->IsGroup())
            continue;  // the walk never tests groups
        std::string_view title = dict.GetTitle(entry->titleOffset);
        FUZZ_CHECK(begins == (title.substr(0, pattern.size()) == pattern));
        FUZZ_CHECK(exact == (title == pattern));
        FUZZ_CHECK(contains == (title.find(pattern) != std::string_view::npos));
        const std::string& text = texts.at(entry->contentOffset);
        FUZZ_CHECK(fullText == (contains || text.find(pattern) != std::string::npos));
        counts[0] += begins;
        counts[1] += exact;
        counts[2] += contains;
        counts[3] += fullText;
    }
    const std::atomic<bool> cancel{false};
    const SearchType types[4] = {SearchType::kBegins, SearchType::kExact, SearchType::kContains,
                                 SearchType::kContains};
    for (int i = 0; i < 4; ++i) {
        size_t hits = 0;
        SearchIndexNode(
            dict, dict.root, [&](CDict&, const IndexEntry&) { ++hits; }, pattern, types[i], i == 3,
            cancel);
        FUZZ_CHECK(hits == counts[i]);
    }
    // A cancelled walk reports nothing.
    const std::atomic<bool> cancelled{true};
    size_t late = 0;
    SearchIndexNode(
        dict, dict.root, [&](CDict&, const IndexEntry&) { ++late; }, pattern, SearchType::kContains,
        true, cancelled);
    FUZZ_CHECK(late == 0);
}

// The key index made from the loaded tree gives the walk's hits, in its order, for exact and
// begins-with look-ups and for pinyin (when the pattern is letters), and checks whole.
void CheckKeys(CDict& dict, std::string_view pattern) {
    if (pattern.empty())
        return;
    const std::shared_ptr<const KeyIndex> keys = KeysFor(dict);
    FUZZ_CHECK(keys != nullptr);
    std::string why;
    FUZZ_CHECK(keys->Verify(dict, why));
    const std::atomic<bool> cancel{false};
    const std::string_view titles(dict.titleView, dict.titleSize);
    auto same = [&](const std::vector<IndexEntry>& walked, const std::vector<uint32_t>& walks) {
        FUZZ_CHECK(walked.size() == walks.size());
        for (size_t i = 0; i < walks.size(); ++i) {
            IndexEntry place;
            FUZZ_CHECK(keys->Place(walks[i], place));
            FUZZ_CHECK(place.titleOffset == walked[i].titleOffset);
            FUZZ_CHECK(place.contentOffset == walked[i].contentOffset);
            FUZZ_CHECK(place.extra == walked[i].extra);
        }
    };
    for (SearchType type : {SearchType::kExact, SearchType::kBegins}) {
        std::vector<IndexEntry> walked;
        SearchIndexNode(
            dict, dict.root, [&](CDict&, const IndexEntry& entry) { walked.push_back(entry); },
            pattern, type, false, cancel);
        std::vector<uint32_t> walks;
        FUZZ_CHECK(FindHeadwords(*keys, titles, pattern, type == SearchType::kExact, walks) ==
                   KeyLookup::kFound);
        same(walked, walks);
    }
    std::u16string letters(pattern.begin(), pattern.end());
    std::string error;
    if (std::optional<PinyinQuery> query = PinyinQuery::Parse(letters, error)) {
        std::vector<IndexEntry> walked;
        SearchNodePinyin(dict, dict.root, *query,
                         [&](CDict&, const IndexEntry& entry) { walked.push_back(entry); });
        std::vector<uint32_t> walks, matching, whole, wholeLines;
        FUZZ_CHECK(FindReadings(*keys, query->Letters(), walks) == KeyLookup::kFound);
        FUZZ_CHECK(FindReadings(*keys, query->Letters(), whole, true) == KeyLookup::kFound);
        std::string text;
        for (uint32_t walk : walks) {
            IndexEntry place;
            FUZZ_CHECK(keys->Place(walk, place));
            dict.ReadContent(place.contentOffset, text);
            size_t lineLetters = 0;
            if (query->Matches(text.data(), text.data() + text.size(), &lineLetters)) {
                matching.push_back(walk);
                if (lineLetters == query->Letters().size())
                    wholeLines.push_back(walk);
            }
        }
        same(walked, matching);
        // Letters alone are answered by the keys: every entry of the range matches, and the
        // keys equal to the letters are the whole lines.
        if (query->Tones().empty()) {
            FUZZ_CHECK(matching == walks);
            FUZZ_CHECK(wholeLines == whole);
        }
    }
}

size_t CountEntries(const CDictIndex& node) {
    size_t count = 0;
    for (const IndexEntry& entry : node.entries) {
        ++count;
        if (const CDictIndex* child = node.Child(entry))
            count += CountEntries(*child);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Paths paths;
    // Keys made on first use stay in memory: the cache folder cannot be made below a file.
    static const bool noCache = [] {
        qvfuzz::PutFile(qvfuzz::ScratchDir() + "/cache", "a file");
        return setenv("XDG_CACHE_HOME", (qvfuzz::ScratchDir() + "/cache").c_str(), 1) == 0;
    }();
    FUZZ_CHECK(noCache);
    qvfuzz::ByteReader in(data, size);
    const uint8_t flags = in.Byte();
    const size_t indexLength = in.U16();
    const size_t titleLength = in.U16();
    const size_t patternLength = in.Byte();
    const std::string_view index = in.Bytes(indexLength);
    const std::string_view titles = in.Bytes(titleLength);
    std::string_view pattern = in.Bytes(patternLength);
    pattern = pattern.substr(0, pattern.find('\0'));
    const std::string_view contents = in.Rest();

    qvfuzz::PutFile(paths.index, index);
    const bool hasTitles = !(flags & 4);
    if (hasTitles)
        qvfuzz::PutFile(paths.title, titles);
    else
        qvfuzz::RemovePath(paths.title);
    const int contentMode = flags & 3;
    if (contentMode == 0)
        qvfuzz::PutFile(paths.content, contents);
    if (contentMode == 1)
        qvfuzz::RemovePath(paths.content);
    if (contentMode == 2)
        qvfuzz::PutDir(paths.content);
    if (contentMode == 3)
        qvfuzz::PutFile(paths.content, {});

    CDict dict;
    dict.indexPath = qvfuzz::Device(paths.index);
    dict.titlePath = qvfuzz::Device(paths.title);
    dict.contentPath = qvfuzz::Device(paths.content);
    dict.selected = true;
    dict.Open();

    // An index shorter than four bytes, or no title or an empty one, keeps it closed.
    const bool shouldOpen = index.size() >= 4 && hasTitles && !titles.empty();
    FUZZ_CHECK(dict.opened == shouldOpen);
    if (!dict.opened) {
        FUZZ_CHECK(dict.root.entries.empty());
        return 0;
    }
    FUZZ_CHECK(dict.titleSize == titles.size());

    const bool tree = index.substr(0, 4) == std::string_view("\xFF\xFF\xFF\xFF", 4);
    const size_t total = CountEntries(dict.root);
    if (tree) {
        size_t budget = 16 * std::max<size_t>(1, index.size() / 17);
        FUZZ_CHECK(total <= budget);
    } else {
        FUZZ_CHECK(total == index.size() / 12);
    }

    std::vector<const IndexEntry*> preorder;
    std::vector<int> depths;
    std::vector<const CDictIndex*> childNodes;  // the child node of each entry in preorder
    ExpandAll(dict.root, preorder, 0, depths, childNodes);
    FUZZ_CHECK(preorder.size() == total);
    const int rows = dict.root.CountVisible();
    FUZZ_CHECK(rows >= 0 && static_cast<size_t>(rows) == total);

    // Each look-up counts the tree from the top, so the rows of a big tree are sampled: all
    // of them up to 100 rows, beyond that the first and last 16 and an even spread of 32
    // between, so that one input costs about 64 look-ups rather than rows squared.
    const int stride = rows <= 100 ? 1 : std::max(1, (rows - 32) / 32);
    VisibleRow row;
    for (int n = 0; n < rows; ++n) {
        if (rows > 100 && n >= 16 && n < rows - 16 && n % stride != 0)
            continue;
        FUZZ_CHECK(dict.FindVisibleRow(n, row));
        const IndexEntry& entry = *preorder[static_cast<size_t>(n)];
        FUZZ_CHECK(row.titleOffset == entry.titleOffset);
        FUZZ_CHECK(row.contentOffset == entry.contentOffset);
        FUZZ_CHECK(row.depth == depths[static_cast<size_t>(n)]);
        FUZZ_CHECK(row.title.size() <= static_cast<size_t>(CDict::kMaxRowTitle));
        FUZZ_CHECK(row.IsGroup() == entry.IsGroup());
        FUZZ_CHECK(row.node == (entry.IsGroup() ? childNodes[static_cast<size_t>(n)] : nullptr));
        if (row.depth < 32)
            FUZZ_CHECK((row.branchMask >> row.depth) == 0);
    }
    FUZZ_CHECK(!dict.FindVisibleRow(rows, row));
    FUZZ_CHECK(!dict.FindVisibleRow(-1, row));

    // Every text once: shared children repeat the same offsets many times over.
    TextCache texts;
    for (const IndexEntry* entry : preorder) {
        CheckTitle(dict, entry->titleOffset);
        if (texts.count(entry->contentOffset))
            continue;
        std::string& text = texts[entry->contentOffset];
        dict.ReadContent(entry->contentOffset, text);
        FUZZ_CHECK(text.find('\0') == std::string::npos);
        if (contentMode != 0 || entry->contentOffset < 0) {
            FUZZ_CHECK(text.empty());
        } else {
            // The text is the bytes at the offset up to the next zero or the end of the file.
            std::string_view expected;
            if (static_cast<size_t>(entry->contentOffset) < contents.size()) {
                expected = contents.substr(static_cast<size_t>(entry->contentOffset));
                expected = expected.substr(0, expected.find('\0'));
            }
            FUZZ_CHECK(text == expected);
            bool inPlace = false;
            std::string_view mapped = dict.GetContentInPlace(entry->contentOffset, inPlace);
            FUZZ_CHECK(inPlace == !contents.empty());
            if (inPlace)
                FUZZ_CHECK(mapped == expected);
        }
    }

    CheckSearch(dict, preorder, texts, pattern);
    CheckKeys(dict, pattern);

    // Closing keeps the titles readable; opening again reads the same index.
    std::vector<int32_t> titleOffsets;
    for (const IndexEntry* entry : preorder)
        titleOffsets.push_back(entry->titleOffset);
    preorder.clear();  // the entries go with the index
    childNodes.clear();
    dict.Close();
    FUZZ_CHECK(dict.root.entries.empty());
    for (int32_t offset : titleOffsets)
        CheckTitle(dict, offset);
    std::string text = "stale";
    dict.ReadContent(0, text);
    FUZZ_CHECK(text.empty());
    if (total <= 256) {  // a big index costs as much again
        dict.Open();
        FUZZ_CHECK(dict.opened);
        FUZZ_CHECK(CountEntries(dict.root) == total);
        FUZZ_CHECK(dict.root.CountVisible() == static_cast<int>(dict.root.entries.size()));
    }
    return 0;
}
