// Finding dictionaries below a folder, numbering them, and toggling them.
#include <gtest/gtest.h>
#include <unistd.h>

#include "dict/catalog.h"
#include "kernel/module.h"
#include "test_files.h"

namespace {

using qvtest::TempDir;
using qvtest::WriteDescriptor;

// Writes a complete, loadable dictionary (one entry titled `title`) into `folder`.
void WriteDictionary(const std::string& folder, const std::string& descriptor,
                     const std::string& name, const std::string& selected = "",
                     const std::string& title = "word") {
    qvtest::MakeDir(folder);
    // The fields are title offset, title length, content offset and an extra value. The single
    // entry points at offset 0 of both t.dat and c.dat.
    qvtest::WriteFile(folder + "/i.idx",
                      qvtest::FlatIndex({{0, static_cast<uint16_t>(title.size()), 0, 0}}));
    qvtest::WriteFile(folder + "/t.dat", title + '\0');
    // The length 5 keeps the zero byte that ends the text; a string built from the bare literal
    // would stop before it.
    qvtest::WriteFile(folder + "/c.dat", std::string("text\0", 5));
    WriteDescriptor(folder + "/" + descriptor, name, "i.idx", "t.dat", "c.dat", selected);
}

// Names come back in catalogue order, so one comparison checks the number of dictionaries, their
// order and their display names.
std::vector<std::u16string> Names(const CDictCatalog& catalog) {
    std::vector<std::u16string> names;
    for (const auto& dict : catalog.dicts)
        names.push_back(dict->name);
    return names;
}

// The folders are written out of order on purpose, b before a and 2.ini before 1.ini, so the
// expected list can only come from the scan's own ordering.
TEST(Catalog, DepthFirstOrderNamingAndInvalidDescriptors) {
    TempDir dir;
    WriteDictionary(dir.host(), "top.ini", "Top");  // lies next to the program
    WriteDictionary(dir.Host("b"), "2.ini", "x|y|Third");
    WriteDictionary(dir.Host("b"), "1.ini", "Trailing|");
    WriteDictionary(dir.Host("a/deep"), "d.ini", "Deep");
    WriteDictionary(dir.Host("a"), "a.ini", "|");
    qvtest::MakeDir(dir.Host("folder.ini"));  // a folder named like a descriptor is scanned
    WriteDictionary(dir.Host("folder.ini"), "f.ini", "InFolder");
    qvtest::WriteFile(dir.Host("Tobrim.ini"),
                      "[Tobrim]\r\nSearchType = 1\r\n");  // not a dictionary
    // This descriptor has a name and an index file but no title or content file, so it must not
    // appear in the catalogue.
    qvtest::WriteFile(dir.Host("b/broken.ini"), "[Tobrim]\r\nNAME = Broken\r\nINDEXFILE = i\r\n");
    // A link back up must not make the scan loop.
    ASSERT_EQ(symlink(dir.host().c_str(), dir.Host("a/up").c_str()), 0);

    CDictCatalog catalog;
    catalog.Scan(dir.device().substr(0, dir.device().size() - 1));  // Scan adds the backslash
    // A folder's own descriptors come first, in name order, then its subfolders: top.ini, a/a.ini,
    // a/deep/d.ini, b/1.ini, b/2.ini, folder.ini/f.ini. The names "|" and "Trailing|" end in a bar
    // and so display as empty, yet both dictionaries stay listed.
    EXPECT_EQ(Names(catalog),
              (std::vector<std::u16string>{u"Top", u"", u"Deep", u"", u"Third", u"InFolder"}));
    for (size_t i = 0; i < catalog.dicts.size(); ++i) {
        EXPECT_EQ(catalog.dicts[i]->id, static_cast<int>(i));
        EXPECT_TRUE(catalog.dicts[i]->opened);
    }
    // The two rejected descriptors used up no number, so ids stay equal to positions in dicts.
    EXPECT_EQ(catalog.nextId, 6);
    // Two descriptors of one folder share its directory.
    EXPECT_EQ(catalog.dicts[3]->dirPath, catalog.dicts[4]->dirPath);
    // dirPath ends with its separator, which is why a file name can be appended directly.
    EXPECT_EQ(catalog.dicts[3]->indexPath, catalog.dicts[3]->dirPath + u"i.idx");
    // One past the last id and a negative id both give null instead of an element outside the
    // list.
    EXPECT_EQ(catalog.GetDict(6), nullptr);
    EXPECT_EQ(catalog.GetDict(-1), nullptr);
}

TEST(Catalog, SelectedValues) {
    struct Case {
        std::string value;
        bool selected;
    } cases[] = {{"", true},   {"1", true},    {"true", true},  {"TrUe", true},
                 {"0", false}, {"yes", false}, {"false", false}};
    TempDir dir;
    // The file names d0.ini to d6.ini sort in the order of the cases, so dicts[i] belongs to
    // cases[i]. With more than ten cases, d10.ini would sort before d2.ini and break that match.
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string file = "d" + std::to_string(i) + ".ini";
        WriteDictionary(dir.host(), file, "N" + std::to_string(i), cases[i].value);
    }
    CDictCatalog catalog;
    catalog.Scan(dir.device());
    ASSERT_EQ(catalog.dicts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(catalog.dicts[i]->selected.load(), cases[i].selected) << cases[i].value;
        // A dictionary that is not selected is still listed and numbered; Scan just leaves it
        // closed.
        EXPECT_EQ(catalog.dicts[i]->opened, cases[i].selected) << cases[i].value;
    }
}

