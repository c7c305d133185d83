// One query, checked once: the text a user typed (in the box, on a command line, or given to
// the tool), its mode as 自动 settles it, and what the mode searches with (the GBK pattern,
// the pinyin letters or the English words). Every surface makes its queries with Query::Make
// and hands the checked query on; the search worker and the tool's look-ups never read the
// text again.
//
// Two rule sets check a text:
//   - the box's (QueryRules::kBox), for the search box and every hand-over to it (search as you
//     type, `quelvar WORD`, the selection and the clipboard): nothing but spaces is empty, more
//     than kMaxBoxUnits characters are too long, and a character GBK cannot write is refused,
//     whatever the mode; a text that is not of the mode's form (letters that make no pinyin)
//     is searched all the same and finds nothing. A settings number that names no type walks
//     as the first design's walk does (nothing, or a contains search with 全文检索).
//   - the tool's (QueryRules::kTool), for quelvar-dict's arguments and batch lines: each mode's
//     own limits (kMaxBoxUnits, a sentence kMaxSentenceUnits) and forms, every fault refused
//     with a sentence for the user.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/english_query.h"
#include "engine/pinyin_query.h"
#include "engine/search_type.h"

// The box takes this many characters (UTF-16 units), and so does every hand-over to it.
constexpr size_t kMaxBoxUnits = 255;
// A sentence given to the tool (句子, and 自动 when it cuts one) may be this long.
constexpr size_t kMaxSentenceUnits = 4096;

// What is wrong with a text, as each surface tells it (QueryFaultInfo).
enum class QueryFault {
    kNone,
    kEmpty,      // nothing, or only spaces
    kTooLong,    // longer than the rules take
    kNotGbk,     // a character that GBK cannot write, so that no dictionary holds it
    kNotOfMode,  // not of the mode's form: not pinyin (拼音), no English word (英文)
};

// How the window tells a fault: the message box of a search the user asked for (none: it says
// nothing), and the line the program's command line ends with.
struct QueryFaultInfo {
    QueryFault fault;
    const char16_t* boxMessage;
    const char* commandLine;
};
const QueryFaultInfo& InfoOf(QueryFault fault);

// Why a text was refused: the fault, and the tool's sentence for it (which names the mode's
// limit or form).
struct QueryError {
    QueryFault fault = QueryFault::kNone;
    std::string sentence;
};

enum class QueryRules { kBox, kTool };

// Whether the text holds a Chinese character (a CJK ideograph, of the main block, its
// extensions or the compatibility block).
bool HasChineseCharacter(std::u16string_view text);

class Query {
  public:
    // Checks `text` for a search of `type` (with 全文检索 when `fullText`) by `rules`. Returns
    // nullopt, with the fault in `error` (may be null), when the rules refuse it.
    static std::optional<Query> Make(std::u16string_view text, SearchType type, bool fullText,
                                     QueryRules rules, QueryError* error = nullptr);

    // What the query is searched as, 自动 being settled by what it holds.
    enum class Kind { kNothing, kPattern, kPinyin, kEnglish, kSentence, kAutoChinese, kAutoLatin };
    Kind GetKind() const { return kind_; }
    // Whether the hits are ordered only once every one is found.
    bool Ranked() const { return kind_ == Kind::kEnglish || kind_ == Kind::kAutoLatin; }

    const std::u16string& Text() const { return text_; }
    SearchType Type() const { return type_; }  // as asked for
    bool FullText() const { return fullText_; }
    const std::string& Pattern() const { return pattern_; }  // GBK, for begins-with and the like
    SearchType PatternType() const { return patternType_; }  // a walk's type
    bool TitlesOnly() const { return titlesOnly_; }  // 自动's begins-with, without the texts
    const std::optional<PinyinQuery>& Pinyin() const { return pinyin_; }
    const std::optional<EnglishQuery>& English() const { return english_; }

  private:
    static std::optional<Query> MakeByTool(std::u16string_view text, SearchType type,
                                           QueryError& error);

    Kind kind_ = Kind::kNothing;
    std::u16string text_;
    SearchType type_ = SearchType::kBegins;
    bool fullText_ = false;
    std::string pattern_;
    SearchType patternType_ = SearchType::kBegins;
    bool titlesOnly_ = false;
    std::optional<PinyinQuery> pinyin_;
    std::optional<EnglishQuery> english_;
};
