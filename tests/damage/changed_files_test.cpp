// Dictionaries whose files change on disk while the program runs: cut short, grown, copied
// over in place, replaced by a rename or deleted, each of the four files, between two searches
// and during a long full-text search. Nothing crashes; before the next search opens it again
// a changed dictionary reads its new bytes or nothing; after that a search finds what a program
// started anew on the changed files would find.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/search_walk.h"
#include "test_files.h"

namespace {

using qvtest::TempDir;

const char* const kFiles[] = {"d.ini", "i", "t", "c"};

// The bytes of one dictionary's three data files.
struct DictBytes {
    std::string index, titles, texts;
};

// `entries` entries titled "<tag>-title-NNNNN", each with a text of about 120 bytes; every
// tenth text holds "needle". Several pages each, so that cutting a file leaves mapped pages
// without a file behind them.
DictBytes MakeDict(const std::string& tag, int entries) {
    qvtest::StringFile titles, texts;
    std::vector<qvtest::FlatRecord> records;
    for (int n = 0; n < entries; ++n) {
        char number[16];
        snprintf(number, sizeof number, "%05d", n);
        std::string title = tag + "-title-" + number;
        std::string text = "text " + std::string(number) + " of " + tag +
                           (n % 10 == 0 ? " with a needle" : " without") + std::string(90, '.');
        int32_t at = titles.Add(title);
        records.push_back({at, static_cast<uint16_t>(title.size()), texts.Add(text), 0});
    }
    return {qvtest::FlatIndex(records), titles.bytes(), texts.bytes()};
}

void WriteDict(const TempDir& dir, const std::string& folder, const std::string& name,
               const DictBytes& bytes) {
    qvtest::MakeDir(dir.Host(folder));
    qvtest::WriteFile(dir.Host(folder + "/i"), bytes.index);
    qvtest::WriteFile(dir.Host(folder + "/t"), bytes.titles);
    qvtest::WriteFile(dir.Host(folder + "/c"), bytes.texts);
    qvtest::WriteDescriptor(dir.Host(folder + "/d.ini"), name, "i", "t", "c");
}

// A hit by its dictionary's folder and its title, so that two catalogues can be compared.
using Hit = std::pair<std::u16string, std::string>;

std::vector<Hit> Search(CDictCatalog& catalog, const std::string& pattern, SearchType type,
                        bool fullText, const WalkPulse& pulse = {}) {
    std::vector<Hit> hits;
    std::atomic<bool> cancel{false};
    SearchCatalog(
        catalog,
        [&](CDict& dict, const IndexEntry& entry) {
            hits.emplace_back(dict.dirPath, std::string(dict.GetTitle(entry.titleOffset)));
        },
        pattern, type, fullText, cancel, pulse);
    return hits;
}

// The searches each case makes: full text, and the three title tests.
std::vector<Hit> AllSearches(CDictCatalog& catalog) {
    std::vector<Hit> hits = Search(catalog, "needle", SearchType::kContains, true);
    const std::pair<SearchType, const char*> titleSearches[] = {
        {SearchType::kBegins, "A-title-0001"},
        {SearchType::kExact, "A-title-00003"},
        {SearchType::kContains, "-title-0001"}};
    for (const auto& [type, pattern] : titleSearches) {
        std::vector<Hit> more = Search(catalog, pattern, type, false);
        hits.insert(hits.end(), more.begin(), more.end());
    }
    return hits;
}

// The string at `offset` of `bytes`, up to its zero byte or the end.
std::string StringAt(const std::string& bytes, int32_t offset) {
    if (offset < 0 || static_cast<size_t>(offset) >= bytes.size())
        return "";
    size_t end = bytes.find('\0', static_cast<size_t>(offset));
    return bytes.substr(static_cast<size_t>(offset),
                        (end == std::string::npos ? bytes.size() : end) - offset);
}

enum class Change { kCutToNothing, kCutToHalf, kGrow, kCopyOver, kRename, kDelete };
const char* ChangeName(Change change) {
    const char* names[] = {"cut to nothing", "cut to half",  "grown",
                           "copied over",    "renamed over", "deleted"};
    return names[static_cast<int>(change)];
}
// Changes that write the file that is open (its inode stays); the others leave the open file
// as it was and put another one, or none, at its path.
bool InPlace(Change change) {
    return change != Change::kRename && change != Change::kDelete;
}

// The bytes that replace a file: those of another dictionary's file (for the descriptor, one
// naming that dictionary's files, which lie beside it as i2, t2, c2).
std::string OtherBytes(const std::string& file, const DictBytes& other) {
    if (file == "d.ini")
        return "[Tobrim]\r\nNAME = A\r\nINDEXFILE = i2\r\nTITLEFILE = t2\r\nNRFILE = c2\r\n";
    return file == "i" ? other.index : file == "t" ? other.titles : other.texts;
}

void Apply(Change change, const std::string& path, const std::string& replacement) {
    const auto size = std::filesystem::file_size(path);
    switch (change) {
        case Change::kCutToNothing:
            ASSERT_EQ(truncate(path.c_str(), 0), 0);
            break;
        case Change::kCutToHalf:
            ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size / 2)), 0);
            break;
        case Change::kGrow:
            qvtest::WriteFile(path, qvtest::ReadFile(path) + std::string(9000, 'g') + '\0');
            break;
        case Change::kCopyOver:
            qvtest::WriteFile(path, replacement);
            break;
        case Change::kRename:
            qvtest::WriteFile(path + ".new", replacement);
            ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
            break;
        case Change::kDelete:
            ASSERT_EQ(unlink(path.c_str()), 0);
            break;
    }
}

