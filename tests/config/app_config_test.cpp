// The settings in Tobrim.ini: defaults, the exact file a save writes, and what survives it.
#include <gtest/gtest.h>
#include <unistd.h>

#include "config/app_config.h"
#include "kernel/module.h"
#include "test_files.h"

namespace {

using qvtest::TempDir;

const std::string kDefaultFile =
    "[Tobrim]\r\nSearchType = 10\r\nFontName = \xCB\xCE\xCC\xE5\r\nFontSize = 12\r\nFontColor = "
    "0\r\n"
    "FontCharset = 134\r\nBgColor = 16777215\r\nKeyColor = 16711680\r\nJumpColor = 65280\r\n"
    "HistoryNum = 15\r\nDispFw = 0\r\nSearchAll = 0\r\nClearType = 1\r\n[Save]\r\nUseTitle = 1\r\n"
    "Append = 0\r\nFileName = \r\n";

// Runs InitAppConfig with the program living in `dir`.
CAppConfig* StartIn(const TempDir& dir) {
    qv::SetModulePathOverride(dir.device() + u"quelvar");
    InitAppConfig();
    qv::SetModulePathOverride(u"");
    return g_appConfig;
}

class AppConfigTest : public ::testing::Test {
  protected:
    void TearDown() override {
        delete g_appConfig;
        g_appConfig = nullptr;
    }
    TempDir dir;
};

TEST_F(AppConfigTest, FirstStartHasDefaultsAndWritesNothing) {
    CAppConfig* config = StartIn(dir);
    EXPECT_EQ(config->IniPath, dir.device() + u"Tobrim.ini");
    EXPECT_EQ(config->SearchType, 10);  // a fresh install starts in 自动
    EXPECT_EQ(config->FontName, u"宋体");
    EXPECT_EQ(config->FontSize, 12);
    EXPECT_EQ(config->FontCharset, 134);
    EXPECT_EQ(config->HistoryNum, 15);
    EXPECT_TRUE(config->ClearType);
    EXPECT_TRUE(config->UseTitle);
    EXPECT_FALSE(config->Append);
    EXPECT_EQ(config->FileName, u"");
    EXPECT_NE(access(dir.Host("Tobrim.ini").c_str(), F_OK), 0);
    // A change on a first start writes both sections and all fifteen keys.
    config->Save();
    EXPECT_EQ(qvtest::ReadFile(dir.Host("Tobrim.ini")), kDefaultFile);
    config->SearchType = 1;
    config->Save();
    std::string withExact = kDefaultFile;
    withExact.replace(withExact.find("SearchType = 10"), 15, "SearchType = 1");
    EXPECT_EQ(qvtest::ReadFile(dir.Host("Tobrim.ini")), withExact);
}

// Settings never written mean a fresh install, in 自动: no file, an empty one, or one that
// only the search history wrote at close (Save always writes the [Tobrim] section). A
// [Tobrim] section without SearchType keeps the old default 正常.
TEST_F(AppConfigTest, OnlyAFileWithoutTheSettingsSectionIsAFreshInstall) {
    struct Case {
        const char* file;  // nullptr: no Tobrim.ini
        int32_t searchType;
    } cases[] = {
        {nullptr, 10},
        {"", 10},
        {"[history]\r\n0 = abc\r\n", 10},
        {"; only a comment\r\n[Save]\r\nAppend = 1\r\n", 10},
        {"[Tobrim]\r\n", 0},
        {"[history]\r\n0 = abc\r\n[tobrim]\r\nFontSize = 14\r\n", 0},
        {"[Tobrim]\r\nSearchType = 2\r\n", 2},
    };
    for (const Case& c : cases) {
        TempDir folder;
        if (c.file)
            qvtest::WriteFile(folder.Host("Tobrim.ini"), c.file);
        EXPECT_EQ(StartIn(folder)->SearchType, c.searchType) << (c.file ? c.file : "no file");
        delete g_appConfig;
        g_appConfig = nullptr;
    }
}

TEST_F(AppConfigTest, HandEditedValues) {
    qvtest::WriteFile(dir.Host("Tobrim.ini"),
                      "; my settings\r\n[tobrim]\r\nfontsize =\r\nFontCharset = 390\r\n"
                      "ClearType = yes\r\nsearchall = TRUE\r\nSearchType = 0x2\r\nMine = kept\r\n"
                      "[history]\r\n0 = \xD6\xD0\r\n[Save]\r\nFileName = a.txt\r\n");
    CAppConfig* config = StartIn(dir);
    EXPECT_EQ(config->FontSize, 12);      // empty value: the default
    EXPECT_EQ(config->FontCharset, 134);  // 390 keeps its low eight bits
    EXPECT_FALSE(config->ClearType);      // "yes" is not true
    EXPECT_TRUE(config->SearchAll);
    EXPECT_EQ(config->SearchType, 0);  // hexadecimal reads as 0
    EXPECT_EQ(config->FileName, u"a.txt");
    config->Save();
    const std::string saved = qvtest::ReadFile(dir.Host("Tobrim.ini"));
    EXPECT_EQ(
        saved,
        "; my settings\r\n[tobrim]\r\nFontSize = 12\r\nFontCharset = 134\r\nClearType = 0\r\n"
        "SearchAll = 1\r\nSearchType = 0\r\nMine = kept\r\n"
        // A key missing from a section whose header is written in other letter case gets
        // a header of its own, written as the program writes it, at the end of the first
        // occurrence: so each such key lands before the one added just before it.
        "[Tobrim]\r\nDispFw = 0\r\n[Tobrim]\r\nHistoryNum = 15\r\n[Tobrim]\r\nJumpColor = 65280\r\n"
        "[Tobrim]\r\nKeyColor = 16711680\r\n[Tobrim]\r\nBgColor = 16777215\r\n"
        "[Tobrim]\r\nFontColor = 0\r\n[Tobrim]\r\nFontName = \xCB\xCE\xCC\xE5\r\n"
        "[history]\r\n0 = \xD6\xD0\r\n[Save]\r\nFileName = a.txt\r\nUseTitle = 1\r\n"
        "Append = 0\r\n");
    // Every key is found again now, so a second save changes nothing.
    config->Save();
    EXPECT_EQ(qvtest::ReadFile(dir.Host("Tobrim.ini")), saved);
}

}  // namespace
