#include "builder/build_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "builder/build_cedict.h"
#include "builder/build_encoding.h"

namespace {

// The text of a plain list with its escapes resolved; "\n" becomes CR LF.
std::string UnescapeListText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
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

// The input's lines, read in blocks. A line may not grow past kMaxLineBytes: without a limit,
// an input without line ends (a device such as /dev/zero, a binary file) would be read into
// memory until it runs out.
class LineReader {
  public:
    explicit LineReader(const std::string& path) : file_(fopen(path.c_str(), "rb")) {}
    ~LineReader() {
        if (file_)
            fclose(file_);
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool opened() const { return file_ != nullptr; }
    bool failed() const { return failed_; }

    // The next line without its LF into `line`; false at the end of the input (or on a read
    // error, which failed() tells). Throws BuildError when the line is too long.
    bool Next(std::string& line) {
        line.clear();
        bool any = false;
        for (;;) {
            if (at_ == end_ && !Fill())
                return any;
            any = true;
            const char* start = buffer_ + at_;
            const void* lf = memchr(start, '\n', end_ - at_);
            size_t take =
                lf ? static_cast<size_t>(static_cast<const char*>(lf) - start) : end_ - at_;
            if (line.size() + take > kMaxLineBytes) {
                throw BuildError("the line is longer than " + std::to_string(kMaxLineBytes >> 20) +
                                 " MiB");
            }
            line.append(start, take);
            at_ += take;
            if (lf) {
                ++at_;
                return true;
            }
        }
    }

  private:
    bool Fill() {
        at_ = 0;
        end_ = fread(buffer_, 1, sizeof buffer_, file_);
        if (end_ == 0 && ferror(file_))
            failed_ = true;
        return end_ != 0;
    }

    FILE* file_;
    char buffer_[1 << 16];
    size_t at_ = 0, end_ = 0;
    bool failed_ = false;
};

}  // namespace

SourceEntry ParseListLine(std::string_view line) {
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        throw BuildError("no TAB between title and text");
    if (tab == 0)
        throw BuildError("the title is empty");
    SourceEntry entry;
    entry.title = Utf16FromUtf8(line.substr(0, tab));
    entry.text = Utf16FromUtf8(UnescapeListText(line.substr(tab + 1)));
    entry.groups.push_back({FirstCharacter(entry.title), u""});
    return entry;
}

InputFormat ReadSource(const std::string& path, InputFormat format,
                       const std::function<void(SourceEntry&&)>& sink) {
    // A folder opens like a file but cannot be read; it is named as what it is.
    std::error_code statError;
    if (std::filesystem::is_directory(path, statError))
        throw BuildError("cannot read " + path + ": it is a folder");
    LineReader in(path);
    if (!in.opened())
        throw BuildError("cannot read " + path + ": " + strerror(errno));
    std::string line;
    size_t lineNumber = 0;
    auto fail = [&](const std::string& what) {
        throw BuildError(path + ":" + std::to_string(lineNumber) + ": " + what);
    };
    for (;;) {
        ++lineNumber;
        try {
            if (!in.Next(line))
                break;
        } catch (const BuildError& error) {
            fail(error.what());
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        if (line.empty() || line[0] == '#')
            continue;
        // A zero byte would end the title or text early in the data files.
        if (line.find('\0') != std::string::npos)
            fail("the line holds a zero byte");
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
    if (in.failed())
        throw BuildError("cannot read " + path + ": a read failed");
    return format;
}
