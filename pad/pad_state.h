// The handwriting pad's state, kept with its window (GWL_USERDATA) from WM_CREATE to
// WM_DESTROY: the strokes written so far, the recogniser and its candidates, and the drawing
// objects. Everything here runs on the user-interface thread.
#pragma once

#include <platform.h>

#include <memory>
#include <string>
#include <vector>

#include "handwriting/ink.h"
#include "handwriting/recogniser.h"

struct CPadState {
    HWND window = nullptr;
    HWND notify = nullptr;  // the parent, which is told of a picked candidate
    int controlId = 0;

    std::vector<InkStroke> strokes;  // in the writing square's own pixels
    bool writing = false;            // the stylus went down in the square and is still down
    int pressedCell = -1;            // the candidate cell the stylus went down on, or -1

    std::unique_ptr<HandwritingRecogniser> recogniser;  // none without a usable model
    ModelProblem problem = ModelProblem::None;
    std::vector<std::u16string> candidates;  // best first, at most pad::kCandidateCount

    HWND backButton = nullptr;   // 退格
    HWND clearButton = nullptr;  // 清除
    HPEN inkPen = nullptr;
    HPEN framePen = nullptr;
    HPEN crossPen = nullptr;
    HPEN cellPen = nullptr;
    HFONT candidateFont = nullptr;

    CPadState() = default;
    ~CPadState();
    CPadState(const CPadState&) = delete;
    CPadState& operator=(const CPadState&) = delete;
};

// The state of a pad window, or none.
CPadState* PadState(HWND window);

// Asks the recogniser for the candidates of the strokes (none without strokes or recogniser)
// and repaints the candidate row.
void Recognise(CPadState& pad);
// 退格: takes the last stroke away and recognises what is left.
void RemoveLastStroke(CPadState& pad);
// 清除: takes every stroke and candidate away.
void ClearPad(CPadState& pad);
