#include "config/ini_file.h"

#include <platform/kernel.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "config/file_write.h"
#include "config/gbk_text.h"
#include "config/user_folders.h"

namespace {

enum class LineClass { Comment, Header, Key };

LineClass Classify(const std::string& line, std::string* headerName) {
    if (!line.empty() && (line[0] == ';' || line[0] == '#'))
        return LineClass::Comment;
    if (!line.empty() && line[0] == '[') {
        size_t close = line.find(']');
        if (close != std::string::npos) {
            if (headerName)
                *headerName = line.substr(1, close - 1);
            return LineClass::Header;
        }
    }
    return LineClass::Key;
}

// Splits a key line at its first "=" into trimmed key and value.
void SplitKeyLine(const std::string& line, std::string& key, std::string& value) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
        key = CIniFile::Trim(line);
        value.clear();
    } else {
        key = CIniFile::Trim(line.substr(0, equals));
        value = CIniFile::Trim(line.substr(equals + 1));
    }
}

bool IsBlankOrComment(const std::string& line) {
    return CIniFile::Trim(line).empty() || Classify(line, nullptr) == LineClass::Comment;
}

// The text-mode reading of a file's bytes: CR LF reads as LF.
std::string ReadAllText(const std::u16string& path) {
    // Settings are read by a fixed name: a FIFO or a device there must not hold up the start.
    HANDLE file = OpenFixedNameFileW(path.c_str());
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    char buffer[8192];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr) || got == 0)
            break;
        bytes.append(buffer, got);
    }
    CloseHandle(file);
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return text;
}

}  // namespace

std::string CIniFile::ToLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string CIniFile::TrimLeft(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string CIniFile::TrimRight(const std::string& text) {
    size_t end = text.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string CIniFile::Trim(const std::string& text) {
    return TrimLeft(TrimRight(text));
}

void CIniFile::SetFileName(const std::u16string& path) {
    widePath_ = path;
    BOOL usedDefault = FALSE;
    int bytes = WideCharToMultiByte(CP_GBK, 0, path.data(), static_cast<int>(path.size()), nullptr,
                                    0, nullptr, &usedDefault);
    FilePath.assign(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(CP_GBK, 0, path.data(), static_cast<int>(path.size()), FilePath.data(),
                            bytes, nullptr, &usedDefault);
    }
    filePathExact_ = !usedDefault;
}

std::u16string CIniFile::PathToOpen() const {
    if (!filePathExact_)
        return widePath_;
    if (FilePath.empty())
        return {};
    return Utf16FromGbk(FilePath);
}

void CIniFile::SetDefaultsFile(const std::u16string& defaultsPath) {
    defaultsPath_ = defaultsPath;
}

void CIniFile::Load() {
    Lines.clear();
    Loaded = true;
    if (FilePath.empty())
        return;
    std::u16string path = PathToOpen();
    // Only a file that is not there at all gives way to the defaults: an unreadable one reads
    // as empty, as it always does.
    if (!defaultsPath_.empty() && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
        (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)) {
        path = defaultsPath_;
    }
    std::string text = ReadAllText(path);
    // Each line is one piece up to its line break. A line longer than the stored form's
    // limit is kept whole rather than split, so a rewrite never breaks it in two.
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t end = newline == std::string::npos ? text.size() : newline + 1;
        std::string piece = text.substr(start, end - start);
        while (!piece.empty() &&
               (piece.back() == '\r' || piece.back() == '\n' || piece.back() == ' ')) {
            piece.pop_back();
        }
        Lines.push_back(TrimLeft(piece));
        start = end;
    }
}

namespace {

// Overwrites an open file from its start and cuts it after the new content. Not atomic: the
// way out when no new file can be made beside the old one.
void WriteInPlace(HANDLE file, const std::string& content) {
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0)
        return;
    if (!WriteAllBytes(file, content))
        return;
    SetEndOfFile(file);
    FlushFileBuffers(file);
}

}  // namespace

