// Reading titles and texts.
#include <cstring>

#include "dict/dict.h"

// The result points into the title view and is not copied, so it lasts only as long as that view.
std::string_view CDict::GetTitle(int32_t titleOffset) const {
    if (!titleView || titleOffset < 0 || static_cast<size_t>(titleOffset) >= titleSize)
        return {};
    const char* start = titleView + titleOffset;
    size_t available = titleSize - static_cast<size_t>(titleOffset);
    const void* zero = memchr(start, 0, available);
    // A last title without a closing zero ends with the file: at offset 7 of 10 bytes it has
    // length 3.
    size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - start) : available;
    return std::string_view(start, length);
}

void CDict::ReadContent(int32_t contentOffset, std::string& text) {
    text.clear();
    if (contentOffset < 0)
        return;
    // Held across the seek and all reads, because they share the file position of one handle.
    std::lock_guard<std::mutex> lock(contentLock_);
    if (!opened || contentFile == INVALID_HANDLE_VALUE)
        return;
    DWORD position = SetFilePointer(contentFile, contentOffset, nullptr, FILE_BEGIN);
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
        return;
    char chunk[kContentChunk];
    for (;;) {
        DWORD got = 0;
        // A failed read ends the text like the end of the file does; what was gathered so far is
        // kept.
        if (!ReadFile(contentFile, chunk, kContentChunk, &got, nullptr) || got == 0)
            return;
        const void* zero = memchr(chunk, 0, got);
        if (zero) {
            text.append(chunk, static_cast<const char*>(zero) - chunk);
            return;
        }
        text.append(chunk, got);
    }
}

std::string_view CDict::GetContentInPlace(int32_t contentOffset, bool& available) const {
    // Tells only whether the content is mapped. A bad offset in a mapped file gives an empty text
    // with `available` true.
    available = contentView != nullptr;
    if (!contentView || contentOffset < 0 || static_cast<size_t>(contentOffset) >= contentSize)
        return {};
    const char* start = contentView + contentOffset;
    size_t rest = contentSize - static_cast<size_t>(contentOffset);
    const void* zero = memchr(start, 0, rest);
    return std::string_view(start, zero ? static_cast<const char*>(zero) - start : rest);
}
