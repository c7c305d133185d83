// Saving the settings file never loses it: at every point where a write can fail, the file on
// disk is the old content or the new one, whole, with its permission bits, its symbolic link
// and no temporary file left beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "config/ini_file.h"
#include "kernel/fault_injection.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

const std::string kOld =
    "; settings\r\n[Tobrim]\r\nSearchType = 0\r\nFontSize = 12\r\n\r\n[history]\r\n0 = abc\r\n";

// Names in a folder, so that a temporary file left behind shows.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    // stat follows symbolic links, so for a link these are the target's bits. The mask drops the
    // file type that st_mode also holds, leaving a value that compares directly with a chmod mode
    // such as 0640.
    return info.st_mode & 07777;
}

// Tells a replaced file from a rewritten one: a rename puts another inode under the name, while
// writing in place keeps the number.
ino_t InodeOf(const std::string& path) {
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// Disarms the write budget whatever happens in a test.
struct WriteBudget {
    explicit WriteBudget(int64_t bytes) { qv::fault::SetWriteBudget(bytes); }
    ~WriteBudget() { qv::fault::SetWriteBudget(-1); }
};

// Sets keys on the document in `path` and saves it, with writes failing after `budget` bytes
// (negative: never).
void SetAndSave(const std::u16string& path, int64_t budget, bool longer) {
    CIniFile ini;
    ini.SetFileName(path);
    if (longer) {
        ini.SetInt("Tobrim", "SearchType", 2);
        ini.SetValue("Save", "FileName", "a file name that makes the document longer");
    } else {
        ini.SetInt("Tobrim", "FontSize", 9);
        ini.Lines.resize(3);  // a shorter document as well
    }
    // Armed only now, after the document has been loaded and changed, so that Save alone draws on
    // the budget. The destructor runs at the end of this function, before the tests read the file
    // back or prepare the next one.
    WriteBudget armed(budget);
    ini.Save();
}

// Gives the reference content by an unhindered save (budget -1) in a folder of its own. It comes
// from the same Save, so comparing with it shows whether a file is whole; the exact bytes are
// pinned by LinesAndTheirOrderSurviveExactly.
std::string Expected(bool longer, const std::string& old) {
    qvtest::TempDir scratch;
    if (!old.empty())
        qvtest::WriteFile(scratch.Host("Tobrim.ini"), old);
    SetAndSave(scratch.Device("Tobrim.ini"), -1, longer);
    return qvtest::ReadFile(scratch.Host("Tobrim.ini"));
}

struct BudgetCase {
    const char* name;
    std::string old;  // empty: no file before the save
    bool longer;
};

TEST(SettingsSave, AtEveryByteCountTheFileIsTheOldOrTheNewWhole) {
    const BudgetCase cases[] = {
        {"the new content is longer", kOld, true},
        {"the new content is shorter", kOld, false},
        {"no file before", "", true},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fresh = Expected(c.longer, c.old);
        // If both were equal, the checks below could not tell a kept file from a saved one.
        ASSERT_NE(fresh, c.old);
        qvtest::TempDir dir;
        const std::string host = dir.Host("Tobrim.ini");
        // Runs from no byte at all to one more than needed. For a new content of 100 bytes,
        // budgets 0 to 99 must keep the old state, while 100 and 101 must give the new one.
        for (int64_t budget = 0; budget <= static_cast<int64_t>(fresh.size()) + 1; ++budget) {
            SCOPED_TRACE("writes fail after " + std::to_string(budget) + " bytes");
            std::error_code ignored;
            fs::remove(host, ignored);
            if (!c.old.empty()) {
                qvtest::WriteFile(host, c.old);
                chmod(host.c_str(), 0640);
            }
            SetAndSave(dir.Device("Tobrim.ini"), budget, c.longer);
            const bool whole = budget >= static_cast<int64_t>(fresh.size());
            if (c.old.empty() && !whole) {
                EXPECT_FALSE(fs::exists(host));
                EXPECT_TRUE(Names(dir.host()).empty());
                continue;
            }
            EXPECT_EQ(qvtest::ReadFile(host), whole ? fresh : c.old);
            EXPECT_EQ(Names(dir.host()), std::set<std::string>{"Tobrim.ini"});
            if (!c.old.empty()) {
                EXPECT_EQ(ModeOf(host), 0640u);
            }
        }
    }
}

TEST(SettingsSave, LinesAndTheirOrderSurviveExactly) {
    qvtest::TempDir dir;
    const std::string host = dir.Host("Tobrim.ini");
    qvtest::WriteFile(host,
                      "# by hand\n[Tobrim]\r\n  FontSize=14  \n\tunknown key = x ; y\r\n\r\n"
                      "[history]\n0 = one\n1 = two\n");
    CIniFile ini;
    ini.SetFileName(dir.Device("Tobrim.ini"));
    ini.SetInt("Tobrim", "SearchType", 1);
    ini.Save();
    // Line ends become CR LF and blanks around a line go, but the spelling inside stays:
    // FontSize=14 gets no spaces around its sign. The new key lands after the section's last
    // filled line, before the blank one that separates [history].
    EXPECT_EQ(qvtest::ReadFile(host),
              "# by hand\r\n[Tobrim]\r\nFontSize=14\r\nunknown key = x ; y\r\nSearchType = 1\r\n"
              "\r\n[history]\r\n0 = one\r\n1 = two\r\n");
}

TEST(SettingsSave, PermissionBitsAreKept) {
    for (mode_t mode : {0600, 0640, 0644, 0444, 0664}) {
        SCOPED_TRACE(mode);
        qvtest::TempDir dir;
        const std::string host = dir.Host("Tobrim.ini");
        qvtest::WriteFile(host, kOld);
        chmod(host.c_str(), mode);
        // Of the modes above this skips 0444, which lacks the owner's write bit. Root passes and
        // must find 0444 kept as well.
        if (geteuid() != 0 && !(mode & 0200))
            continue;  // not writable: left alone, below
        const ino_t before = InodeOf(host);
        SetAndSave(dir.Device("Tobrim.ini"), -1, true);
        // Without this check a save that did nothing would pass the mode check below.
        EXPECT_NE(qvtest::ReadFile(host), kOld);
        EXPECT_EQ(ModeOf(host), mode);
        EXPECT_NE(InodeOf(host), before) << "replaced by a rename, not written in place";
    }
}

TEST(SettingsSave, ASymbolicLinkStaysAndItsTargetGetsTheNewContent) {
    qvtest::TempDir dir;
    qvtest::MakeDir(dir.Host("real"));
    const std::string real = dir.Host("real/Tobrim.ini");
    qvtest::WriteFile(real, kOld);
    chmod(real.c_str(), 0600);
    fs::create_symlink("real/Tobrim.ini", dir.Host("Tobrim.ini"));
    const std::string fresh = Expected(true, kOld);
    // The order matters: the rounds share one file, so the budgets that must keep kOld come first
    // and the unlimited save last. The third budget lets just the last byte fail.
    for (int64_t budget :
         {int64_t{0}, int64_t{10}, static_cast<int64_t>(fresh.size()) - 1, int64_t{-1}}) {
        SCOPED_TRACE("writes fail after " + std::to_string(budget) + " bytes");
        SetAndSave(dir.Device("Tobrim.ini"), budget, true);
        EXPECT_TRUE(fs::is_symlink(dir.Host("Tobrim.ini")));
        EXPECT_EQ(fs::read_symlink(dir.Host("Tobrim.ini")), "real/Tobrim.ini");
        EXPECT_EQ(qvtest::ReadFile(real), budget < 0 ? fresh : kOld);
        EXPECT_EQ(ModeOf(real), 0600u);
        // A temporary file could be left beside the link or beside its target, so both folders are
        // checked.
        EXPECT_EQ(Names(dir.host()), (std::set<std::string>{"Tobrim.ini", "real"}));
        EXPECT_EQ(Names(dir.Host("real")), std::set<std::string>{"Tobrim.ini"});
    }
}

TEST(SettingsSave, AFolderInPlaceOfTheFileIsLeftAlone) {
    qvtest::TempDir dir;
    qvtest::MakeDir(dir.Host("Tobrim.ini"));
    SetAndSave(dir.Device("Tobrim.ini"), -1, true);
    EXPECT_TRUE(fs::is_directory(dir.Host("Tobrim.ini")));
    EXPECT_TRUE(fs::is_empty(dir.Host("Tobrim.ini")));
    EXPECT_EQ(Names(dir.host()), std::set<std::string>{"Tobrim.ini"});
}

TEST(SettingsSave, NoFolderNoFile) {
    qvtest::TempDir dir;
    SetAndSave(dir.Device("missing\\Tobrim.ini"), -1, true);
    EXPECT_TRUE(Names(dir.host()).empty());
}

// With no room for a file beside it (here: a name so long that no longer one fits the
// folder), the old file is written in place.
TEST(SettingsSave, WithoutAFileBesideItTheOldFileIsWrittenInPlace) {
    qvtest::TempDir dir;
    // 254 bytes, one below the 255 that common file systems allow for a name, so a temporary name
    // two or more characters longer cannot be created.
    const std::string name = std::string(250, 'n') + ".ini";
    const std::string host = dir.Host(name);
    qvtest::WriteFile(host, kOld);
    chmod(host.c_str(), 0640);
    const ino_t before = InodeOf(host);
    // The shorter document is the harder one here: written over the longer kOld, it would show an
    // old tail that was not cut off.
    SetAndSave(dir.Device(name), -1, false);
    EXPECT_EQ(qvtest::ReadFile(host), Expected(false, kOld));
    EXPECT_EQ(InodeOf(host), before);
    EXPECT_EQ(ModeOf(host), 0640u);
    EXPECT_EQ(Names(dir.host()), std::set<std::string>{name});
}

// Root writes whatever the permission bits say, so these run only for other users.
TEST(SettingsSave, AFileThatIsNotWritableIsLeftAlone) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root bypasses permission bits";
    qvtest::TempDir dir;
    const std::string host = dir.Host("Tobrim.ini");
    qvtest::WriteFile(host, kOld);
    chmod(host.c_str(), 0444);
    // The folder is writable, so a rename could replace the file in spite of its bits; the save
    // must respect them all the same.
    SetAndSave(dir.Device("Tobrim.ini"), -1, true);
    EXPECT_EQ(qvtest::ReadFile(host), kOld);
    EXPECT_EQ(Names(dir.host()), std::set<std::string>{"Tobrim.ini"});
}

TEST(SettingsSave, InAFolderThatIsNotWritableTheFileIsWrittenInPlace) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root bypasses permission bits";
    qvtest::TempDir dir;
    qvtest::MakeDir(dir.Host("locked"));
    const std::string host = dir.Host("locked/Tobrim.ini");
    qvtest::WriteFile(host, kOld);
    chmod(dir.Host("locked").c_str(), 0555);
    SetAndSave(dir.Device("locked\\Tobrim.ini"), -1, true);
    // Given back before the checks, so that the folder's content can be deleted afterwards.
    chmod(dir.Host("locked").c_str(), 0755);
    EXPECT_EQ(qvtest::ReadFile(host), Expected(true, kOld));
    EXPECT_EQ(Names(dir.Host("locked")), std::set<std::string>{"Tobrim.ini"});
}

}  // namespace
