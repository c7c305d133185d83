// The full-text test in bulk (one memmem scan ahead of the entries over the content file, in
// slices) gives exactly the answers of the test of each entry on its own, whatever order the
// texts lie in; and a cancel between slices leaves the entry undecided.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/byte_match.h"
#include "engine/content_scan.h"
#include "engine/search_walk.h"
#include "test_files.h"

namespace {

using qvtest::TempDir;

// Texts made of a few pieces, some of which hold the patterns, some nearly.
std::string RandomText(std::mt19937& random) {
    static const std::vector<std::string> pieces = {"a",        "b",        "ab", "ba",  "\xD6\xD0",
                                                    "\xB9\xFA", "\xD2\x41", "A",  "xyz "};
    std::string text;
    int parts = static_cast<int>(random() % 7);
    for (int k = 0; k < parts; ++k)
        text += pieces[random() % pieces.size()];
    return text;
}

const std::vector<std::string> kPatterns = {"a",  "ab",       "ba",   "abab", "A",
                                            "zz", "\xD0\xB9", "z ab", "xyz a"};

// The order a walk visits the texts in.
enum class Order { kWalk, kReversed, kShuffled };

// Content offsets in the given order, with some entries sharing a text, some pointing into the
// middle of a text, past the end of the file or nowhere.
std::vector<int32_t> Offsets(const std::vector<int32_t>& written, int32_t fileSize, Order order,
                             std::mt19937& random) {
    std::vector<int32_t> offsets;
    for (int32_t offset : written) {
        offsets.push_back(offset);
        switch (random() % 10) {
            case 0:
                offsets.push_back(offset);  // the next entry shares the text
                break;
            case 1:
                offsets.push_back(offset + 1 + static_cast<int32_t>(random() % 3));  // inside
                break;
            case 2:
                offsets.push_back(fileSize + static_cast<int32_t>(random() % 3));  // past the end
                break;
            case 3:
                offsets.push_back(-1);  // no text
                break;
            default:
                break;
        }
    }
    if (order == Order::kReversed)
        std::reverse(offsets.begin(), offsets.end());
    if (order == Order::kShuffled)
        std::shuffle(offsets.begin(), offsets.end(), random);
    return offsets;
}

// A content file of a few texts longer than a slice, whose one occurrence of "abab" lies
// across the end of the first slice scanned from their start (in walk order each is scanned
// from its own start), then random texts, and a last text without its zero byte.
struct ContentFile {
    std::string bytes;
    std::vector<int32_t> written;

