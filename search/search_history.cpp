/*
 * Keeps the search box's own list as the history, newest first, and copies it to and from the ini
 * file under the keys 0, 1, 2 and so on. A new search changes only the box. It reaches the file
 * when SaveHistory writes the items in list order, the order in which LoadHistory appends them.
 */
#include "search/search_history.h"

#include <string>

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
    // The extra unit takes the terminating zero that CB_GETLBTEXT writes; the resize below drops
    // it.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    LRESULT got = SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(position),
                               reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

int ItemCount(HWND box) {
    LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
    return count > 0 ? static_cast<int>(count) : 0;
}

}  // namespace

void LoadHistory(const CAppConfig& config, HWND searchBox) {
    CIniFile ini;
    config.OpenIni(ini);
    for (int i = 0; i < config.HistoryNum; ++i) {
        std::u16string text = ini.GetString(kSection, Key(i), kNoItem);
        if (text == kNoItem)
            break;
        SendMessageW(searchBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void AddToHistory(HWND box, const WCHAR* text, int historyNum) {
    const std::u16string item = text;
    // The old copy goes before the items are counted, so repeating a search pushes nothing out:
    // with a limit of 3, adding B to A, B, C gives B, A, C, while adding D gives D, A, B.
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
    for (int i = 0, n = ItemCount(searchBox); i < n; ++i)
        ini.SetString(kSection, Key(i), ItemText(searchBox, i));
    ini.Save();
}
