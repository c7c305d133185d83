// A field's undo and redo: the states before each step of the user's editing. Typing in a row
// is one step (the characters typed one after the other at the caret), and so are deletions
// in a row with the same key; anything else (a paste, a cut, a word deleted, typing over a
// selection) is a step of its own, and a caret move in between ends a row. Setting the text
// from the program forgets the history. At most kMaxSteps steps, holding at most kMaxUnits
// units of text in all, are kept; the oldest go (the newest always stays).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qv::controls {

struct EditSnapshot {
    std::u16string text;
    size_t caret = 0;
    size_t anchor = 0;
};

class EditHistory {
  public:
    enum class Kind { Typing, DeletingBack, DeletingForward, Other };
    static constexpr size_t kMaxSteps = 100;
    static constexpr size_t kMaxUnits = size_t{1} << 20;

    // Before an edit of `kind` changes `before`; `caretAfter` is where the caret will be.
    void Record(const EditSnapshot& before, Kind kind, size_t caretAfter);
    // The next edit starts a step of its own (the caret moved, the field was clicked).
    void EndRow() { rowOpen_ = false; }
    // Steps back (or forward again) from `current`, which is replaced by the state to show.
    // False, with `current` untouched, when there is no step.
    bool Undo(EditSnapshot& current);
    bool Redo(EditSnapshot& current);
    void Clear();

  private:
    // Drops the oldest undo steps past the limits.
    void Trim();

    std::vector<EditSnapshot> undo_;
    std::vector<EditSnapshot> redo_;
    bool rowOpen_ = false;
    Kind rowKind_ = Kind::Other;
    size_t rowCaret_ = 0;
};

}  // namespace qv::controls
