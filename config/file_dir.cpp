/*
 * Finds a path's folder by cutting just after the last backslash.
 */
#include "config/file_dir.h"

std::u16string GetFileDir(const std::u16string& path) {
    size_t slash = path.find_last_of(u'\\');
    if (slash == std::u16string::npos)
        return path;
    return path.substr(0, slash + 1);
}
