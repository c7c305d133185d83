/*
 * Joins the shown entry's parts into one framed block and passes it to SaveBlockToFile, which does
 * the file work. The parts are copied byte for byte without conversion, so title and dictionary
 * name must already be GBK. A failed save ends in a message box; the caller gets no result.
 */
#include "save/save_writer.h"

#include <platform.h>

#include <string_view>

#include "save/save_file.h"

namespace {

constexpr std::string_view kOpenBracket = "\xA1\xBE";    // 【 in GBK
constexpr std::string_view kCloseLine = "\xA1\xBF\r\n";  // 】 in GBK, then CR LF
constexpr std::string_view kSeparator = "-------------------------------------\r\n";
constexpr std::string_view kLineBreak = "\r\n";

std::string MakeBlock(const ShownEntry& entry) {
    std::string block;
    // Bracket, line end and separator each occur twice below and the line break once, so appending
    // never regrows the block.
    block.reserve(
        entry.shownTitleGbk.size() + entry.shownContent.size() + entry.shownDictName.size() +
        2 * (kOpenBracket.size() + kCloseLine.size() + kSeparator.size()) + kLineBreak.size());
    for (std::string_view part :
         {kOpenBracket, std::string_view(entry.shownTitleGbk), kCloseLine, kSeparator,
          std::string_view(entry.shownContent), kLineBreak, kSeparator, kOpenBracket,
          std::string_view(entry.shownDictName), kCloseLine}) {
        block += part;
    }
    return block;
}

void ReportFailure() {
    MessageBoxW(nullptr, u"保存文件失败", u"注意", MB_OK);
}

}  // namespace

void SaveShownEntry(const ShownEntry& entry, const std::u16string& fileName, bool append) {
    if (entry.shownTitle.empty())
        return;  // nothing has been shown since start-up
    if (!SaveBlockToFile(fileName, MakeBlock(entry), append))
        ReportFailure();
}
