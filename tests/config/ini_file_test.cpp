// The .ini store: how lines read, where new keys go, and the bytes a save writes.
#include <gtest/gtest.h>

#include <unistd.h>
#include "config/ini_file.h"

#include "test_files.h"

namespace {

using qvtest::TempDir;

// A store over a file holding `content`.
struct IniOnDisk {
    // The bytes are on disk before the store is given the path, so whenever it reads the file, the
    // content is there.
    explicit IniOnDisk(const std::string& content) {
        qvtest::WriteFile(dir.Host("test.ini"), content);
        ini.SetFileName(dir.Device("test.ini"));
    }
    // The result is read back from the disk, not from the store, so it shows the line ends and
    // spacing Save wrote. Each call rewrites the file.
    std::string SavedBytes() {
        ini.Save();
        return qvtest::ReadFile(dir.Host("test.ini"));
    }
    // Declared before `ini`, so it is destroyed after it: the folder outlives the store that uses
    // it.
    TempDir dir;
    CIniFile ini;
};

// Section and key names match in any letter case, but blanks inside the brackets belong to the
// name: [tobrim] answers for Tobrim, [ Tobrim ] does not. A semicolon makes a comment only at the
// start of a line; behind a value it is part of it, so "x = 1 ; note" reads as "1 ; note".
TEST(IniFile, HowSingleLinesRead) {
    struct Case {
        std::string line;
        std::string section;  // the section asked for
        std::string key;
        std::string value;  // what GetValue returns
    } cases[] = {
        {"[tobrim]\nFontSize = 14", "Tobrim", "FontSize", "14"},
        {"[ Tobrim ]\nFontSize = 14", "Tobrim", "FontSize", ""},
        {"[Tobrim] ; main\nFontSize = 14", "Tobrim", "FontSize", "14"},
        {"[Tobrim\nFontSize = 14", "", "[Tobrim", ""},  // a key line, not a header
        {"[Tobrim\nFontSize = 14", "", "FontSize", "14"},
        {"[Tobrim]\nfontsize = 14", "Tobrim", "FontSize", "14"},
        {"[Tobrim]\n   FontSize   =   14   ", "Tobrim", "FontSize", "14"},
        {"[Tobrim]\nName = a=b", "Tobrim", "Name", "a=b"},
        {"[Tobrim]\nx = 1 ; note", "Tobrim", "x", "1 ; note"},
        {"[Tobrim]\n; FontSize = 14", "Tobrim", "FontSize", ""},
        {"[Tobrim]\n# FontSize = 14", "Tobrim", "FontSize", ""},
        {"[Tobrim]\nFontSize", "Tobrim", "FontSize", ""},
        {"Top = 1\n[Tobrim]\nFontSize = 2", "Tobrim", "Top", ""},  // above the first header
        {"Top = 1\n[Tobrim]\nFontSize = 2", "", "Top", "1"},
        {"Top = 1\n[Tobrim]\nFontSize = 2", "", "FontSize", ""},
        {"[Tobrim]\nk = first\nk = second", "Tobrim", "k", "first"},
        {"[A]\nx = 1\n[B]\ny = 2\n[a]\nz = 3", "A", "z", "3"},  // the second occurrence
        {"[A]\r\nx = crlf\r\n", "A", "x", "crlf"},
        {"[A]\nx = tab\t ", "A", "x", "tab"},
    };
    for (const Case& c : cases) {
        IniOnDisk file(c.line);
        // GetValue gives "" for a missing key as well as for a line without "=", so an empty
        // expectation does not tell the two apart.
        EXPECT_EQ(file.ini.GetValue(c.section, c.key), c.value) << c.line;
    }
}

TEST(IniFile, WhereSetValuePutsLines) {
    // A save rewrites every line end, so the \n of untouched neighbours comes back as \r\n. A
    // replaced line takes the caller's spelling and the standard spacing: " fontsize=9 " set
    // through FontSize becomes "FontSize = 14".
    struct Case {
        const char* name;
        std::string before;
        std::string section, key, value;
        std::string after;  // the saved bytes
    } cases[] = {
        {"empty document", "", "Tobrim", "FontSize", "12", "[Tobrim]\r\nFontSize = 12\r\n"},
        {"replaced in place, neighbours untouched",
         "; c\n[Tobrim]\nA = 1\n fontsize=9 \n\n# x\nB = 2\n", "Tobrim", "FontSize", "14",
         "; c\r\n[Tobrim]\r\nA = 1\r\nFontSize = 14\r\n\r\n# x\r\nB = 2\r\n"},
        {"first of two equal keys replaced", "[S]\nk = 1\nk = 2\n", "S", "k", "3",
         "[S]\r\nk = 3\r\nk = 2\r\n"},
        {"new key above trailing blanks and comments", "[S]\na = 1\n\n; about T\n[T]\nb = 2\n", "S",
         "n", "v", "[S]\r\na = 1\r\nn = v\r\n\r\n; about T\r\n[T]\r\nb = 2\r\n"},
        {"new key at the end of the first occurrence", "[S]\na = 1\n[T]\n[S]\nb = 2\n", "S", "n",
         "v", "[S]\r\na = 1\r\nn = v\r\n[T]\r\n[S]\r\nb = 2\r\n"},
        {"a key that only a later occurrence holds is replaced where it stands",
         "[S]\na = 1\n[T]\n[s]\nb = 2\n", "S", "b", "3", "[S]\r\na = 1\r\n[T]\r\n[s]\r\nb = 3\r\n"},
        {"missing section after everything, trailing blanks included", "[T]\nb = 2\n\n\n", "S", "n",
         "v", "[T]\r\nb = 2\r\n\r\n\r\n[S]\r\nn = v\r\n"},
        {"header in other letter case gets a second header", "[tobrim]\na = 1\n[T]\n", "Tobrim",
         "n", "v", "[tobrim]\r\na = 1\r\n[Tobrim]\r\nn = v\r\n[T]\r\n"},
        {"unnamed section", "; top\na = 1\n\n[T]\n", "", "n", "v",
         "; top\r\na = 1\r\nn = v\r\n\r\n[T]\r\n"},
        {"empty value", "", "S", "k", "", "[S]\r\nk = \r\n"},
    };
    for (const Case& c : cases) {
        IniOnDisk file(c.before);
        file.ini.SetValue(c.section, c.key, c.value);
        EXPECT_EQ(file.SavedBytes(), c.after) << c.name;
    }
}

// The one-pass forms read and write what the one-key forms do, wherever the section stands.
TEST(IniFile, SectionValuesAndSetValuesAgreeWithTheOneKeyForms) {
    // "n" comes twice, so the second value must replace the line the first one added or changed.
    // "B" must match a line spelled "b", and "z" adds a key with an empty value.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"a", "10"}, {"n", "new"}, {"B", "20"}, {"m", "more"}, {"n", "again"}, {"z", ""}};
    // Between them the documents have S missing, ending the file, followed by another section,
    // split over two occurrences, and holding a key twice.
    const std::vector<std::string> documents = {
        "",
        "[S]\na = 1\nb = 2\n",
        "; c\n[S]\na = 1\n\n# x\n[T]\nb = 2\n",
        "[S]\na = 1\n[T]\nq = 5\n[s]\nb = 2\nn = 3\n",
        "[S]\nk = 1\nk = 2\nA = 9\n",
        "[T]\nb = 2\n\n\n",
    };
    for (const std::string& before : documents) {
        IniOnDisk one(before), bulk(before);
        for (const auto& [key, value] : values)
            one.ini.SetValue("S", key, value);
        bulk.ini.SetValues("S", values);
        EXPECT_EQ(bulk.SavedBytes(), one.SavedBytes()) << before;

        // A fresh store, because the two above have been changed and saved.
        IniOnDisk read(before);
        auto all = read.ini.SectionValues("S");
        // In the document with "k" twice, the map must hold the first value, 1, as GetValue does.
        // There "a" must also find the line "A = 9", and a "b" that stands only under [T] must
        // stay missing.
        for (const char* key : {"a", "b", "k", "n", "q", "missing"}) {
            auto found = all.find(key);
            EXPECT_EQ(found == all.end() ? "" : found->second, read.ini.GetValue("S", key))
                << before << key;
        }
    }
    // The unnamed section ends at the first header.
    IniOnDisk top("a = 1\n[S]\nb = 2\n");
    EXPECT_EQ(top.ini.SectionValues("").count("b"), 0u);
    EXPECT_EQ(top.ini.SectionValues("")["a"], "1");
}

TEST(IniFile, TypedValues) {
    IniOnDisk file(
        "[S]\nneg = -5\nletters = abc\nmixed = 12abc\nhex = 0x10\nt = TRUE\nyes = yes\none = 1\n"
        "empty =\nhuge = 99999999999\nwide = \xD6\xD0\xCE\xC4\n");
    CIniFile& ini = file.ini;
    // No line holds 7, so getting 7 back means the default was used, while 0 means a text was
    // found that does not start with a number.
    EXPECT_EQ(ini.GetInt("S", "neg", 7), -5);
    EXPECT_EQ(ini.GetInt("S", "letters", 7), 0);
    // Reading stops at the first character that is not a digit: "12abc" gives 12, and "0x10" gives
    // 0.
    EXPECT_EQ(ini.GetInt("S", "mixed", 7), 12);
    EXPECT_EQ(ini.GetInt("S", "hex", 7), 0);
    EXPECT_EQ(ini.GetInt("S", "empty", 7), 7);
    EXPECT_EQ(ini.GetInt("S", "missing", 7), 7);
    // 99999999999 does not fit in 32 bits and is held at the largest value instead of wrapping.
    EXPECT_EQ(ini.GetInt("S", "huge", 7), INT32_MAX);
    EXPECT_TRUE(ini.GetBool("S", "t", false));
    EXPECT_TRUE(ini.GetBool("S", "one", false));
    // The default is the opposite of the expected result, so the text "yes" itself must have
    // decided it. An empty value, below, leaves the default standing.
    EXPECT_FALSE(ini.GetBool("S", "yes", true));
    EXPECT_TRUE(ini.GetBool("S", "empty", true));
    EXPECT_EQ(ini.GetString("S", "wide", u"d"), u"中文");
    EXPECT_EQ(ini.GetString("S", "empty", u"d"), u"d");
    ini.SetBool("S", "b", false);
    ini.SetInt("S", "i", -42);
    ini.SetString("S", "s", u"宋体");
    // No Save has run: changes are visible to reads at once. GetValue returns the stored GBK
    // bytes, two for each of these characters.
    EXPECT_EQ(ini.GetValue("S", "b"), "0");
    EXPECT_EQ(ini.GetValue("S", "i"), "-42");
    EXPECT_EQ(ini.GetValue("S", "s"), "\xCB\xCE\xCC\xE5");
    // Stored strings are cut to 511 bytes, never inside a character.
    ini.SetString("S", "long", std::u16string(300, u'中'));
    // 300 characters take 600 bytes. A cut at 511 would split the 256th, so 255 whole ones remain:
    // 510 bytes.
    EXPECT_EQ(ini.GetValue("S", "long").size(), 510u);
}

TEST(IniFile, ReadingAndRewriting) {
    // A missing file reads as empty and is not created by reading.
    TempDir dir;
    CIniFile missing;
    missing.SetFileName(dir.Device("none.ini"));
    EXPECT_EQ(missing.GetInt("S", "k", 3), 3);
    EXPECT_TRUE(qvtest::ReadFile(dir.Host("none.ini")).empty());
    // The empty read above would look the same for an empty file; only this shows that none was
    // created.
    EXPECT_NE(access(dir.Host("none.ini").c_str(), F_OK), 0);

    // Saving an object that was neither read nor changed keeps the lines; only the leading
    // blanks, the trailing spaces and the line ends change.
    IniOnDisk untouched("  [S]  \r\nk = 1\t\nlast line without break");
    // The tab after "1" stays in the file, although GetValue strips it when reading a value.
    EXPECT_EQ(untouched.SavedBytes(), "[S]\r\nk = 1\t\r\nlast line without break\r\n");

    // A line whose text and line break take 1023 bytes is one line; so is a longer one, which
    // a rewrite keeps whole.
    std::string line1023 = "k = " + std::string(1018, 'v');
    std::string line2000 = "long = " + std::string(1993, 'w');
    // The first long line is 4 + 1018 bytes plus its break, 1023; the second is 7 + 1993 = 2000
    // before its break.
    IniOnDisk longLines("[S]\n" + line1023 + "\n" + line2000 + "\n");
    EXPECT_EQ(longLines.ini.GetValue("S", "k"), std::string(1018, 'v'));
    // The header and two long lines; a line split while reading would raise the count.
    EXPECT_EQ(longLines.ini.Lines.size(), 3u);
    EXPECT_EQ(longLines.SavedBytes(), "[S]\r\n" + line1023 + "\r\n" + line2000 + "\r\n");

    // An empty path reads and writes nothing.
    CIniFile noPath;
    noPath.SetValue("S", "k", "v");
    noPath.Save();
    EXPECT_EQ(noPath.GetValue("S", "k"), "v");
}

TEST(IniFile, FolderNamedInAScriptWithoutGbkForm) {
    TempDir dir;
    std::string folder = dir.Host("\xE0\xB8\x81");  // a Thai letter: no GBK form
    qvtest::MakeDir(folder);
    // The same folder as above, whose name was given there as the UTF-8 bytes of U+0E01.
    std::u16string path = dir.device() + u"\u0E01\\Tobrim.ini";
    {
        // This store is gone before the next one is made, so the value read at the end can only
        // come from the file.
        CIniFile ini;
        ini.SetFileName(path);
        ini.SetInt("Tobrim", "FontSize", 16);
        ini.Save();
    }
    EXPECT_EQ(qvtest::ReadFile(folder + "/Tobrim.ini"), "[Tobrim]\r\nFontSize = 16\r\n");
    CIniFile again;
    again.SetFileName(path);
    // The default is 0, so 16 proves that the path was found for reading too.
    EXPECT_EQ(again.GetInt("Tobrim", "FontSize", 0), 16);
}

}  // namespace
