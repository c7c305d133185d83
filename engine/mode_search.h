// The program's search modes over a catalogue, as the window's 选项 menu and the tool's flags
// choose them: the walk's three (正常, 精确, 包含, with or without the texts), pinyin, English
// ranked, a sentence's words, and 自动, which the query decides:
//   - a query with a Chinese character: begins-with over titles and alternate headwords, those
//     whose title or alternate is the query first; when nothing begins with a query of two or
//     more characters, its words as a sentence (in the text's order);
//   - a query of Latin letters, tone numbers, spaces, ü, "u:" and apostrophes (dropped, as in
//     "xi'an"): the pinyin hits whose pinyin line has no syllable past the query's, then the
//     English hits ranked, then the other pinyin hits, no entry twice;
//   - anything else: begins-with, as 正常.
// 正常, 精确, 包含 (with or without 全文检索) and 句子 keep the walk's order and the text's; the
// ranked modes (自动, 拼音, 英文) order each group of hits by each entry's rank (the commoner
// word first, entries that only point at others last: frequency/entry_rank.h), then the walk's.
//
// Runs on the search worker as the walk does (engine/search_walk.h): the cancel flag ends it
// within an entry. Where the order needs every hit of a pass first (the ranked modes), the
// pass's hits go to the sink when the pass ends, before the next pass runs, except those that
// come after a later pass's (自动's pinyin of longer lines, after its English hits); a
// cancelled pass gives those found so far, ranked among themselves.
#pragma once

#include <atomic>
#include <functional>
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
    // How the pass's hits are ordered: as the walk finds them (正常, 精确, 包含), as the text's
    // words come (句子), or held until the pass ends and ranked: the entries whose pinyin line
    // has no syllable past the query's, then the others (拼音, 自动 on letters); the entries
    // whose title or an alternate is the query, then the others (自动 on characters); by the
    // English match (英文). Each group of a ranked order is ordered by the entries' ranks, then
    // the walk's order.
    enum class Order { kWalk, kText, kCompleteLinesFirst, kSameHeadwordFirst, kRanked };
    Matcher matcher = Matcher::kTitles;
    Order order = Order::kWalk;
    // For kTitles: the walk's type and whether it reads the texts too.
    SearchType type = SearchType::kBegins;
    bool fullText = false;
    // For kCompleteLinesFirst: the entries of longer lines come after the hits of every pass
    // that follows (自动 on letters: the English words' hits before the pinyin words that only
    // begin with the query's letters).
    bool longerLinesLast = false;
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

// Called at the end of each pass of a mode but its last: every hit given so far keeps its place
// whatever the passes still to run find, so a caller may show them at once (自动's pinyin rows
// while its English scan runs).
using PassEnd = std::function<void()>;

// The hits of the query in the selected dictionaries, in the mode's order. 全文检索 (the
// query's FullText) counts only for the walk's three; the other modes search as they do with
// or without it.
void SearchCatalogMode(CDictCatalog& catalog, const Query& query, const HitSink& sink,
                       const std::atomic<bool>& cancel, const WalkPulse& pulse = {},
                       const PassEnd& passEnd = {});

// Whether the entry's pinyin line has no syllable beyond the letters of the query, which it
// begins with (PinyinQuery::Matches): "zhongguo" is all of 中国's "zhong1 guo2". The look-up
// itself takes this from the match's own count of the line's letters; this reads the line
// again, as the reference that count is checked by.
bool PinyinLineComplete(const PinyinQuery& query, const char* text, const char* end);
