/*
 * Converts in two passes, one to measure and one to fill; the returning overload uses the other.
 */
#include "config/gbk_text.h"

#include <platform/kernel.h>

#include <climits>

void Utf16FromGbk(std::string_view gbk, std::u16string& out) {
    out.clear();
    // The conversion takes its length as an int, so longer input gives empty text.
    if (gbk.empty() || gbk.size() > static_cast<size_t>(INT_MAX))
        return;
    const int bytes = static_cast<int>(gbk.size());
    const int units = MultiByteToWideChar(CP_GBK, 0, gbk.data(), bytes, nullptr, 0);
    if (units <= 0)
        return;
    out.resize(static_cast<size_t>(units));
    MultiByteToWideChar(CP_GBK, 0, gbk.data(), bytes, out.data(), units);
}

std::u16string Utf16FromGbk(std::string_view gbk) {
    std::u16string out;
    Utf16FromGbk(gbk, out);
    return out;
}
