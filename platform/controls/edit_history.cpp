#include "controls/edit_history.h"

#include <utility>

namespace qv::controls {

void EditHistory::Record(const EditSnapshot& before, Kind kind, size_t caretAfter) {
    const bool continues = rowOpen_ && kind != Kind::Other && kind == rowKind_ &&
                           before.caret == rowCaret_ && before.caret == before.anchor;
    if (!continues) {
        undo_.push_back(before);
        if (undo_.size() > kMaxSteps)
            undo_.erase(undo_.begin());
    }
    redo_.clear();
    rowOpen_ = kind != Kind::Other;
    rowKind_ = kind;
    rowCaret_ = caretAfter;
}

bool EditHistory::Undo(EditSnapshot& current) {
    if (undo_.empty())
        return false;
    redo_.push_back(std::move(current));
    current = std::move(undo_.back());
    undo_.pop_back();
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
