// Opening an entry in the text display: the document of its title, text and dictionary name,
// and the record of it that the save command writes.
#include <string>

#include "app/app_state.h"
#include "app/views.h"
#include "config/app_config.h"
#include "dict/dict.h"
#include "textview/disp_text.h"

namespace {

constexpr size_t kTitleUnits = 1024;    // at most 1023 characters of the title are shown
constexpr size_t kDictNameBytes = 512;  // at most 511 bytes of the name are kept

}  // namespace

void ShowEntry(CDict* dict, int32_t titleOffset, int32_t contentOffset) {
    AppState& app = App();
    CDispText* document = app.dispText.get();
    if (!dict || !document)
        return;
    CTextStyle entryStyle;
    if (g_appConfig)
        entryStyle.LoadFromSettings(*g_appConfig);
    document->Clear();

    std::string_view title = dict->GetTitle(titleOffset);
    app.shownTitleGbk.assign(title.data(), title.size());
    WCHAR wideTitle[kTitleUnits] = {};
    mbstowcs(wideTitle, app.shownTitleGbk.c_str(), kTitleUnits - 1);
    app.shownTitle = wideTitle;
    std::u16string titleLine = u"【" + app.shownTitle + u"】";
    document->AddText(true, entryStyle, titleLine.data());
    document->AddSeparator();

    dict->ReadContent(contentOffset, app.shownContent);
    document->AddGbkText(true, entryStyle, app.shownContent.c_str());
    document->AddSeparator();

    char name[kDictNameBytes] = {};
    wcstombs(name, dict->name.c_str(), kDictNameBytes - 1);
    app.shownDictName = name;
    std::u16string nameLine = u"【" + dict->name + u"】";
    document->AddText(true, entryStyle, nameLine.data());

    document->Relayout(app.hwndText);
    ShowView(1);
}
