// Opening an entry in the text display: the document of its title, text and dictionary name,
// and the record of it that the save command writes.
#include <string>

#include "dict/dict.h"
#include "textview/disp_text.h"

namespace {

constexpr size_t kTitleUnits = 1024;    // at most 1023 characters of the title are shown
constexpr size_t kDictNameBytes = 512;  // at most 511 bytes of the name are kept

}  // namespace

void ShowEntry(CDispText& text, CDict* dict, int32_t titleOffset, int32_t contentOffset,
               const CTextStyle& style) {
    if (!dict)
        return;
    ShownEntry& shown = text.shown;
    text.Clear();

    std::string_view title = dict->GetTitle(titleOffset);
    shown.shownTitleGbk.assign(title.data(), title.size());
    WCHAR wideTitle[kTitleUnits] = {};
    mbstowcs(wideTitle, shown.shownTitleGbk.c_str(), kTitleUnits - 1);
    shown.shownTitle = wideTitle;
    std::u16string titleLine = u"【" + shown.shownTitle + u"】";
    text.AddText(true, style, titleLine.data());
    text.AddSeparator();

    dict->ReadContent(contentOffset, shown.shownContent);
    text.AddGbkText(true, style, shown.shownContent.c_str());
    text.AddSeparator();

    char name[kDictNameBytes] = {};
    wcstombs(name, dict->name.c_str(), kDictNameBytes - 1);
    shown.shownDictName = name;
    std::u16string nameLine = u"【" + dict->name + u"】";
    text.AddText(true, style, nameLine.data());

    text.Relayout(text.hwnd);
}
