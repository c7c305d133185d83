/*
 * Builds the files, folders and environment that tests run against, and the byte strings that go
 * into them. Text is converted between UTF-8, UTF-16 and GBK by measuring with one call and
 * filling with a second; integers are packed low byte first, and the index builders join such
 * fields without padding. Temporary folders and changed variables are undone by destructors, so
 * they last as long as the object that made them. Failures to make a temporary folder, write a
 * file or create a special file are thrown.
 */
#include "test_files.h"

#include <fcntl.h>
#include <platform.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>

namespace qvtest {

namespace {
std::u16string ToDevice(const std::string& host) {
    std::u16string out;
    // The null output buffer makes this call only measure. Since the length is passed explicitly,
    // the count includes no terminator and fits the string exactly.
    int units =
        MultiByteToWideChar(CP_UTF8, 0, host.data(), static_cast<int>(host.size()), nullptr, 0);
    out.resize(static_cast<size_t>(units));
    MultiByteToWideChar(CP_UTF8, 0, host.data(), static_cast<int>(host.size()), out.data(), units);
    for (char16_t& unit : out) {
        if (unit == u'/')
            unit = u'\\';
    }
    return out;
}
}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quelvar-test-XXXXXX").string();
    // mkdtemp overwrites the trailing X characters in place, so it needs a writable, terminated
    // copy of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    host_ = buffer.data();
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(host_, ignored);
}

std::u16string TempDir::device() const {
    // The closing backslash lets a caller append a file name directly: a host folder /tmp/a gives
    // \tmp\a\.
    return ToDevice(host_) + u"\\";
}

std::u16string TempDir::Device(const std::string& name) const {
    return ToDevice(Host(name));
}

void WriteFile(const std::string& hostPath, std::string_view bytes) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + hostPath);
}

// A file that can't be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void MakeDir(const std::string& hostPath) {
    std::filesystem::create_directories(hostPath);
}

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value)
    : name_(name) {
    // The old value is copied before the change, because setenv or unsetenv may invalidate the
    // pointer from getenv. An unset variable leaves old_ empty, which differs from one set to an
    // empty string.
    if (const char* old = std::getenv(name))
        old_ = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// Nested changes of the same variable unwind correctly only if the objects are destroyed in
// reverse order of creation, as locals are.
ScopedVariable::~ScopedVariable() {
    if (old_)
        setenv(name_, old_->c_str(), 1);
    else
        unsetenv(name_);
}

std::string Gbk(std::u16string_view text) {
    if (text.empty())
        return {};
    int bytes = WideCharToMultiByte(CP_GBK, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_GBK, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                        nullptr, nullptr);
    return out;
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
    std::u16string wide;
    int units =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    wide.resize(static_cast<size_t>(units));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
    return wide;
}

std::string Utf8FromUtf16(std::u16string_view wide) {
    int units = static_cast<int>(wide.size());
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::string GbkFromUtf8(std::string_view utf8) {
    return Gbk(Utf16FromUtf8(utf8));
}

std::string Int32Bytes(int32_t value) {
    // Shifting the unsigned form gives the two's complement bytes of negatives too: -2 becomes FE
    // FF FF FF, and 0x01020304 becomes 04 03 02 01.
    uint32_t v = static_cast<uint32_t>(value);
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

namespace {
std::string Uint16Bytes(uint16_t value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}
}  // namespace

// Each record takes 4 + 2 + 4 + 2 = 12 bytes, with no count in front, so record n starts at byte
// 12 * n.
std::string FlatIndex(const std::vector<FlatRecord>& records) {
    std::string out;
    for (const FlatRecord& r : records) {
        out += Int32Bytes(r.titleOffset);
        out += Uint16Bytes(r.titleLength);
        out += Int32Bytes(r.contentOffset);
        out += Uint16Bytes(r.extra);
    }
    return out;
}

std::string TreeNode(int32_t count, const std::vector<TreeRecord>& records) {
    // The count is written as given, not taken from the records, so a test can make the two
    // disagree. Each record adds 1 + 4 * 4 = 17 bytes; two records make a node of 38.
    std::string out = Int32Bytes(count);
    for (const TreeRecord& r : records) {
        out += static_cast<char>(r.kind);
        out += Int32Bytes(r.titleOffset);
        out += Int32Bytes(r.titleLength);
        out += Int32Bytes(r.contentOffset);
        out += Int32Bytes(r.extraOrChild);
    }
    return out;
}

void WriteDescriptor(const std::string& hostPath, const std::string& nameGbk,
                     const std::string& indexFile, const std::string& titleFile,
                     const std::string& contentFile, const std::string& selected) {
    std::string text = "[Tobrim]\r\nNAME = " + nameGbk + "\r\nINDEXFILE = " + indexFile +
                       "\r\nTITLEFILE = " + titleFile + "\r\nNRFILE = " + contentFile + "\r\n";
    // An empty selection leaves the whole line out rather than writing a key without a value.
    if (!selected.empty())
        text += "SELECTED = " + selected + "\r\n";
    WriteFile(hostPath, text);
}

const char* SpecialFileName(SpecialFile kind) {
    switch (kind) {
        case SpecialFile::kFifo:
            return "a FIFO";
        case SpecialFile::kFolder:
            return "a folder";
        case SpecialFile::kDevice:
            return "a device";
        case SpecialFile::kSocket:
            return "a socket";
    }
    return "";
}

// The path must not exist yet: mkfifo, mkdir, symlink and bind all fail on an existing name, which
// ends in the throw below.
void MakeSpecialFile(const std::string& hostPath, SpecialFile kind) {
    bool made = false;
    switch (kind) {
        case SpecialFile::kFifo:
            made = mkfifo(hostPath.c_str(), 0600) == 0;
            break;
        case SpecialFile::kFolder:
            made = mkdir(hostPath.c_str(), 0700) == 0;
            break;
        case SpecialFile::kDevice:
            // A link stands in for the device, since making a real device node normally needs
            // privileges; opening the path follows the link.
            made = symlink("/dev/zero", hostPath.c_str()) == 0;
            break;
        case SpecialFile::kSocket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            // The strict comparison leaves room for the terminator, which the copy below includes.
            made = fd >= 0 && hostPath.size() < sizeof address.sun_path;
            if (made) {
                memcpy(address.sun_path, hostPath.c_str(), hostPath.size() + 1);
                made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            }
            if (fd >= 0)
                close(fd);
            break;
        }
    }
    if (!made)
        throw std::runtime_error("cannot make " + std::string(SpecialFileName(kind)) + " at " +
                                 hostPath);
}

bool EndsWithin(const std::function<void()>& action, int ms, const std::string& fifoPath) {
    // The async policy forces a separate thread; a deferred action would not start during the
    // timed wait.
    std::future<void> done = std::async(std::launch::async, action);
    if (done.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready) {
        // Rethrows here whatever the action threw, so a failure in time isn't taken for success.
        done.get();
        return true;
    }
    // A reader blocked opening a FIFO goes on once a writer has come, even one that has gone
    // again (and then reads the end of the file); O_RDWR never blocks.
    int writer = open(fifoPath.c_str(), O_RDWR | O_NONBLOCK);
    if (writer >= 0)
        close(writer);
    // This wait has no limit, so the action must be able to finish once the FIFO is released.
    // Unlike get, it drops an exception from a late action, and the result is simply false.
    done.wait();
    return false;
}

}  // namespace qvtest
