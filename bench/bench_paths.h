// The benchmarks' paths: a folder named by an environment variable, and a path of this
// machine as the program's file functions take it (absolute, UTF-16, backslashes).
#pragma once

#include <platform.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

// The value of `variable` when it is set and not empty, else `fallback`.
inline std::string FromEnvironment(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? value : fallback;
}

// `host` (UTF-8, relative to the working folder or absolute) as a device path.
inline std::u16string DevicePath(const std::string& host) {
    const std::string absolute = std::filesystem::absolute(host).string();
    const int units = MultiByteToWideChar(CP_UTF8, 0, absolute.data(),
                                          static_cast<int>(absolute.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, absolute.data(), static_cast<int>(absolute.size()), out.data(),
                        units);
    std::replace(out.begin(), out.end(), u'/', u'\\');
    return out;
}
