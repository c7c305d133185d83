// How quelvar-dict lookup prints hits for people and as JSON.
//
// People: the dictionary's name in brackets and the title on one line, then the text with its
// line breaks (CR LF and a lone CR become LF), in UTF-8, and a blank line between hits. On a
// terminal the name and the title stand out (bold, the name in colour). Control characters
// other than tab and line feed are shown as \xNN, so that no text can steer the terminal.
//
// JSON: one array of {"dict", "word", "pinyin", "definition"} objects, valid for any text:
// quotes, backslashes and control characters escaped, CR LF written as \n. "pinyin" is the
// text's pinyin line with every tone as a mark (keys/pinyin_marks.h), and absent when the
// text does not begin with one.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The text of an entry, GBK as stored, as UTF-8 for people.
std::string TextForPeople(std::string_view gbk);
// The same for UTF-8 text.
std::string Utf8ForPeople(std::string_view utf8);
// UTF-8 as a JSON string, quotes included; line breaks in CR LF form become \n.
std::string JsonString(std::string_view utf8);

// Prints the hits of one query to `out`, in one of the two forms.
class LookupPrinter {
  public:
    enum class Form { People, Json };
    LookupPrinter(std::FILE* out, Form form, bool colour)
        : out_(out), form_(form), colour_(colour) {}

    // Starts the answer to one query.
    void Begin();
    // One hit: the dictionary's name (UTF-8), the title and the text (both GBK).
    void Hit(std::string_view dictName, std::string_view titleGbk, std::string_view textGbk);
    // Ends the answer: "]" of the JSON array, or for people a line saying that `query`
    // (UTF-8) found nothing.
    void End(std::string_view query);
    size_t Hits() const { return hits_; }

  private:
    std::FILE* out_;
    Form form_;
    bool colour_;
    size_t hits_ = 0;
};
