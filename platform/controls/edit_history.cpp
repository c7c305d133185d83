/*
 * Keeps whole-text snapshots on two stacks: an edit saves the state before it, while undo and redo
 * swap the current state with the top of one stack and push it onto the other.
 */
#include "controls/edit_history.h"

#include <utility>

namespace qv::controls {

void EditHistory::Record(const EditSnapshot& before, Kind kind, size_t caretAfter) {
    // After typing that left the caret at 4, more typing joins the row only if it starts at 4 with
    // nothing selected.
    const bool continues = rowOpen_ && kind != Kind::Other && kind == rowKind_ &&
                           before.caret == rowCaret_ && before.caret == before.anchor;
    redo_.clear();
    if (!continues) {
        undo_.push_back(before);
        Trim();
    }
    rowOpen_ = kind != Kind::Other;
    rowKind_ = kind;
    rowCaret_ = caretAfter;
}

void EditHistory::Trim() {
    // Recounted each time, since Undo and Redo change undo_ without keeping a total.
    size_t units = 0;
    for (const EditSnapshot& step : undo_)
        units += step.text.size();
    while (undo_.size() > 1 && (undo_.size() > kMaxSteps || units > kMaxUnits)) {
        units -= undo_.front().text.size();
        undo_.erase(undo_.begin());
    }
}

bool EditHistory::Undo(EditSnapshot& current) {
    if (undo_.empty())
        return false;
    redo_.push_back(std::move(current));
    current = std::move(undo_.back());
    undo_.pop_back();
    // Otherwise a same-kind edit starting at rowCaret_ would join the undone row and save no
    // snapshot.
    rowOpen_ = false;
    return true;
}

bool EditHistory::Redo(EditSnapshot& current) {
    if (redo_.empty())
        return false;
    undo_.push_back(std::move(current));
    current = std::move(redo_.back());
    redo_.pop_back();
    rowOpen_ = false;
    return true;
}

void EditHistory::Clear() {
    undo_.clear();
    redo_.clear();
    rowOpen_ = false;
}

}  // namespace qv::controls
