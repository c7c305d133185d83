#include "handwriting/ink.h"

#include <algorithm>

namespace {

// The squared distance of `p` from the segment a-b, in 64 bits (the pad's points are small, a
// test's may be anything an int holds).
double SquaredDistance(InkPoint p, InkPoint a, InkPoint b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double px = static_cast<double>(p.x) - a.x;
    const double py = static_cast<double>(p.y) - a.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? (px * dx + py * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - t * dx;
    const double ey = py - t * dy;
    return ex * ex + ey * ey;
}

}  // namespace

InkStroke SimplifyStroke(const InkStroke& stroke, size_t maxPoints) {
    maxPoints = std::max<size_t>(maxPoints, 2);
    if (stroke.size() <= maxPoints)
        return stroke;
    // Indices of the kept points, in order. Each round scans every point once, so a stroke of
    // n points costs about n * maxPoints distance computations.
    std::vector<size_t> kept{0, stroke.size() - 1};
    while (kept.size() < maxPoints) {
        double farthest = -1;
        size_t farthestPoint = 0;
        size_t insertAt = 0;
        for (size_t k = 0; k + 1 < kept.size(); ++k) {
            const InkPoint a = stroke[kept[k]];
            const InkPoint b = stroke[kept[k + 1]];
            for (size_t i = kept[k] + 1; i < kept[k + 1]; ++i) {
                double d = SquaredDistance(stroke[i], a, b);
                if (d > farthest) {
                    farthest = d;
                    farthestPoint = i;
                    insertAt = k + 1;
                }
            }
        }
        if (farthest < 0)
            break;  // every point is kept already
        kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(insertAt), farthestPoint);
    }
    InkStroke simplified;
    simplified.reserve(kept.size());
    for (size_t index : kept)
        simplified.push_back(stroke[index]);
    return simplified;
}

std::vector<InkStroke> PrepareForRecognition(const std::vector<InkStroke>& strokes) {
    std::vector<InkStroke> prepared;
    for (const InkStroke& stroke : strokes) {
        if (prepared.size() == kMaxRecognisedStrokes)
            break;
        if (!stroke.empty())
            prepared.push_back(SimplifyStroke(stroke));
    }
    return prepared;
}
