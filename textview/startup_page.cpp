/*
 * Composes the start-up page from fixed text, string resources and the clock. AddStartupDocument
 * fills two styles that differ only in weight, then appends the paragraphs from top to bottom and
 * ends with the bold notice. Layout is left to the caller, which calls Relayout once afterwards.
 */
#include "textview/startup_page.h"

#include <ctime>
#include <string>

#include "textview/disp_text.h"
#include "ui/program_ids.h"

namespace {

// LoadStringW cuts a longer string, so each part of the guide stays below this.
constexpr int kGuideUnits = 2048;
constexpr int32_t kStartupPointSize = 12;

void FillStartupStyle(CTextStyle& style, bool bold) {
    const std::u16string face = u"宋体";
    // copy writes no terminator; the name ends properly because a new style's faceName is all
    // zeros.
    face.copy(style.faceName, face.size());
    style.pointSize = kStartupPointSize;
    style.clearType = 1;
    style.bold = bold ? 1 : 0;
}

}  // namespace

int CurrentYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return 1970;
    return local.tm_year + 1900;
}

std::u16string ClosingNotice(int year) {
    std::u16string notice = u"© ";
    for (char digit : std::to_string(year))
        notice += static_cast<char16_t>(digit);
    return notice + u" Quelvar 的开发者";
}

void AddStartupDocument(CDispText& document, HINSTANCE instance) {
    CTextStyle style;
    FillStartupStyle(style, false);
    CTextStyle bold;
    FillStartupStyle(bold, true);

    std::u16string heading = u"【Quelvar PPC V1.0 预览版】";
    document.AddText(true, style, heading.data());
    document.AddSeparator();
    for (UINT id = IDS_GUIDE_FIRST; id <= IDS_GUIDE_LAST; ++id) {
        // Zeroed on each pass, so a string that fails to load gives an empty paragraph and not the
        // previous part again.
        WCHAR guide[kGuideUnits] = {};
        LoadStringW(instance, id, guide, kGuideUnits);
        document.AddText(true, style, guide);
    }
    document.AddSeparator();
    std::u16string notice = ClosingNotice(CurrentYear());
    document.AddText(true, bold, notice.data());
}