    explicit ContentFile(std::mt19937& random) {
        qvtest::StringFile texts;
        for (size_t cut = 1; cut <= 4; ++cut) {
            // "abab" begins `cut` bytes before the slice's end, so slices without the overlap
            // would miss it.
            std::string text(ContentScanner::kSliceBytes - cut, 'x');
            text += "abab" + std::string(50, 'y');
            written.push_back(texts.Add(text));
        }
        for (int i = 0; i < 2000; ++i)
            written.push_back(texts.Add(RandomText(random)));
        bytes = texts.bytes() + "ab ab";
        written.push_back(static_cast<int32_t>(texts.bytes().size()));
    }
};

TEST(ContentScan, WalkAgreesWithTheTestOfEachEntryInAnyOrder) {
    std::mt19937 random(777);
    const ContentFile content(random);
    const int32_t fileSize = static_cast<int32_t>(content.bytes.size());
    size_t totalHits = 0;
    for (Order order : {Order::kWalk, Order::kReversed, Order::kShuffled}) {
        const std::vector<int32_t> offsets = Offsets(content.written, fileSize, order, random);
        // Every title is "t", which no pattern holds, so the texts decide.
        std::vector<qvtest::FlatRecord> records;
        for (int32_t offset : offsets)
            records.push_back({0, 1, offset, 0});
        TempDir dir;
        qvtest::WriteFile(dir.Host("i"), qvtest::FlatIndex(records));
        qvtest::WriteFile(dir.Host("t"), std::string("t\0", 2));
        qvtest::WriteFile(dir.Host("c"), content.bytes);
        qvtest::WriteDescriptor(dir.Host("d.ini"), "R", "i", "t", "c");
        CDictCatalog catalog;
        catalog.Scan(dir.device());
        ASSERT_EQ(catalog.dicts.size(), 1u);
        CDict& dict = *catalog.dicts[0];
        ASSERT_NE(dict.contentView, nullptr);
        for (const std::string& pattern : kPatterns) {
            std::vector<const IndexEntry*> walked, expected;
            std::atomic<bool> cancel{false};
            SearchCatalog(
                catalog, [&](CDict&, const IndexEntry& entry) { walked.push_back(&entry); },
                pattern, SearchType::kContains, true, cancel);
            for (const IndexEntry& entry : dict.root.entries) {
                if (MatchEntry(dict, entry, pattern, SearchType::kContains, true))
                    expected.push_back(&entry);
            }
            EXPECT_EQ(walked, expected)
                << "order " << static_cast<int>(order) << " pattern " << pattern;
            totalHits += walked.size();
        }
    }
    EXPECT_GT(totalHits, 1000u);  // the patterns do occur
}

// The scanner on its own, with slices as short as the pattern allows, so that many
// occurrences lie across a slice boundary.
TEST(ContentScan, ShortSlicesAgreeWithTheTestOfEachEntry) {
    std::mt19937 random(4242);
    qvtest::StringFile texts;
    std::vector<int32_t> written;
    for (int i = 0; i < 400; ++i)
        written.push_back(texts.Add(RandomText(random)));
    std::string file = texts.bytes() + "ba";  // the last text has no zero byte
    written.push_back(static_cast<int32_t>(texts.bytes().size()));
    CDict dict;
    dict.contentView = file.data();
    dict.contentSize = file.size();
    const std::atomic<bool> cancel{false};
    for (Order order : {Order::kWalk, Order::kReversed, Order::kShuffled}) {
        const std::vector<int32_t> offsets =
            Offsets(written, static_cast<int32_t>(file.size()), order, random);
        for (const std::string& pattern : kPatterns) {
            for (size_t slice : {size_t{1}, 2 * pattern.size() + 1, size_t{64}, size_t{1000}}) {
                ContentScanner scanner(dict, pattern, cancel, slice);
                for (int32_t offset : offsets) {
                    bool expected = ContentContains(dict, offset, pattern);
                    ASSERT_EQ(scanner.Contains(offset) == ContentScanner::Answer::kYes, expected)
                        << "order " << static_cast<int>(order) << " pattern " << pattern
                        << " slice " << slice << " offset " << offset;
                }
            }
        }
    }
    dict.contentView = nullptr;  // not a mapping of ours
}

TEST(ContentScan, ACancelBetweenSlicesLeavesTheTextUndecided) {
    // One text of 10,000 bytes whose pattern comes at its end; slices of 100 bytes.
    std::string file = std::string(10000, 'x') + "needle" + std::string(1, '\0') + "needle";
    CDict dict;
    dict.contentView = file.data();
    dict.contentSize = file.size();
    std::atomic<bool> cancel{true};
    {
        ContentScanner scanner(dict, "needle", cancel, 100);
        EXPECT_EQ(scanner.Contains(0), ContentScanner::Answer::kCancelled);
        // Decided within the first slice: answered, cancel or not.
        EXPECT_EQ(scanner.Contains(10007), ContentScanner::Answer::kYes);
    }
    cancel = false;
    ContentScanner scanner(dict, "needle", cancel, 100);
    EXPECT_EQ(scanner.Contains(0), ContentScanner::Answer::kYes);
    dict.contentView = nullptr;
}

TEST(ContentScan, AfterACancelTheWalkDecidesNoFurtherEntry) {
    // Many entries whose texts all hold the pattern: the sink cancels at the first hit.
    TempDir dir;
    qvtest::StringFile texts;
    std::vector<qvtest::FlatRecord> records;
    for (int i = 0; i < 1000; ++i)
        records.push_back({0, 1, texts.Add("some needle here"), 0});
    qvtest::WriteFile(dir.Host("i"), qvtest::FlatIndex(records));
    qvtest::WriteFile(dir.Host("t"), std::string("t\0", 2));
    qvtest::WriteFile(dir.Host("c"), texts.bytes());
    qvtest::WriteDescriptor(dir.Host("d.ini"), "R", "i", "t", "c");
    CDictCatalog catalog;
    catalog.Scan(dir.device());
    std::atomic<bool> cancel{false};
    int hits = 0;
    SearchCatalog(
        catalog,
        [&](CDict&, const IndexEntry&) {
            ++hits;
            cancel = true;
        },
        "needle", SearchType::kContains, true, cancel);
    EXPECT_EQ(hits, 1);
}

}  // namespace
