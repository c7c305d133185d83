// An .ini document held in memory as the list of its lines, with typed get and set by section
// and key. Every line the caller does not set survives a rewrite, in its order, so a file
// edited by hand keeps its comments and unknown keys.
//
// One object serves one task: set its file, read or set a handful of values, Save if
// something was set, delete it. The file is read at the first access. A missing or unreadable
// file reads as an empty document; nothing reports an error. Not thread-safe.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CIniFile {
  public:
    bool Loaded = false;
    std::vector<std::string> Lines;  // without line terminators
    std::string FilePath;            // GBK

    CIniFile() = default;
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Stores the path in GBK. A path with characters that have no GBK form is opened through
    // the UTF-16 path given here, so a folder named in any script keeps its settings.
    void SetFileName(const std::u16string& path);

    // Makes the file the user's own copy of `defaultsPath`: while the file does not exist,
    // the document is read from `defaultsPath` instead, so the first Save writes those lines
    // (with the changes) to the file; and Save creates the file's missing folders.
    void SetDefaultsFile(const std::u16string& defaultsPath);

    void Load();
    void Save();

    // Whether the document has a header of `section` (in any letter case), with or without
    // keys below it.
    bool HasSection(const std::string& section);

    std::string GetValue(std::string section, std::string key);
    void SetValue(std::string section, std::string key, std::string value);

    // Every key of a section with its value, keys in lower case, read in one pass: the value
    // GetValue would give for each (the first line of the key, in any occurrence of the
    // section). For sections of thousands of keys, which one GetValue each would read in time
    // growing with the square of their number.
    std::unordered_map<std::string, std::string> SectionValues(const std::string& section);
    // Sets many keys of one section in one pass, as SetValue on each in turn would.
    void SetValues(const std::string& section,
                   const std::vector<std::pair<std::string, std::string>>& values);

    std::u16string GetString(std::string section, std::string key, const std::u16string& def);
    int GetInt(std::string section, std::string key, int def);
    bool GetBool(std::string section, std::string key, bool def);
    void SetString(std::string section, std::string key, const std::u16string& value);
    void SetInt(std::string section, std::string key, int value);
    void SetBool(std::string section, std::string key, bool value);

    // Limits of the stored form.
    static constexpr size_t kMaxStringUnits = 511;  // GetString
    static constexpr size_t kMaxValueBytes = 511;   // SetString
    static constexpr size_t kLinePiece = 1023;      // a line with its line break

    static std::string ToLower(std::string text);
    static std::string TrimLeft(const std::string& text);
    static std::string TrimRight(const std::string& text);
    static std::string Trim(const std::string& text);

  private:
    // The index of the line that holds the key (the first match from the top, in any
    // occurrence of the section), or npos.
    size_t FindKeyLine(const std::string& section, const std::string& key);

    // The UTF-16 path to open: FilePath decoded from GBK, or the given path when FilePath
    // could not hold it.
    std::u16string PathToOpen() const;

    std::u16string widePath_;
    bool filePathExact_ = true;
    std::u16string defaultsPath_;
};
