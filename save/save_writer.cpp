#include "save/save_writer.h"

#include <platform.h>

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kOpenBracket = "\xA1\xBE";    // 【 in GBK
constexpr std::string_view kCloseLine = "\xA1\xBF\r\n";  // 】 in GBK, then CR LF
constexpr std::string_view kSeparator = "-------------------------------------\r\n";
constexpr std::string_view kLineBreak = "\r\n";

// Opens `fileName` for the block: a new file in either mode; an existing one emptied, or,
// when appending, opened as it is with the position at its end. INVALID_HANDLE_VALUE when
// the file cannot be made, opened, or (when appending) its end cannot be found; in the last
// case writing at its start would destroy what it holds.
HANDLE OpenForSaving(const std::u16string& fileName, bool append) {
    HANDLE file = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return file;
    DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
        return INVALID_HANDLE_VALUE;
    file = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr,
                       append ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return INVALID_HANDLE_VALUE;
    // The high half is asked for too, so that a file past 4 GB is not taken for a failure.
    LONG high = 0;
    DWORD low = SetFilePointer(file, 0, &high, FILE_END);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// Writes all of `bytes` at the file's position. False at the first call that fails or writes
// nothing, which a full medium does: waiting for progress there would never end.
bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(std::min<size_t>(written, bytes.size()));
    }
    return true;
}

bool WriteBlock(HANDLE file, const ShownEntry& entry) {
    std::string titleLine =
        std::string(kOpenBracket) + entry.shownTitleGbk + std::string(kCloseLine);
    std::string nameLine =
        std::string(kOpenBracket) + entry.shownDictName + std::string(kCloseLine);
    const std::string_view parts[] = {titleLine,  kSeparator, entry.shownContent,
                                      kLineBreak, kSeparator, nameLine};
    for (std::string_view part : parts) {
        if (!WriteAll(file, part))
            return false;
    }
    return true;
}

void ReportFailure() {
    MessageBoxW(nullptr, u"保存文件失败", u"注意", MB_OK);
}

}  // namespace

void SaveShownEntry(const ShownEntry& entry, const std::u16string& fileName, bool append) {
    if (entry.shownTitle.empty())
        return;  // nothing has been shown since start-up
    HANDLE file = OpenForSaving(fileName, append);
    if (file == INVALID_HANDLE_VALUE) {
        ReportFailure();
        return;
    }
    bool written = WriteBlock(file, entry);
    CloseHandle(file);
    if (!written)
        ReportFailure();
}
