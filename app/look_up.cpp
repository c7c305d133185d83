#include "app/look_up.h"

#include <utility>
#include <vector>

#include "app/hand_over_queue.h"
#include "app/search_bar.h"
#include "searchbar/search_controller.h"

namespace {

// WM_COPYDATA's dwData: the kind, under a mark of ours so that data meant for some other
// program is never taken for a request.
constexpr ULONG_PTR kRequestMark = 0x51560000;  // "QV"

// The command line's arguments, as the layer's main joined them (quoted when they hold a
// space, a tab or a quote).
std::vector<std::u16string> Arguments(std::u16string_view line) {
    std::vector<std::u16string> args;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        if (i >= line.size())
            break;
        std::u16string arg;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            char16_t c = line[i];
            if (!quoted && (c == u' ' || c == u'\t'))
                break;
            if (c == u'\\') {
                size_t slashes = 0;
                while (i < line.size() && line[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < line.size() && line[i] == u'"') {
                    arg.append(slashes / 2, u'\\');
                    if (slashes % 2) {
                        arg += u'"';
                        continue;
                    }
                    --i;  // the quote is read next as a quote
                    continue;
                }
                arg.append(slashes, u'\\');
                --i;
                continue;
            }
            if (c == u'"') {
                quoted = !quoted;
                continue;
            }
            arg += c;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

}  // namespace

std::optional<LookUpRequest> ParseCommandLine(std::u16string_view commandLine, std::string& error) {
    LookUpRequest request;
    std::vector<std::u16string> args = Arguments(commandLine);
    if (args.empty())
        return request;
    if (args.size() == 1 && args[0] == u"--selection") {
        request.kind = LookUpRequest::Selection;
        return request;
    }
    if (args.size() == 1 && args[0] == u"--clipboard") {
        request.kind = LookUpRequest::Clipboard;
        return request;
    }
    size_t first = 0;
    if (args[0] == u"--")
        first = 1;
    else if (args[0].size() > 1 && args[0][0] == u'-')
        error = "unknown option; the program takes a WORD to look up, --selection or --clipboard";
    if (!error.empty())
        return std::nullopt;
    std::u16string text;
    for (size_t i = first; i < args.size(); ++i) {
        if (i > first)
            text += u' ';
        text += args[i];
    }
    text = BoxForm(std::move(text));
    // Checked by the box's rules, as the running window will search it (its mode is read
    // there; no mode refuses what they let through).
    QueryError fault;
    if (!Query::Make(text, SearchType::kBegins, false, QueryRules::kBox, &fault)) {
        error = InfoOf(fault.fault).commandLine;
        return std::nullopt;
    }
    request.kind = LookUpRequest::Word;
    request.text = std::move(text);
    return request;
}

bool HandOver(HWND running, const LookUpRequest& request) {
    COPYDATASTRUCT data{
        kRequestMark | static_cast<ULONG_PTR>(request.kind),
        static_cast<DWORD>(request.text.size() * sizeof(char16_t)),
        request.text.empty() ? nullptr : const_cast<char16_t*>(request.text.data())};
    return SendMessageW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) != FALSE;
}

void LookUp(HWND mainWindow, const LookUpRequest& request) {
    std::u16string text;
    switch (request.kind) {
        case LookUpRequest::None:
            return;
        case LookUpRequest::Word:
            text = request.text;
            break;
        case LookUpRequest::Selection: {
            // Cut to the box's length already here: a selection may be a whole page.
            WCHAR buffer[kMaxBoxUnits * 4 + 1] = {};
            int got = QvGetHostSelectionText(buffer, static_cast<int>(std::size(buffer)));
            text.assign(buffer, static_cast<size_t>(got));
            break;
        }
        case LookUpRequest::Clipboard:
            if (OpenClipboard(mainWindow)) {
                if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
                    const auto* units = static_cast<const WCHAR*>(block);
                    size_t length = 0;
                    while (length < kMaxBoxUnits * 4 && units[length])
                        ++length;
                    text.assign(units, length);
                }
                CloseClipboard();
            }
            break;
    }
    // Empty, not text or not given: the box stays as it was.
    LookUpText(mainWindow, std::move(text));
}

LRESULT OnCopyData(HWND window, UINT, WPARAM, LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || (data->dwData & ~ULONG_PTR{0xFFFF}) != kRequestMark)
        return FALSE;
    LookUpRequest request;
    switch (data->dwData & 0xFFFF) {
        case LookUpRequest::Word:
            request.kind = LookUpRequest::Word;
            if (data->lpData) {
                // A zero unit ends the word, as it would end it in the box.
                const auto* units = static_cast<const char16_t*>(data->lpData);
                size_t count = data->cbData / sizeof(char16_t), length = 0;
                while (length < count && units[length])
                    ++length;
                request.text.assign(units, length);
            }
            break;
        case LookUpRequest::Selection:
            request.kind = LookUpRequest::Selection;
            break;
        case LookUpRequest::Clipboard:
            request.kind = LookUpRequest::Clipboard;
            break;
        default:
            return FALSE;
    }
    QueueLookUp(window, std::move(request));
    return TRUE;
}
