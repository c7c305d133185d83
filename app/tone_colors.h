// Tone colours: the syllables of the pinyin line of the entry on show drawn in the colour of
// their tone (1 red, 2 orange, 3 green, 4 blue, neutral grey), as learners' dictionaries do.
// Only the drawing changes: line breaks, selection, copying and saving see the same text.
// Tobrim.ini's ToneColors = 0 turns them off.
#pragma once

#include <platform.h>

class CDispText;

// The colour of a tone, 1 to 5, in shades that read on white.
COLORREF ToneColor(int tone);

// Colours the first line of the entry's text in `text` (as ShowEntry laid it out) when it is a
// line of pinyin, and repaints; nothing otherwise.
void ColorPinyinLine(CDispText& text);