// The new content goes to a file beside the old one, reaches the medium, and then takes the
// old one's name in one rename: a crash, a full medium or a kill leaves the old file or the
// new one, whole, and never a temporary file in its place.
void CIniFile::Save() {
    if (FilePath.empty())
        return;
    if (!Loaded)
        Load();
    std::string content;
    for (const std::string& line : Lines) {
        content += line;
        content += "\r\n";
    }
    std::u16string target = PathToOpen();
    if (!defaultsPath_.empty()) {
        size_t slash = target.find_last_of(u'\\');
        if (slash != std::u16string::npos)
            CreateFolders(target.substr(0, slash));
    }

    // An existing file must be writable, else it is left alone: a rename would replace it
    // anyway. Opening it for writing changes nothing in it.
    HANDLE old = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD permissions = 0;
    bool keepPermissions = false;
    if (old == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            return;  // a folder, no access, no folder
    } else {
        // Through a symbolic link the link's target is replaced, so that the link stays.
        DWORD size = GetFinalPathNameByHandleW(old, nullptr, 0, 0);
        if (size > 0) {
            std::u16string real(size, u'\0');
            DWORD length = GetFinalPathNameByHandleW(old, real.data(), size, 0);
            if (length > 0 && length < size)
                target = real.substr(0, length);
        }
        keepPermissions = GetFilePermissionBits(old, &permissions) != FALSE;
    }

    std::u16string tempPath;
    HANDLE temp = CreateFileBeside(target, tempPath);
    if (temp == INVALID_HANDLE_VALUE) {
        // The folder takes no new file (it is not writable, say): the old file is written in
        // place, when there is one.
        if (old != INVALID_HANDLE_VALUE) {
            WriteInPlace(old, content);
            CloseHandle(old);
        }
        return;
    }
    // The permission bits first, so that a private file is never readable while written.
    bool written = (!keepPermissions || SetFilePermissionBits(temp, permissions)) &&
                   WriteAllBytes(temp, content) && FlushFileBuffers(temp);
    CloseHandle(temp);
    bool renamed = written && MoveFileExW(tempPath.c_str(), target.c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!renamed)
        DeleteFileW(tempPath.c_str());
    if (old != INVALID_HANDLE_VALUE) {
        // A file the system will not rename over (one mounted on its own) is still written
        // in place; a failed write leaves the old file as it was.
        if (written && !renamed)
            WriteInPlace(old, content);
        CloseHandle(old);
    }
}

size_t CIniFile::FindKeyLine(const std::string& section, const std::string& key) {
    if (!Loaded)
        Load();
    const std::string wantedKey = ToLower(key);
    const std::string wantedSection = ToLower(section);
    const bool unnamed = section.empty();
    bool headerPassed = false;
    bool inWanted = false;
    std::string header, lineKey, lineValue;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const std::string& line = Lines[i];
        switch (Classify(line, &header)) {
            case LineClass::Comment:
                continue;
            case LineClass::Header:
                headerPassed = true;
                inWanted = ToLower(header) == wantedSection;
                continue;
            case LineClass::Key:
                if (unnamed) {
                    if (headerPassed)
                        return std::string::npos;
                    inWanted = true;
                }
                if (!inWanted)
                    continue;
                SplitKeyLine(line, lineKey, lineValue);
                if (ToLower(lineKey) == wantedKey)
                    return i;
                continue;
        }
    }
    return std::string::npos;
}

bool CIniFile::HasSection(const std::string& section) {
    if (!Loaded)
        Load();
    const std::string wanted = ToLower(section);
    std::string header;
    for (const std::string& line : Lines) {
        if (Classify(line, &header) == LineClass::Header && ToLower(header) == wanted)
            return true;
    }
    return false;
}

std::string CIniFile::GetValue(std::string section, std::string key) {
    size_t line = FindKeyLine(section, key);
    if (line == std::string::npos)
        return {};
    std::string lineKey, lineValue;
    SplitKeyLine(Lines[line], lineKey, lineValue);
    return lineValue;
}

void CIniFile::SetValue(std::string section, std::string key, std::string value) {
    // The line that reading finds is the line that is replaced, wherever its section occurs.
    // (Looking only in the first occurrence would add the key again at every save when the
    // file also holds the section under a header in other letter case.)
    size_t existing = FindKeyLine(section, key);
    if (existing != std::string::npos) {
        Lines[existing] = key + " = " + value;
        return;
    }
    // A new key: find where its section ends.
    const std::string wantedSection = ToLower(section);
    const bool unnamed = section.empty();
    std::string remembered;  // the last header passed, as written
    bool headerPassed = false;
    size_t insertAt = Lines.size();
    std::string header;
    for (size_t i = 0; i < Lines.size(); ++i) {
        LineClass kind = Classify(Lines[i], &header);
        if (kind == LineClass::Comment)
            continue;
        if (kind == LineClass::Header) {
            headerPassed = true;
            if (header == remembered)
                continue;  // the same section goes on
            if (ToLower(remembered) == wantedSection) {
                insertAt = i;  // the wanted section ended here
                break;
            }
            remembered = header;
            continue;
        }
        if (unnamed && headerPassed) {
            insertAt = i;
            break;
        }
    }

    std::string newLine = key + " = " + value;
    if (remembered != section) {
        Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(insertAt), "[" + section + "]");
        Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(insertAt) + 1, newLine);
        return;
    }
    while (insertAt > 0 && IsBlankOrComment(Lines[insertAt - 1]))
        --insertAt;
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(insertAt), newLine);
}

