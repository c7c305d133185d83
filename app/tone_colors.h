// Tone colours in the text display: the syllables of the pinyin line of the entry on show
// drawn in the colour of their tone (ui/tone_colors.h). Only the drawing changes: line breaks,
// selection, copying and saving see the same text. Tobrim.ini's ToneColors = 0 turns them off.
#pragma once

#include <platform.h>

class CDispText;

// Colours the first line of the entry's text in `text` (as ShowEntry laid it out) when it is a
// line of pinyin, and repaints; nothing otherwise.
void ColorPinyinLine(CDispText& text);
