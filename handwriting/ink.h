// Handwriting as the pad records it: strokes of points in the writing square's own pixels, and
// the shape the recogniser is given.
//
// The recogniser's stroke analysis grows steeply with the points of one stroke, so strokes are
// cut down to their most telling points before it sees them, and a character to a bounded
// number of strokes. Everything here is plain data and pure functions.
#pragma once

#include <cstddef>
#include <vector>

struct InkPoint {
    int x = 0;
    int y = 0;
    bool operator==(const InkPoint&) const = default;
};

using InkStroke = std::vector<InkPoint>;

// What the recogniser is handed at most.
constexpr size_t kMaxRecognisedPoints = 16;   // per stroke
constexpr size_t kMaxRecognisedStrokes = 50;  // per character

// The stroke with at most `maxPoints` of its points (at least 2 are kept when it has them),
// in their order: both ends, then, one at a time, the point that lies farthest from the line
// the kept points draw, so that corners and turns survive and a run of points along one
// straight line collapses. A stroke that has no more than `maxPoints` comes back whole.
InkStroke SimplifyStroke(const InkStroke& stroke, size_t maxPoints = kMaxRecognisedPoints);

// The first kMaxRecognisedStrokes strokes of `strokes`, each simplified, without empty ones.
std::vector<InkStroke> PrepareForRecognition(const std::vector<InkStroke>& strokes);