std::unordered_map<std::string, std::string> CIniFile::SectionValues(const std::string& section) {
    if (!Loaded)
        Load();
    std::unordered_map<std::string, std::string> values;
    const std::string wantedSection = ToLower(section);
    const bool unnamed = section.empty();
    bool inWanted = unnamed;
    std::string header, lineKey, lineValue;
    for (const std::string& line : Lines) {
        switch (Classify(line, &header)) {
            case LineClass::Comment:
                continue;
            case LineClass::Header:
                if (unnamed)
                    return values;
                inWanted = ToLower(header) == wantedSection;
                continue;
            case LineClass::Key:
                if (!inWanted)
                    continue;
                SplitKeyLine(line, lineKey, lineValue);
                values.emplace(ToLower(lineKey), lineValue);  // the first line of a key wins
                continue;
        }
    }
    return values;
}

void CIniFile::SetValues(const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& values) {
    if (!Loaded)
        Load();
    // Where each key of the section stands now (its first line).
    std::unordered_map<std::string, size_t> where;
    const std::string wantedSection = ToLower(section);
    const bool unnamed = section.empty();
    bool inWanted = unnamed;
    std::string header, lineKey, lineValue;
    for (size_t i = 0; i < Lines.size(); ++i) {
        LineClass kind = Classify(Lines[i], &header);
        if (kind == LineClass::Comment)
            continue;
        if (kind == LineClass::Header) {
            if (unnamed)
                break;
            inWanted = ToLower(header) == wantedSection;
            continue;
        }
        if (!inWanted)
            continue;
        SplitKeyLine(Lines[i], lineKey, lineValue);
        where.emplace(ToLower(lineKey), i);
    }
    // Keys that stand are replaced in place; the new ones go where SetValue puts the first of
    // them, the others right after it, in their order, as one SetValue after another would.
    constexpr size_t kFirst = std::string::npos;
    std::vector<std::string> added;  // the lines of the new keys after the first
    std::unordered_map<std::string, size_t> addedAt;
    bool anyNew = false;
    std::string firstKey, firstValue;
    for (const auto& [key, value] : values) {
        const std::string lower = ToLower(key);
        if (auto found = where.find(lower); found != where.end()) {
            Lines[found->second] = key + " = " + value;
        } else if (auto again = addedAt.find(lower); again != addedAt.end()) {
            if (again->second == kFirst)
                firstValue = value;
            else
                added[again->second] = key + " = " + value;
        } else if (!anyNew) {
            anyNew = true;
            firstKey = key;
            firstValue = value;
            addedAt.emplace(lower, kFirst);
        } else {
            addedAt.emplace(lower, added.size());
            added.push_back(key + " = " + value);
        }
    }
    if (!anyNew)
        return;
    SetValue(section, firstKey, firstValue);
    if (added.empty())
        return;
    size_t first = FindKeyLine(section, firstKey);
    if (first == std::string::npos)
        return;
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(first) + 1, added.begin(),
                 added.end());
}

std::u16string CIniFile::GetString(std::string section, std::string key,
                                   const std::u16string& def) {
    std::string value = GetValue(std::move(section), std::move(key));
    if (value.empty())
        return def;
    WCHAR buffer[kMaxStringUnits + 1];
    size_t units = mbstowcs(buffer, value.c_str(), kMaxStringUnits);
    return std::u16string(buffer, units);
}

int CIniFile::GetInt(std::string section, std::string key, int def) {
    std::string value = GetValue(std::move(section), std::move(key));
    if (value.empty())
        return def;
    // atoi: leading white space, an optional sign, then decimal digits. Out-of-range numbers
    // are held at the ends of the int range.
    size_t i = value.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return 0;
    bool negative = false;
    if (value[i] == '+' || value[i] == '-')
        negative = value[i++] == '-';
    long long number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10 + (value[i] - '0');
        if (number > static_cast<long long>(INT_MAX) + 1)
            number = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        number = -number;
    if (number > INT_MAX)
        number = INT_MAX;
    return static_cast<int>(number);
}

bool CIniFile::GetBool(std::string section, std::string key, bool def) {
    std::string value = GetValue(std::move(section), std::move(key));
    if (value.empty())
        return def;
    return value == "1" || ToLower(value) == "true";
}

void CIniFile::SetString(std::string section, std::string key, const std::u16string& value) {
    char buffer[kMaxValueBytes + 1];
    size_t bytes = wcstombs(buffer, value.c_str(), kMaxValueBytes);
    SetValue(std::move(section), std::move(key), std::string(buffer, bytes));
}

void CIniFile::SetInt(std::string section, std::string key, int value) {
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%d", value);
    SetValue(std::move(section), std::move(key), buffer);
}

void CIniFile::SetBool(std::string section, std::string key, bool value) {
    SetValue(std::move(section), std::move(key), value ? "1" : "0");
}
