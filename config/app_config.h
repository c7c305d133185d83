// The user's settings, kept in Tobrim.ini in the program's directory (or, when the program
// cannot write there, in the user's own folder: see LocateSettings). One object per run,
// reached through g_appConfig from InitAppConfig until the end of the message loop; it is
// used on the user-interface thread only. Each member bears the name of its .ini key.
#pragma once

#include <cstdint>
#include <string>

class CIniFile;

// The search type of a fresh install (no [Tobrim] section in Tobrim.ini, or no file): 自动.
constexpr int32_t kFreshSearchType = 10;

class CAppConfig {
  public:
    int32_t SearchType = 0;  // kept when [Tobrim] lacks the key; kFreshSearchType without it
    std::u16string FontName = u"宋体";
    int32_t FontSize = 12;
    int32_t FontColor = 0;
    bool ClearType = true;
    // The pinyin line in the colours of its tones. Read only: Save leaves the key as the user
    // wrote it, or away.
    bool ToneColors = true;
    uint8_t FontCharset = 134;
    int32_t BgColor = 16777215;
    int32_t KeyColor = 16711680;
    int32_t JumpColor = 65280;
    int32_t HistoryNum = 15;
    bool DispFw = false;
    bool SearchAll = false;
    bool UseTitle = true;
    bool Append = false;
    std::u16string FileName;
    // "SearchAsYouType" in [Tobrim]: a pause in typing searches the box's text (searches that
    // look at titles only). Read, never written: the user turns it off by hand in the file,
    // and every rewrite keeps that line as it keeps any other.
    bool SearchAsYouType = true;
    std::u16string IniPath;
    // The program directory's Tobrim.ini when IniPath is the user's own file (it gives the
    // first defaults until that file exists); empty when IniPath lies in the program's
    // directory.
    std::u16string IniDefaultsPath;

    // Sets `ini` to the settings file, with its defaults. Every reader and writer of
    // Tobrim.ini (the settings, the search history) opens it this way.
    void OpenIni(CIniFile& ini) const;

    // Fills every member from IniPath, keeping the default of each missing or empty key.
    // Writes nothing.
    void Load();
    // Writes all fifteen keys to IniPath; every other line of the file survives.
    void Save();
};

extern CAppConfig* g_appConfig;

// Creates the settings object for the Tobrim.ini of the program's directory (LocateSettings),
// stores it in g_appConfig and loads it. The caller deletes it after the message loop.
void InitAppConfig();
