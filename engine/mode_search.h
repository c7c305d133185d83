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
#include <vector>

#include "dict/catalog.h"
#include "engine/query.h"
#include "engine/search_walk.h"

// A mode as a list of matcher passes with a merge rule. Each pass is one way of matching (the
// walk's title and text tests, pinyin, English, a sentence's headwords), run by the one loop
// over the selected dictionaries (engine/dict_loop.h), and gives its hits in its own order.
struct MatcherPass {
    enum class Matcher { kTitles, kPinyin, kEnglish, kSentence };
    // How the pass's hits are ordered: as the walk finds them (正常, 精确, 包含, 拼音), as the
    // text's words come (句子), the entries whose pinyin line has no syllable past the query
    // first (自动 on letters), or ranked best first once all are in (英文).
    enum class Order { kWalk, kText, kCompleteLinesFirst, kRanked };
    Matcher matcher = Matcher::kTitles;
    Order order = Order::kWalk;
    // For kTitles: the walk's type and whether it reads the texts too.
    SearchType type = SearchType::kBegins;
    bool fullText = false;
};

// How the hits of a mode's passes come together.
enum class PassMerge {
    kAll,             // every pass's hits, pass after pass
    kFirstThatFinds,  // a pass runs only while the passes before it found nothing
    kDistinct,        // every pass's hits, but an entry an earlier pass gave is not given again
};

struct ModePlan {
    std::vector<MatcherPass> passes;
    PassMerge merge = PassMerge::kAll;
};

// The passes and the merge of the query's mode (自動 settled by what the query holds, as
// above); none for a query that finds nothing.
ModePlan PlanOf(const Query& query);

// The hits of the query in the selected dictionaries, in the mode's order. 全文检索 (the
// query's FullText) counts only for the walk's three; the other modes search as they do with
// or without it.
void SearchCatalogMode(CDictCatalog& catalog, const Query& query, const HitSink& sink,
                       const std::atomic<bool>& cancel, const WalkPulse& pulse = {});

// Whether the entry's pinyin line has no syllable beyond the letters of the query, which it
// begins with (PinyinQuery::Matches): "zhongguo" is all of 中国's "zhong1 guo2".
bool PinyinLineComplete(const PinyinQuery& query, const char* text, const char* end);
