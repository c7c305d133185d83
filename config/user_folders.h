// Where the program keeps what belongs to the user when it is installed in a folder the user
// cannot write: the settings and search history, and the user's own dictionaries. The folders
// follow the desktop's base-directory rules: $XDG_CONFIG_HOME, $XDG_DATA_HOME and $XDG_CACHE_HOME
// when they hold an absolute path, else ~/.config, ~/.local/share and ~/.cache.
//
// Every function returns a device path ending in a backslash, or an empty string when neither
// the variable nor HOME gives an absolute path. Nothing is created here.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/quelvar/
std::u16string UserConfigFolder();
// $XDG_DATA_HOME/quelvar/dicts/, scanned for dictionaries after the program's directory.
std::u16string UserDictionaryFolder();
// $XDG_CACHE_HOME/quelvar/ (~/.cache/quelvar/ by default): what the program can make again
// from the dictionaries, such as the key indexes of dictionaries that come without one.
std::u16string UserCacheFolder();

// Where the settings file lives for a program in `programDir` (a device path ending in a
// backslash). `iniPath` is the file read and written; `defaultsPath` is empty when that file
// lies in the program's directory, and otherwise names the program directory's Tobrim.ini,
// which gives the first defaults until the user's own file exists.
struct SettingsLocation {
    std::u16string iniPath;
    std::u16string defaultsPath;
};

// Tobrim.ini stays in the program's directory while the program can write it there: the
// folder takes new files and the file, when it exists, is writable. Otherwise it is the
// user's own UserConfigFolder() file, with the program's one as its defaults (and when there
// is no user folder either, the program's directory is all there is).
SettingsLocation LocateSettings(const std::u16string& programDir);

// Creates the folder `path` (a device path) and every missing folder above it. True when the
// folder exists at the end.
bool CreateFolders(const std::u16string& path);