class ChangedFilesTest : public ::testing::TestWithParam<std::tuple<int, Change>> {};

TEST_P(ChangedFilesTest, BetweenSearches) {
    const std::string file = kFiles[std::get<0>(GetParam())];
    const Change change = std::get<1>(GetParam());
    TempDir dir;
    const DictBytes a = MakeDict("A", 400), b = MakeDict("B", 50), c = MakeDict("C", 300);
    WriteDict(dir, "a", "A", a);
    WriteDict(dir, "b", "B", b);
    qvtest::WriteFile(dir.Host("a/i2"), c.index);
    qvtest::WriteFile(dir.Host("a/t2"), c.titles);
    qvtest::WriteFile(dir.Host("a/c2"), c.texts);
    CDictCatalog catalog;
    catalog.Scan(dir.device());
    ASSERT_EQ(catalog.dicts.size(), 2u);
    CDict& dict = *catalog.dicts[0];
    const std::vector<Hit> before = AllSearches(catalog);
    ASSERT_EQ(before.size(), 40u + 5u + 10u + 1u + 20u);

    const std::string path = dir.Host("a/" + file);
    const std::string old = file == "t" ? a.titles : file == "c" ? a.texts : "";
    Apply(change, path, OtherBytes(file, c));
    if (HasFatalFailure())
        return;

    // Before the next search opens it again, the old index over the changed files: every title
    // and text is the file's new bytes at its offset (those the view still covers) or nothing;
    // a file renamed over or deleted is still the old file, open.
    const std::string now = std::filesystem::exists(path) ? qvtest::ReadFile(path) : "";
    std::string text;
    for (const IndexEntry& entry : dict.root.entries) {
        std::string title(dict.GetTitle(entry.titleOffset));
        dict.ReadContent(entry.contentOffset, text);
        if (file == "t") {
            std::string expected = InPlace(change)
                                       ? StringAt(now.substr(0, old.size()), entry.titleOffset)
                                       : StringAt(old, entry.titleOffset);
            ASSERT_EQ(title, expected) << entry.titleOffset;
        }
        if (file == "c") {
            ASSERT_EQ(text, StringAt(InPlace(change) ? now : old, entry.contentOffset))
                << entry.contentOffset;
        }
    }
    VisibleRow row;
    for (int n = 0; dict.FindVisibleRow(n, row); ++n) {
    }

    // The next search opens it again and finds what a new start on these files finds; a
    // descriptor that no longer names the files keeps those it named.
    catalog.ReopenChanged();
    const std::vector<Hit> after = AllSearches(catalog);
    CDictCatalog fresh;
    fresh.Scan(dir.device());
    std::vector<Hit> expected = AllSearches(fresh);
    if (fresh.dicts.size() == 1) {
        expected = before;  // the descriptor went; its dictionary stays as it was read
    }
    EXPECT_EQ(after, expected);
    // A second look finds nothing more to do.
    EXPECT_FALSE(dict.FilesChanged());
}

