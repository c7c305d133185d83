#include "searchbar/search_history.h"

#include <platform.h>

#include <string>
#include <utility>
#include <vector>

#include "config/app_config.h"
#include "config/ini_file.h"

namespace {

const char kSection[] = "history";
const char16_t kNoItem[] = u"NONE";

std::string Key(int position) {
    return std::to_string(position);
}

// The text of a list item, read with a buffer of the size the box reports.
std::u16string ItemText(HWND box, int position) {
    LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(position), 0);
    if (length <= 0)
        return {};
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    LRESULT got = SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(position),
                               reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

// A value as GetString and SetString convert it, with their limits.
std::u16string DecodeValue(const std::string& value) {
    WCHAR buffer[CIniFile::kMaxStringUnits + 1];
    size_t units = mbstowcs(buffer, value.c_str(), CIniFile::kMaxStringUnits);
    return std::u16string(buffer, units == static_cast<size_t>(-1) ? 0 : units);
}

std::string EncodeValue(const std::u16string& text) {
    char buffer[CIniFile::kMaxValueBytes + 1];
    size_t bytes = wcstombs(buffer, text.c_str(), CIniFile::kMaxValueBytes);
    return std::string(buffer, bytes == static_cast<size_t>(-1) ? 0 : bytes);
}

int ItemCount(HWND box) {
    LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
    return count > 0 ? static_cast<int>(count) : 0;
}

}  // namespace

// The section is read and written in one pass each, so that a long history starts and closes
// in time that grows with its length alone.
void LoadHistory(const CAppConfig& config, HWND searchBox) {
    CIniFile ini;
    config.OpenIni(ini);
    if (config.HistoryNum <= 0)
        return;
    const auto values = ini.SectionValues(kSection);
    for (int i = 0; i < config.HistoryNum; ++i) {
        auto found = values.find(Key(i));
        // A missing key, an empty value and "NONE" each end the history there.
        if (found == values.end() || found->second.empty())
            break;
        std::u16string text = DecodeValue(found->second);
        if (text == kNoItem)
            break;
        SendMessageW(searchBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void AddToHistory(HWND box, const WCHAR* text, int historyNum) {
    const std::u16string item = text;
    for (int i = 0, n = ItemCount(box); i < n; ++i) {
        if (ItemText(box, i) == item) {
            SendMessageW(box, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
            break;
        }
    }
    int count = ItemCount(box);
    if (count >= historyNum && count > 0)
        SendMessageW(box, CB_DELETESTRING, static_cast<WPARAM>(count - 1), 0);
    SendMessageW(box, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void SaveHistory(const CAppConfig& config, HWND searchBox) {
    CIniFile ini;
    config.OpenIni(ini);
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 0, n = ItemCount(searchBox); i < n; ++i)
        values.emplace_back(Key(i), EncodeValue(ItemText(searchBox, i)));
    ini.SetValues(kSection, values);
    ini.Save();
}