// D1 starts closed and the other two start open. The first toggles run without a search and take
// effect at once; the later ones run during a search, when a dictionary's selection and its open
// state may differ for a while.
TEST(Catalog, ToggleAndTheSearchRule) {
    TempDir dir;
    for (int i = 0; i < 3; ++i)
        WriteDictionary(dir.Host("d" + std::to_string(i)), "d.ini", "D" + std::to_string(i),
                        i == 1 ? "0" : "");
    CDictCatalog catalog;
    catalog.Scan(dir.device());
    ASSERT_EQ(catalog.dicts.size(), 3u);

    // Toggling opens and closes.
    catalog.ToggleDict(1);
    EXPECT_TRUE(catalog.GetDict(1)->opened);
    catalog.ToggleDict(0);
    EXPECT_FALSE(catalog.GetDict(0)->opened);
    // Closing also drops the loaded index tree, not just the opened flag.
    EXPECT_TRUE(catalog.GetDict(0)->root.entries.empty());
    catalog.ToggleDict(99);  // no such dictionary: nothing

    // While a search runs, a toggle changes the selection at once, and the opening or closing
    // waits for the end of the search.
    catalog.SetSearchRunning(true);
    catalog.ToggleDict(2);
    EXPECT_FALSE(catalog.GetDict(2)->selected);
    EXPECT_TRUE(catalog.GetDict(2)->opened);
    // D0 was closed by the earlier toggle, so this covers a postponed opening, while D2 covers a
    // postponed closing.
    catalog.ToggleDict(0);
    EXPECT_TRUE(catalog.GetDict(0)->selected);
    EXPECT_FALSE(catalog.GetDict(0)->opened);
    // Ending the search brings the open state in line with the selection: D2 closes and D0 opens.
    catalog.SetSearchRunning(false);
    EXPECT_FALSE(catalog.GetDict(2)->opened);
    EXPECT_TRUE(catalog.GetDict(0)->opened);
}

TEST(Catalog, StartCatalogScansTheProgramsOwnDirectory) {
    TempDir dir;
    WriteDictionary(dir.Host("dicts/one"), "one.ini", "One");
    // The variable points at a folder that was never created, so dictionaries installed for the
    // user running the test cannot join the list.
    qvtest::ScopedVariable data("XDG_DATA_HOME", dir.Host("no-user-data"));
    // The override is the path of the program file, not of its folder; the scan starts from the
    // directory part.
    qv::SetModulePathOverride(dir.device() + u"quelvar");
    auto catalog = StartCatalog();
    qv::SetModulePathOverride(u"");
    EXPECT_EQ(Names(*catalog), (std::vector<std::u16string>{u"One"}));
    EXPECT_TRUE(catalog->dicts[0]->opened);
    catalog->ToggleDict(0);
    EXPECT_FALSE(catalog->dicts[0]->opened);
}

TEST(Catalog, UsersOwnDictionariesComeAfterThoseOfTheProgram) {
    TempDir dir;
    WriteDictionary(dir.Host("program/dicts/b"), "b.ini", "Sample B");
    WriteDictionary(dir.Host("program/dicts/a"), "a.ini", "Sample A");
    WriteDictionary(dir.Host("data/quelvar/dicts/mine"), "mine.ini", "Mine", "0");
    WriteDictionary(dir.Host("data/quelvar/dicts"), "top.ini", "Top");
    qvtest::ScopedVariable data("XDG_DATA_HOME", dir.Host("data"));
    qv::SetModulePathOverride(dir.Device("program/quelvar"));
    auto catalog = StartCatalog();
    qv::SetModulePathOverride(u"");
    // Each of the two places is ordered by itself, and the program's list comes first. Top
    // precedes Mine because a folder's own descriptors come before those of its subfolders.
    EXPECT_EQ(Names(*catalog),
              (std::vector<std::u16string>{u"Sample A", u"Sample B", u"Top", u"Mine"}));
    // Numbering runs on across both places instead of starting again at 0 for the user's folder.
    EXPECT_EQ(catalog->dicts[3]->id, 3);
    EXPECT_FALSE(catalog->dicts[3]->opened);  // its descriptor says not selected
    EXPECT_EQ(catalog->dicts[2]->dirPath, dir.Device("data/quelvar/dicts/"));

    // A user folder that lies below the program's directory is not listed twice.
    qvtest::ScopedVariable inside("XDG_DATA_HOME", dir.Host("program/dicts"));
    // The user folder is now program/dicts/quelvar/dicts, which the scan of the program's
    // directory already reaches. Scanning it a second time would list Inside twice.
    WriteDictionary(dir.Host("program/dicts/quelvar/dicts"), "in.ini", "Inside");
    qv::SetModulePathOverride(dir.Device("program/quelvar"));
    catalog = StartCatalog();
    qv::SetModulePathOverride(u"");
    EXPECT_EQ(Names(*catalog), (std::vector<std::u16string>{u"Sample A", u"Sample B", u"Inside"}));
}

// The display name is what follows the last bar, so a trailing bar leaves nothing, and a name
// without a bar is kept whole.
TEST(Catalog, DisplayNameOf) {
    EXPECT_EQ(DisplayNameOf(u"a|b|c"), u"c");
    EXPECT_EQ(DisplayNameOf(u"a|"), u"");
    EXPECT_EQ(DisplayNameOf(u"|"), u"");
    EXPECT_EQ(DisplayNameOf(u"plain"), u"plain");
    EXPECT_EQ(DisplayNameOf(u""), u"");
}

}  // namespace
