/*
 * Turns a text source into entries, one line at a time, and hands each to the caller's sink at
 * once, so the entries before a faulty line have already been delivered when the error is thrown.
 * ReadSource strips line endings, comments and the byte order mark, settles the format, and passes
 * the rest to ParseListLine or ParseCedictLine. Their errors carry no position; ReadSource adds
 * it.
 */
#include "tools/quelvar-dict/build_source.h"

#include <fstream>

#include "tools/quelvar-dict/build_cedict.h"
#include "tools/quelvar-dict/build_encoding.h"

namespace {

// The text of a plain list with its escapes resolved; "\n" becomes CR LF.
std::string UnescapeListText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end, or before any other character, is kept as it stands. An
        // escaped backslash is consumed as a pair, so two backslashes followed by n give one
        // backslash and an n, not a line break.
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == 'n') {
                out += "\r\n";
                ++i;
                continue;
            }
            if (next == 't' || next == '\\') {
                out += next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

SourceEntry ParseListLine(std::string_view line) {
    // Only the first TAB separates; later ones stay in the text. Escapes are resolved in the text
    // but not in the title.
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        throw BuildError("no TAB between title and text");
    if (tab == 0)
        throw BuildError("the title is empty");
    SourceEntry entry;
    entry.title = Utf16FromUtf8(line.substr(0, tab));
    entry.text = Utf16FromUtf8(UnescapeListText(line.substr(tab + 1)));
    // A list has no readings to group by, so the entry gets a single group, taken from the start
    // of its title.
    entry.groups.push_back({FirstCharacter(entry.title), u""});
    return entry;
}

InputFormat ReadSource(const std::string& path, InputFormat format,
                       const std::function<void(SourceEntry&&)>& sink) {
    // Binary mode leaves line endings untouched on any system; the CR of a CR LF is removed below.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw BuildError("cannot read " + path);
    std::string line;
    size_t lineNumber = 0;
    auto fail = [&](const std::string& what) {
        throw BuildError(path + ":" + std::to_string(lineNumber) + ": " + what);
    };
    while (std::getline(in, line)) {
        // Skipped lines are counted too, so the number in a message matches an editor's.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Must run before the test for '#', or a comment on the first line would not be recognised
        // after the mark.
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        if (line.empty() || line[0] == '#')
            continue;
        // A zero byte would end the title or text early in the data files.
        if (line.find('\0') != std::string::npos)
            fail("the line holds a zero byte");
        // Decided once, by the first line that is neither blank nor a comment: a TAB makes the
        // whole source a list. With no such line, kDetect is returned unchanged.
        if (format == InputFormat::kDetect) {
            format =
                line.find('\t') != std::string::npos ? InputFormat::kList : InputFormat::kCedict;
        }
        // Errors of the line, and of the writer while it takes the entry, name the line.
        try {
            if (format == InputFormat::kCedict) {
                std::optional<SourceEntry> entry = ParseCedictLine(line);
                if (!entry)
                    throw BuildError("not a CC-CEDICT entry (trad simp [pinyin] /sense/.../)");
                sink(std::move(*entry));
            } else {
                sink(ParseListLine(line));
            }
        } catch (const BuildError& error) {
            fail(error.what());
        }
    }
    // getline ends the loop both at the end of the file and on a read error; only bad() tells them
    // apart.
    if (in.bad())
        throw BuildError("error reading " + path);
    return format;
}
