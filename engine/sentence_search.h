// Sentence look-up: a text cut into the words the dictionaries know, and their entries.
//
// At each place of the text the longest title or alternate headword (a traditional form) of
// at most kMaxWordUnits characters that the text goes on with is a word, and the cut goes on
// after it; a place where no headword begins is passed by one character, so spaces,
// punctuation and characters no dictionary holds fall away, while a headword that holds them
// ("卡拉OK") is still found whole. The look-ups are exact look-ups of the search walk
// (engine/search_walk.h), answered by the key indexes.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "dict/catalog.h"
#include "engine/search_walk.h"

constexpr size_t kMaxWordUnits = 16;

// The words of `text` in the text's order, each as often as the text holds it. Reads the
// cancel flag between look-ups; a cancelled cut returns the words found so far.
std::vector<std::u16string> CutSentence(CDictCatalog& catalog, std::u16string_view text,
                                        const std::atomic<bool>& cancel);

// The hits of every word of the cut, word by word in the text's order, the entries of one word
// in the walk's order; a word met again later is not listed again. Returns how many hits went
// to the sink.
size_t SearchCatalogSentence(CDictCatalog& catalog, std::u16string_view text, const HitSink& sink,
                             const std::atomic<bool>& cancel, const WalkPulse& pulse = {});
