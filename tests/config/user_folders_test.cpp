// The user's own folders, and settings that move there when the program's directory cannot
// be written: the base-directory variables, the first defaults from the program's directory,
// and the folders a first write creates.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "config/app_config.h"
#include "config/ini_file.h"
#include "config/user_folders.h"
#include "kernel/module.h"
#include "test_files.h"

namespace {

using qvtest::ScopedVariable;
using qvtest::TempDir;

TEST(UserFolders, FollowTheBaseDirectoryRules) {
    struct Case {
        std::optional<std::string> config, data, home;
        std::u16string configFolder, dictFolder;
    } cases[] = {
        {"/x/conf", "/x/data/", "/home/u", u"\\x\\conf\\quelvar\\", u"\\x\\data\\quelvar\\dicts\\"},
        // Unset, empty or relative variables give way to HOME.
        {std::nullopt, "", "/home/u", u"\\home\\u\\.config\\quelvar\\",
         u"\\home\\u\\.local\\share\\quelvar\\dicts\\"},
        {"relative", "rel/data", "/home/u", u"\\home\\u\\.config\\quelvar\\",
         u"\\home\\u\\.local\\share\\quelvar\\dicts\\"},
        {"/中文/conf", std::nullopt, "/home/u", u"\\中文\\conf\\quelvar\\",
         u"\\home\\u\\.local\\share\\quelvar\\dicts\\"},
        // Without HOME only an absolute variable gives a folder.
        {"/x/conf", std::nullopt, std::nullopt, u"\\x\\conf\\quelvar\\", u""},
        {std::nullopt, std::nullopt, "relative-home", u"", u""},
    };
    for (const Case& c : cases) {
        ScopedVariable config("XDG_CONFIG_HOME", c.config);
        ScopedVariable data("XDG_DATA_HOME", c.data);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(UserConfigFolder(), c.configFolder) << c.config.value_or("(unset)");
        EXPECT_EQ(UserDictionaryFolder(), c.dictFolder) << c.data.value_or("(unset)");
    }
}

TEST(UserFolders, UsersCopyStartsFromTheDefaultsAndIsWrittenWithItsFolders) {
    TempDir dir;
    const std::string defaults = "; shared settings\r\n[Tobrim]\r\nFontSize = 14\r\n";
    qvtest::WriteFile(dir.Host("Tobrim.ini"), defaults);
    const std::u16string userFile = dir.Device("home/.config/quelvar/Tobrim.ini");

    CIniFile first;
    first.SetFileName(userFile);
    first.SetDefaultsFile(dir.Device("Tobrim.ini"));
    EXPECT_EQ(first.GetInt("Tobrim", "FontSize", 12), 14);
    first.SetInt("Tobrim", "SearchType", 1);
    first.Save();
    EXPECT_EQ(qvtest::ReadFile(dir.Host("home/.config/quelvar/Tobrim.ini")),
              defaults + "SearchType = 1\r\n");
    EXPECT_EQ(qvtest::ReadFile(dir.Host("Tobrim.ini")), defaults);

    // Once the user's file exists, the defaults are no longer read.
    qvtest::WriteFile(dir.Host("Tobrim.ini"), "[Tobrim]\r\nFontSize = 20\r\nHistoryNum = 3\r\n");
    CIniFile second;
    second.SetFileName(userFile);
    second.SetDefaultsFile(dir.Device("Tobrim.ini"));
    EXPECT_EQ(second.GetInt("Tobrim", "FontSize", 12), 14);
    EXPECT_EQ(second.GetInt("Tobrim", "HistoryNum", 15), 15);

    // A file of its own, without defaults, still needs its folder to exist.
    CIniFile plain;
    plain.SetFileName(dir.Device("elsewhere/Tobrim.ini"));
    plain.SetInt("Tobrim", "SearchType", 1);
    plain.Save();
    EXPECT_FALSE(std::filesystem::exists(dir.Host("elsewhere")));
}

TEST(UserFolders, SettingsStayInAWritableProgramDirectory) {
    TempDir dir;
    ScopedVariable config("XDG_CONFIG_HOME", dir.Host("conf"));
    SettingsLocation location = LocateSettings(dir.device());
    EXPECT_EQ(location.iniPath, dir.device() + u"Tobrim.ini");
    EXPECT_EQ(location.defaultsPath, u"");
}

// Root writes every folder and file, whatever their permission bits; the installed program's
// test runs this case as an unprivileged user.
TEST(UserFolders, SettingsMoveToTheUsersFolderWhenTheProgramsCannotBeWritten) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root can write every folder";
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
    } cases[] = {
        {"read-only folder", 0555, 0644},
        {"read-only settings file", 0755, 0444},
    };
    for (const Case& c : cases) {
        TempDir dir;
        qvtest::MakeDir(dir.Host("program"));
        qvtest::WriteFile(dir.Host("program/Tobrim.ini"), "[Tobrim]\r\nFontSize = 14\r\n");
        chmod(dir.Host("program/Tobrim.ini").c_str(), c.fileMode);
        chmod(dir.Host("program").c_str(), c.folderMode);
        ScopedVariable config("XDG_CONFIG_HOME", dir.Host("conf"));

        qv::SetModulePathOverride(dir.Device("program/quelvar"));
        InitAppConfig();
        qv::SetModulePathOverride(u"");
        EXPECT_EQ(g_appConfig->IniPath, dir.Device("conf/quelvar/Tobrim.ini")) << c.name;
        EXPECT_EQ(g_appConfig->IniDefaultsPath, dir.Device("program/Tobrim.ini")) << c.name;
        EXPECT_EQ(g_appConfig->FontSize, 14) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.Host("conf")))
            << c.name;  // start-up writes nothing
        g_appConfig->SearchType = 2;
        g_appConfig->Save();
        delete g_appConfig;
        g_appConfig = nullptr;
        chmod(dir.Host("program").c_str(), 0755);

        const std::string saved = qvtest::ReadFile(dir.Host("conf/quelvar/Tobrim.ini"));
        EXPECT_NE(saved.find("FontSize = 14\r\n"), std::string::npos) << c.name;
        EXPECT_NE(saved.find("SearchType = 2\r\n"), std::string::npos) << c.name;
        EXPECT_EQ(qvtest::ReadFile(dir.Host("program/Tobrim.ini")), "[Tobrim]\r\nFontSize = 14\r\n")
            << c.name;
    }
}

}  // namespace
