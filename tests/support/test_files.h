// Helpers for tests that need files on disk: a temporary folder removed at the end, whole-file
// reads and writes, and builders for the bytes of dictionary files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvtest {

// A fresh folder under the system's temporary folder, removed with its content on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& host() const { return host_; }  // host path, no trailing slash
    std::u16string device() const;                     // device path, ending in a backslash
    std::string Host(const std::string& name) const { return host_ + "/" + name; }
    std::u16string Device(const std::string& name) const;

  private:
    std::string host_;
};

// Sets (or, with nullopt, removes) an environment variable for one scope. Not for tests that
// run threads reading the environment meanwhile.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

void WriteFile(const std::string& hostPath, std::string_view bytes);
std::string ReadFile(const std::string& hostPath);
void MakeDir(const std::string& hostPath);

// UTF-8 text as GBK bytes, and back.
std::string Gbk(std::u16string_view text);
std::string GbkFromUtf8(std::string_view utf8);
// UTF-8 and UTF-16, both ways.
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view wide);

// Little-endian record builders for the two index formats.
struct FlatRecord {
    int32_t titleOffset;
    uint16_t titleLength;
    int32_t contentOffset;
    uint16_t extra;
};
std::string FlatIndex(const std::vector<FlatRecord>& records);

struct TreeRecord {
    int8_t kind;  // 2 entry, 1 group
    int32_t titleOffset;
    int32_t titleLength;
    int32_t contentOffset;
    int32_t extraOrChild;
};
std::string Int32Bytes(int32_t value);
// A node: count followed by its records.
std::string TreeNode(int32_t count, const std::vector<TreeRecord>& records);

// Builds a title or content file of zero-terminated strings and hands out their offsets.
class StringFile {
  public:
    int32_t Add(std::string_view bytes) {
        int32_t offset = static_cast<int32_t>(data_.size());
        data_.append(bytes);
        data_.push_back('\0');
        return offset;
    }
    const std::string& bytes() const { return data_; }

  private:
    std::string data_;
};

// What can stand where a program expects a file it reads: a FIFO that no one writes, a folder,
// a device (a symbolic link to /dev/zero), a socket that no one listens on.
enum class SpecialFile { kFifo, kFolder, kDevice, kSocket };
constexpr SpecialFile kSpecialFiles[] = {SpecialFile::kFifo, SpecialFile::kFolder,
                                         SpecialFile::kDevice, SpecialFile::kSocket};
// "a FIFO", "a folder", "a device", "a socket", as the program names them.
const char* SpecialFileName(SpecialFile kind);
// Makes one at `hostPath`, where nothing may be yet.
void MakeSpecialFile(const std::string& hostPath, SpecialFile kind);
// Runs `action` on a thread of its own and says whether it ended within `ms` milliseconds.
// When it did not (blocked opening the FIFO at `fifoPath`, which waits for a writer), the FIFO
// is opened for writing as well, so that the action can end before this returns.
bool EndsWithin(const std::function<void()>& action, int ms, const std::string& fifoPath);

// Writes a descriptor with the given files (and SELECTED when not empty) into `folder`.
void WriteDescriptor(const std::string& hostPath, const std::string& nameGbk,
                     const std::string& indexFile, const std::string& titleFile,
                     const std::string& contentFile, const std::string& selected = "");

}  // namespace qvtest
