#include "config/user_folders.h"

#include <platform/kernel.h>

#include <cstdlib>
#include <string_view>

namespace {

const char16_t kIniName[] = u"Tobrim.ini";

// A host path (UTF-8) as a device path ending in a backslash.
std::u16string DeviceFolder(std::string_view host) {
    int units =
        MultiByteToWideChar(CP_UTF8, 0, host.data(), static_cast<int>(host.size()), nullptr, 0);
    std::u16string folder(static_cast<size_t>(units > 0 ? units : 0), u'\0');
    if (units > 0) {
        MultiByteToWideChar(CP_UTF8, 0, host.data(), static_cast<int>(host.size()), folder.data(),
                            units);
    }
    for (char16_t& unit : folder) {
        if (unit == u'/')
            unit = u'\\';
    }
    if (folder.empty() || folder.back() != u'\\')
        folder += u'\\';
    return folder;
}

// The base folder a variable names, or HOME followed by `belowHome`; the desktop's rules
// ignore a relative path in either.
std::u16string BaseFolder(const char* variable, const char* belowHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return DeviceFolder(value);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return DeviceFolder(std::string(home) + "/" + belowHome);
    return {};
}

bool Writable(const std::u16string& path, bool mustExist) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return !mustExist;
    return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

}  // namespace

std::u16string UserConfigFolder() {
    std::u16string base = BaseFolder("XDG_CONFIG_HOME", ".config");
    return base.empty() ? base : base + u"quelvar\\";
}

std::u16string UserDictionaryFolder() {
    std::u16string base = BaseFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : base + u"quelvar\\dicts\\";
}

std::u16string UserCacheFolder() {
    std::u16string base = BaseFolder("XDG_CACHE_HOME", ".cache");
    return base.empty() ? base : base + u"quelvar\\";
}

SettingsLocation LocateSettings(const std::u16string& programDir) {
    const std::u16string beside = programDir + kIniName;
    // A folder that takes no new file cannot take the rewritten file either (it is written
    // beside the old one and renamed over it), and a read-only file would never change.
    if (Writable(programDir, true) && Writable(beside, false))
        return {beside, {}};
    std::u16string user = UserConfigFolder();
    if (user.empty())
        return {beside, {}};
    return {user + kIniName, beside};
}

bool CreateFolders(const std::u16string& path) {
    std::u16string folder = path;
    while (!folder.empty() && folder.back() == u'\\')
        folder.pop_back();
    if (folder.empty())
        return false;
    DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t slash = folder.find_last_of(u'\\');
    if (slash != std::u16string::npos && slash > 0 && !CreateFolders(folder.substr(0, slash)))
        return false;
    return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}
