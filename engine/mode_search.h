// The program's search modes over a catalogue, as the window's 选项 menu and the tool's flags
// choose them: the walk's three (正常, 精确, 包含, with or without the texts), pinyin, English
// ranked, a sentence's words, and 自动, which the query decides:
//   - a query with a Chinese character: begins-with over titles and alternate headwords; when
//     nothing begins with a query of two or more characters, its words as a sentence;
//   - a query of Latin letters, tone numbers, spaces, ü, "u:" and apostrophes (dropped, as in
//     "xi'an"): the pinyin hits, those whose pinyin line has no syllable past the query's
//     first, then the English hits ranked, no entry twice;
//   - anything else: begins-with, as 正常.
//
// Runs on the search worker as the walk does (engine/search_walk.h): the cancel flag ends it
// within an entry. Where the order needs every hit first (English, 自动 on Latin letters), the
// hits go to the sink when the look-up ends; a cancelled one gives those found so far, ranked
// among themselves.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "dict/catalog.h"
#include "engine/english_query.h"
#include "engine/search_walk.h"
#include "keys/pinyin_line.h"

// The modes beyond the walk's three (SearchTypeCode), as the settings store them.
enum ModeSearchType {
    kSearchAuto = 10,
    kSearchPinyin = 11,
    kSearchEnglish = 12,
    kSearchSentence = 13,
};

// Whether the settings value is a search type (0-2, 10-13); any other finds nothing.
bool IsSearchType(int searchType);

// Whether the query holds a Chinese character (a CJK ideograph, of the main block, its
// extensions or the compatibility block).
bool HasChineseCharacter(std::u16string_view text);

class ModeQuery {
  public:
    // Reads a query for the mode. Returns nullopt with a sentence for the user in `error` when
    // it is empty or blank, longer than the mode takes (255 units, a sentence 4,096), or not
    // of the mode's form (PinyinQuery::Parse, EnglishQuery::Parse; a pattern with a
    // character GBK cannot write). A type that is no search type reads as a query that finds
    // nothing.
    static std::optional<ModeQuery> Parse(std::u16string_view text, int searchType,
                                          std::string& error);

    // What the query is searched as, 自动 being settled by what it holds.
    enum class Kind { kNothing, kPattern, kPinyin, kEnglish, kSentence, kAutoChinese, kAutoLatin };
    Kind GetKind() const { return kind_; }
    // Whether the hits are ordered only once every one is found.
    bool Ranked() const { return kind_ == Kind::kEnglish || kind_ == Kind::kAutoLatin; }

    const std::u16string& Text() const { return text_; }
    const std::string& Pattern() const { return pattern_; }  // GBK, for begins-with and the like
    int PatternType() const { return patternType_; }         // a SearchTypeCode
    bool TitlesOnly() const { return titlesOnly_; }  // 自动's begins-with, without the texts
    const std::optional<PinyinQuery>& Pinyin() const { return pinyin_; }
    const std::optional<EnglishQuery>& English() const { return english_; }

  private:
    Kind kind_ = Kind::kNothing;
    std::u16string text_;
    std::string pattern_;
    int patternType_ = kSearchBegins;
    bool titlesOnly_ = false;
    std::optional<PinyinQuery> pinyin_;
    std::optional<EnglishQuery> english_;
};

// The hits of the query in the selected dictionaries, in the mode's order. `fullText` counts
// only for the walk's three; the other modes search as they do with or without it.
void SearchCatalogMode(CDictCatalog& catalog, const ModeQuery& query, const HitSink& sink,
                       bool fullText, const std::atomic<bool>& cancel, const WalkPulse& pulse = {});

// Whether the entry's pinyin line has no syllable beyond the letters of the query, which it
// begins with (PinyinQuery::Matches): "zhongguo" is all of 中国's "zhong1 guo2".
bool PinyinLineComplete(const PinyinQuery& query, const char* text, const char* end);
