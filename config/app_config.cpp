/*
 * Fills the settings object from the .ini file and writes it back, through a CIniFile made anew
 * for each call. InitAppConfig must set both paths before Load, because OpenIni hands them to that
 * CIniFile. Load passes each member's present value as the default, so the initialisers in the
 * class serve as the defaults. Save changes lines in memory, and only its closing ini.Save writes
 * to disk.
 */
#include "config/app_config.h"

#include <platform/kernel.h>

#include "config/file_dir.h"
#include "config/ini_file.h"
#include "config/user_folders.h"

CAppConfig* g_appConfig = nullptr;

namespace {
const char kMain[] = "Tobrim";
const char kSave[] = "Save";
constexpr DWORD kModulePathSize = 512;
}  // namespace

void InitAppConfig() {
    WCHAR path[kModulePathSize] = {};
    GetModuleFileNameW(nullptr, path, kModulePathSize);
    std::u16string dir = GetFileDir(path);
    g_appConfig = new CAppConfig;
    SettingsLocation location = LocateSettings(dir);
    g_appConfig->IniPath = location.iniPath;
    g_appConfig->IniDefaultsPath = location.defaultsPath;
    g_appConfig->Load();
}

void CAppConfig::OpenIni(CIniFile& ini) const {
    ini.SetFileName(IniPath);
    if (!IniDefaultsPath.empty())
        ini.SetDefaultsFile(IniDefaultsPath);
}

void CAppConfig::Load() {
    CIniFile ini;
    OpenIni(ini);
    // Settings that were never written mean a fresh install, which starts in 自动: no file,
    // or a file without the settings' section (the history alone writes one at close, and
    // Save always writes every key there). A section without the key keeps the old 正常.
    const bool fresh = !ini.HasSection(kMain);
    SearchType = ini.GetInt(kMain, "SearchType", fresh ? kFreshSearchType : SearchType);
    FontName = ini.GetString(kMain, "FontName", FontName);
    // Text that is not a number reads as 0, not as the default: "abc" gives 0 and "14px" gives 14.
    FontSize = ini.GetInt(kMain, "FontSize", FontSize);
    FontColor = ini.GetInt(kMain, "FontColor", FontColor);
    // The mask keeps the low byte: 390 becomes 134, and -1 becomes 255.
    FontCharset = static_cast<uint8_t>(ini.GetInt(kMain, "FontCharset", FontCharset) & 0xFF);
    BgColor = ini.GetInt(kMain, "BgColor", BgColor);
    KeyColor = ini.GetInt(kMain, "KeyColor", KeyColor);
    JumpColor = ini.GetInt(kMain, "JumpColor", JumpColor);
    HistoryNum = ini.GetInt(kMain, "HistoryNum", HistoryNum);
    // Only "1" and "true", in any letter case, read as true; other text such as "yes" is false.
    DispFw = ini.GetBool(kMain, "DispFw", DispFw);
    SearchAll = ini.GetBool(kMain, "SearchAll", SearchAll);
    ClearType = ini.GetBool(kMain, "ClearType", ClearType);
    ToneColors = ini.GetBool(kMain, "ToneColors", ToneColors);
    SearchAsYouType = ini.GetBool(kMain, "SearchAsYouType", SearchAsYouType);
    UseTitle = ini.GetBool(kSave, "UseTitle", UseTitle);
    Append = ini.GetBool(kSave, "Append", Append);
    FileName = ini.GetString(kSave, "FileName", FileName);
}

void CAppConfig::Save() {
    CIniFile ini;
    // While IniPath does not exist, the first Set call loads the lines of the defaults file, so
    // the new file starts with them.
    OpenIni(ini);
    ini.SetInt(kMain, "SearchType", SearchType);
    ini.SetString(kMain, "FontName", FontName);
    ini.SetInt(kMain, "FontSize", FontSize);
    ini.SetInt(kMain, "FontColor", FontColor);
    ini.SetInt(kMain, "FontCharset", FontCharset);
    ini.SetInt(kMain, "BgColor", BgColor);
    ini.SetInt(kMain, "KeyColor", KeyColor);
    ini.SetInt(kMain, "JumpColor", JumpColor);
    ini.SetInt(kMain, "HistoryNum", HistoryNum);
    ini.SetBool(kMain, "DispFw", DispFw);
    ini.SetBool(kMain, "SearchAll", SearchAll);
    ini.SetBool(kMain, "ClearType", ClearType);
    ini.SetBool(kSave, "UseTitle", UseTitle);
    ini.SetBool(kSave, "Append", Append);
    ini.SetString(kSave, "FileName", FileName);
    ini.Save();
}
