// One row of the result list as a learner reads it: the entry's title, its pinyin with tone
// marks (in tone colours when they are on), then the start of its first sense, cut with "…"
// where the row ends; at the right, the dictionary's name when more than one dictionary is
// selected. An entry whose text does not begin with a line of pinyin (a StarDict import, a
// plain word list) shows the start of its first line after the title instead; a row of a
// closed dictionary shows its title only. Rows stay one line high.
//
// The list draws each row it shows through NM_CUSTOMDRAW, so only rows on screen read their
// texts: ReadResultRow reads an entry's title and the start of its text, DrawResultRow draws
// them with the layer's text calls into the list's paint DC.
#pragma once

#include <platform.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/search_hit.h"
#include "keys/pinyin_marks.h"

struct ResultRowText {
    std::u16string title;
    std::u16string pinyin;  // marked; empty when the text has no pinyin line
    std::vector<PinyinRun> runs;
    std::u16string gloss;  // the first sense, or the first line of a text without pinyin
};

// The texts of a hit's row: its title as the title column shows it (LVN_GETDISPINFOW's rule),
// and, when its dictionary is open, its pinyin and the start of its first sense.
ResultRowText ReadResultRow(const SearchHit& hit);

// The start of an entry's first sense (GBK text): the first line after its pinyin line and its
// "繁体：" line, without a leading "1. ", or, when the text has no pinyin line, its first line;
// at most kGlossUnits units, enough for any row.
constexpr size_t kGlossUnits = 120;
std::u16string GlossOf(std::string_view text);

struct ResultRowLook {
    bool toneColors = true;  // the pinyin in the colours of its tones
    bool dictName = false;   // the dictionary's name at the right
};

// The width of the name column at a row's right end, when it shows.
constexpr int kRowNameWidth = 64;

// Draws a row into `rc` of `dc`, whose font is the list's: a selected row in the highlight's
// colours, the others on the window's colour.
void DrawResultRow(HDC dc, const RECT& rc, const ResultRowText& text, std::u16string_view dictName,
                   bool selected, const ResultRowLook& look);
