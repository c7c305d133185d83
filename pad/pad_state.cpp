/*
 * Frees the pad's drawing objects, finds its state through the window's user data, and changes
 * strokes and candidates together, leaving the drawing to the WM_PAINT that InvalidateRect brings
 * about.
 */
#include "pad/pad_state.h"

#include "pad/pad_layout.h"

CPadState::~CPadState() {
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(inkPen), static_cast<HGDIOBJ>(framePen),
                           static_cast<HGDIOBJ>(crossPen), static_cast<HGDIOBJ>(cellPen),
                           static_cast<HGDIOBJ>(candidateFont)}) {
        if (object)
            DeleteObject(object);
    }
}

CPadState* PadState(HWND window) {
    return reinterpret_cast<CPadState*>(GetWindowLongPtrW(window, GWL_USERDATA));
}

void Recognise(CPadState& pad) {
    pad.candidates.clear();
    if (pad.recogniser && !pad.strokes.empty())
        pad.candidates =
            pad.recogniser->Classify(pad.strokes, pad::kSquareSide, pad::kCandidateCount);
    // A pressed cell is an index into the old list, so it is dropped with that list.
    pad.pressedCell = -1;
    InvalidateRect(pad.window, &pad::kCandidateRow, TRUE);
}

void RemoveLastStroke(CPadState& pad) {
    if (pad.strokes.empty())
        return;
    pad.strokes.pop_back();
    // Without this, later stylus moves would add points to the stroke before the removed one.
    pad.writing = false;
    InvalidateRect(pad.window, &pad::kSquare, TRUE);
    Recognise(pad);
}

void ClearPad(CPadState& pad) {
    pad.strokes.clear();
    pad.writing = false;
    pad.candidates.clear();
    pad.pressedCell = -1;
    InvalidateRect(pad.window, &pad::kSquare, TRUE);
    InvalidateRect(pad.window, &pad::kCandidateRow, TRUE);
}
