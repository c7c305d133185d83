// Fuzz target: the INI store on an untrusted settings file. Loads it, runs a sequence of
// getters and setters taken from the input, saves, and reads the file back.
//
// Input: [flags:1][file length:2][file bytes][operations...]. Flags: bit 0 no file at all.
// Each operation is a code byte followed by its length-prefixed strings.
#include <dirent.h>

#include <string>
#include <vector>

#include "config/ini_file.h"
#include "fuzz_support.h"

namespace {

std::string ReadHostFile(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    fclose(file);
    return bytes;
}

size_t CountScratchEntries() {
    size_t count = 0;
    if (DIR* dir = opendir(qvfuzz::ScratchDir().c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                ++count;
        }
        closedir(dir);
    }
    return count;
}

std::string Str(qvfuzz::ByteReader& in, size_t limit) {
    return std::string(in.Bytes(in.Byte() % (limit + 1)));
}

// A name made only of letters, digits and "_" (never empty), as the program's callers pass.
std::string PlainName(std::string raw) {
    static const char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    std::string name;
    for (unsigned char c : raw)
        name += kAlphabet[c % (sizeof kAlphabet - 1)];
    return name.empty() ? std::string("k") : name;
}

// What Load makes of a line that Save wrote: trailing CR, LF and spaces go, then leading spaces
// and tabs.
std::string AsReadBack(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    return CIniFile::TrimLeft(line);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = qvfuzz::ScratchDir() + "/Tobrim.ini";
    qvfuzz::ByteReader in(data, size);
    const uint8_t flags = in.Byte();
    const std::string_view fileBytes = in.Bytes(in.U16());
    if (flags & 1)
        qvfuzz::RemovePath(path);
    else
        qvfuzz::PutFile(path, fileBytes);

    CIniFile ini;
    ini.SetFileName(qvfuzz::Device(path));
    int operations = 0;
    while (!in.Empty() && operations++ < 24) {
        const uint8_t code = in.Byte() % 9;
        std::string section = Str(in, 24);
        std::string key = Str(in, 24);
        switch (code) {
            case 0: {
                std::string value = ini.GetValue(section, key);
                FUZZ_CHECK(value == CIniFile::Trim(value));
                break;
            }
            case 1:
                FUZZ_CHECK(ini.GetString(section, key, u"-").size() <= CIniFile::kMaxStringUnits);
                break;
            case 2:
                (void)ini.GetInt(section, key, 7);
                break;
            case 3: {
                std::string value = ini.GetValue(section, key);
                bool expected =
                    value.empty() ? true : (value == "1" || CIniFile::ToLower(value) == "true");
                FUZZ_CHECK(ini.GetBool(section, key, true) == expected);
                break;
            }
            case 4:
                ini.SetValue(section, key, Str(in, 255));
                break;
            case 5: {
                std::string_view raw = in.Bytes(in.Byte() * 2u);
                std::u16string wide;
                for (size_t i = 0; i + 1 < raw.size(); i += 2) {
                    char16_t unit = static_cast<char16_t>(static_cast<uint8_t>(raw[i]) |
                                                          static_cast<uint8_t>(raw[i + 1]) << 8);
                    if (unit)
                        wide += unit;
                }
                ini.SetString(section, key, wide);
                FUZZ_CHECK(ini.GetValue(section, key).size() <= CIniFile::kMaxValueBytes);
                break;
            }
            case 6: {
                int value = static_cast<int>(in.U32());
                ini.SetInt(section, key, value);
                section = PlainName(section);
                key = PlainName(key);
                ini.SetInt(section, key, value);
                FUZZ_CHECK(ini.GetInt(section, key, 0) == value);
                break;
            }
            case 7:
                ini.SetBool(section, key, in.Byte() & 1);
                break;
            case 8: {
                // A plain section and key with a value of one line: reads back as written.
                section = PlainName(section);
                key = PlainName(key);
                std::string value;
                for (char c : Str(in, 255)) {
                    if (c != '\r' && c != '\n' && c != '\0')
                        value += c;
                }
                ini.SetValue(section, key, value);
                FUZZ_CHECK(ini.GetValue(section, key) == CIniFile::Trim(value));
                break;
            }
        }
    }

    ini.Save();
    const std::vector<std::string> before = ini.Lines;  // Save loads a document never read
    FUZZ_CHECK(ini.Loaded);
    FUZZ_CHECK(ReadHostFile(path) == Joined(before));
    FUZZ_CHECK(CountScratchEntries() == 1);  // no temporary file left behind

    CIniFile reread;
    reread.SetFileName(qvfuzz::Device(path));
    reread.Load();
    bool multiLine = false;
    for (const std::string& line : before)
        multiLine |= line.find('\n') != std::string::npos;
    if (!multiLine) {
        FUZZ_CHECK(reread.Lines.size() == before.size());
        for (size_t i = 0; i < before.size(); ++i)
            FUZZ_CHECK(reread.Lines[i] == AsReadBack(before[i]));
    }
    return 0;
}
