// Words in a field's text, for the word-wise keys and a double-click: a word is a run of
// letters and digits (of any script), and each Han character is a word of its own; spaces,
// punctuation and symbols lie between words. Positions are UTF-16 boundaries, never inside a
// surrogate pair. Pure functions of the text; no window is involved.
#pragma once

#include <cstddef>
#include <string>

namespace qv::controls {

// Where Ctrl+Left goes from `at`: the start of the word before it (the one it is inside, or
// the previous one past any gap), or 0.
size_t PreviousWordStart(const std::u16string& text, size_t at);
// Where Ctrl+Right goes from `at`: the end of the word after it (the one it is inside, or the
// next one past any gap), or the end of the text.
size_t NextWordEnd(const std::u16string& text, size_t at);
// What a double-click at the boundary `at` selects: the word that the character after it
// belongs to (before it at the end of the text), or the run of gap characters there (spaces,
// punctuation). Returns [first, second) as a pair of boundaries; empty for an empty text.
std::pair<size_t, size_t> WordAround(const std::u16string& text, size_t at);

}  // namespace qv::controls
