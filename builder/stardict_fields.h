// The data of one StarDict word as text: its fields, and each text field's plain form.
//
// Without a sametypesequence every field starts with its type letter; with one, the fields
// follow in its order without their letters, and the last has no terminator or length (it
// runs to the end of the data). Lower-case types end at a zero byte; upper-case types start
// with a 4-byte big-endian length. A zero byte always ends a text: it could not stand in the
// content file.
//
// Texts: "m", "t" (phonetics), "y", and "l" when it is valid UTF-8, as they are; "g" (Pango),
// "x" (XDXF), "h" (HTML), "k" (PowerWord XML) and "w" (MediaWiki) without their markup, with
// the XML entities, "&nbsp;" and numeric character references decoded. Everything else ("r",
// "n", "W", "P", "X", unknown letters, "l" that is not UTF-8) is skipped and counted. Several
// texts are joined by a line break (line breaks at the end of a text are dropped, so no empty
// line comes between them), and every line break becomes CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct StarDictField {
    char type = 0;
    std::string_view data;  // without type letter, terminator or length; points into the block
};

// The fields of one word's data. Throws BuildError saying what is wrong (the caller adds
// which file and word) when the data does not hold its fields whole.
std::vector<StarDictField> SplitStarDictFields(std::string_view block,
                                               std::string_view sameTypeSequence);

enum class StarDictFieldKind { kText, kMarkup, kSkipped };
StarDictFieldKind KindOfField(const StarDictField& field);

// The word's text as UTF-8 with CR LF line breaks (empty when it has no text field). Adds the
// number of skipped fields to `skipped`.
std::string StarDictText(const std::vector<StarDictField>& fields, size_t& skipped);

// Markup text with its tags and comments removed and its references decoded; "<br>" and the
// end of a paragraph, division, list item, table row or heading end a line. `type` "w" also
// takes away MediaWiki's quote runs and the brackets of its links.
std::string TextWithoutMarkup(std::string_view markup, char type);
