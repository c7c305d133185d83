// The colours of the four tones and the neutral one, as learners' dictionaries draw pinyin:
// 1 red, 2 orange, 3 green, 4 blue, neutral grey. The text display colours an entry's pinyin
// line with them, the result list each row's pinyin; Tobrim.ini's ToneColors = 0 turns both
// off.
#pragma once

#include <platform.h>

// The colour of a tone, 1 to 5 (any other is the neutral tone's), in shades that read on
// white.
COLORREF ToneColor(int tone);