INSTANTIATE_TEST_SUITE_P(
    EachFileEachChange, ChangedFilesTest,
    ::testing::Combine(::testing::Range(0, 4),
                       ::testing::Values(Change::kCutToNothing, Change::kCutToHalf, Change::kGrow,
                                         Change::kCopyOver, Change::kRename, Change::kDelete)),
    [](const auto& param) {
        std::string name = std::string(kFiles[std::get<0>(param.param)]) + "_" +
                           ChangeName(std::get<1>(param.param));
        for (char& ch : name) {
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

// A long full-text search over dictionary A, whose title and content files are cut to nothing
// at the walk's first pulse: A's part of the search ends there (within a few pulses, not after
// all of its 20,000 entries), with no hit of an entry that did not match, and B is searched
// whole.
TEST(ChangedFilesDuringSearch, FilesCutAtTheFirstPulseEndThatDictionarysPart) {
    TempDir dir;
    const DictBytes a = MakeDict("A", 20000), b = MakeDict("B", 300);
    WriteDict(dir, "a", "A", a);
    WriteDict(dir, "b", "B", b);
    CDictCatalog catalog;
    catalog.Scan(dir.device());
    ASSERT_EQ(catalog.dicts.size(), 2u);
    const std::vector<Hit> whole = Search(catalog, "needle", SearchType::kContains, true);
    ASSERT_EQ(whole.size(), 2000u + 30u);

    int pulses = 0;
    bool cut = false;
    std::vector<Hit> hits = Search(catalog, "needle", SearchType::kContains, true, [&] {
        ++pulses;
        if (!cut) {
            cut = true;
            ASSERT_EQ(truncate(dir.Host("a/c").c_str(), 0), 0);
            ASSERT_EQ(truncate(dir.Host("a/t").c_str(), 0), 0);
        }
    });
    EXPECT_LT(pulses, 10) << "A's walk went on after its files were cut";
    std::vector<Hit> fromA, fromB;
    for (const Hit& hit : hits)
        (hit.first == catalog.dicts[0]->dirPath ? fromA : fromB).push_back(hit);
    EXPECT_LE(fromA.size(), 30u);
    // An entry the walk had already decided may still come, its title read after the cut.
    for (size_t n = 0; n < fromA.size(); ++n) {
        if (!fromA[n].second.empty()) {
            EXPECT_EQ(fromA[n], whole[n]);
        }
    }
    EXPECT_EQ(std::vector<Hit>(whole.end() - 30, whole.end()), fromB);
    EXPECT_TRUE(catalog.dicts[0]->ViewsDamaged());

    // The next search opens A again: its files are empty, so only B is found.
    catalog.ReopenChanged();
    EXPECT_FALSE(catalog.dicts[0]->opened);
    EXPECT_EQ(Search(catalog, "needle", SearchType::kContains, true), fromB);
}

// Another thread cuts, copies over or deletes one of A's four files at a moment of its own
// while searches run, each file with each change: nothing crashes, A gives at most the hits its
// whole files give, and B's hits are all there, in every search.
TEST(ChangedFilesDuringSearch, ChangesFromAnotherThreadWhileSearching) {
    for (int round = 0; round < 12; ++round) {
        const std::string file = kFiles[round % 4];
        const Change change = round < 4   ? Change::kCutToHalf
                              : round < 8 ? Change::kCopyOver
                                          : Change::kDelete;
        SCOPED_TRACE(file + " " + ChangeName(change));
        TempDir dir;
        const DictBytes a = MakeDict("A", 20000), b = MakeDict("B", 300), c = MakeDict("C", 50);
        WriteDict(dir, "a", "A", a);
        WriteDict(dir, "b", "B", b);
        CDictCatalog catalog;
        catalog.Scan(dir.device());
        ASSERT_EQ(catalog.dicts.size(), 2u);
        const std::vector<Hit> whole = Search(catalog, "needle", SearchType::kContains, true);
        const std::vector<Hit> fromB(whole.end() - 30, whole.end());

        std::thread changer([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(400 * (round % 4)));
            Apply(change, dir.Host("a/" + file), OtherBytes(file, c));
        });
        for (int search = 0; search < 3; ++search) {
            std::vector<Hit> hits = Search(catalog, "needle", SearchType::kContains, true);
            std::vector<Hit> gotB;
            for (const Hit& hit : hits) {
                if (hit.first == catalog.dicts[1]->dirPath)
                    gotB.push_back(hit);
            }
            EXPECT_LE(hits.size() - gotB.size(), whole.size() - fromB.size());
            EXPECT_EQ(gotB, fromB);
            if (search == 1) {
                changer.join();
                catalog.ReopenChanged();
            }
        }
    }
}

}  // namespace
