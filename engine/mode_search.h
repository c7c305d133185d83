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
#include "engine/query.h"
#include "engine/search_walk.h"

// The hits of the query in the selected dictionaries, in the mode's order. 全文检索 (the
// query's FullText) counts only for the walk's three; the other modes search as they do with
// or without it.
void SearchCatalogMode(CDictCatalog& catalog, const Query& query, const HitSink& sink,
                       const std::atomic<bool>& cancel, const WalkPulse& pulse = {});

// Whether the entry's pinyin line has no syllable beyond the letters of the query, which it
// begins with (PinyinQuery::Matches): "zhongguo" is all of 中国's "zhong1 guo2".
bool PinyinLineComplete(const PinyinQuery& query, const char* text, const char* end);
