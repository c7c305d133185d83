// Strokes before the recogniser: simplification keeps both ends and the corners within 16
// points, a character is cut to 50 strokes, and the recogniser gets through a 10,000-point
// zigzag and 200 strokes (which it could not as drawn).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "handwriting/ink.h"
#include "handwriting/recogniser.h"
#include "model_files.h"

namespace {

InkStroke Zigzag(size_t points) {
    InkStroke stroke;
    for (size_t i = 0; i < points; ++i)
        stroke.push_back({i % 2 ? 190 : 10, static_cast<int>(10 + (i * 180) / points)});
    return stroke;
}

TEST(Ink, ShortStrokesStayAsTheyAre) {
    for (size_t n : {0u, 1u, 2u, 16u}) {
        InkStroke stroke = Zigzag(n);
        EXPECT_EQ(SimplifyStroke(stroke), stroke) << n;
    }
}

TEST(Ink, LongStrokesKeepTheirEndsAndCorners) {
    // An L drawn with many points: down, then right. Its corner must survive.
    InkStroke l;
    for (int y = 0; y <= 100; ++y)
        l.push_back({20, y});
    for (int x = 21; x <= 120; ++x)
        l.push_back({x, 100});
    InkStroke simplified = SimplifyStroke(l);
    ASSERT_LE(simplified.size(), kMaxRecognisedPoints);
    EXPECT_EQ(simplified.front(), l.front());
    EXPECT_EQ(simplified.back(), l.back());
    EXPECT_NE(std::find(simplified.begin(), simplified.end(), InkPoint{20, 100}), simplified.end());
    // Points stay in their order along the stroke.
    InkStroke zigzag = Zigzag(10000);
    InkStroke cut = SimplifyStroke(zigzag);
    ASSERT_EQ(cut.size(), kMaxRecognisedPoints);
    EXPECT_EQ(cut.front(), zigzag.front());
    EXPECT_EQ(cut.back(), zigzag.back());
    for (size_t i = 1; i < cut.size(); ++i)
        EXPECT_LE(cut[i - 1].y, cut[i].y);
    // Any maximum below two still keeps both ends.
    EXPECT_EQ(SimplifyStroke(zigzag, 0), (InkStroke{zigzag.front(), zigzag.back()}));
}

TEST(Ink, CharactersAreCutToFiftyStrokes) {
    std::vector<InkStroke> strokes(200, Zigzag(40));
    strokes.insert(strokes.begin(), InkStroke{});  // an empty stroke is left out
    std::vector<InkStroke> prepared = PrepareForRecognition(strokes);
    ASSERT_EQ(prepared.size(), kMaxRecognisedStrokes);
    for (const InkStroke& stroke : prepared)
        EXPECT_EQ(stroke.size(), kMaxRecognisedPoints);
}

TEST(Ink, TheRecogniserGetsThroughZigzagsAndManyStrokes) {
    std::string path = handwriting_test::InstalledModel();
    if (path.empty()) {
        if (std::getenv("CI"))
            FAIL() << "the handwriting model is not installed (scripts/install-deps.sh)";
        GTEST_SKIP() << "the handwriting model is not installed";
    }
    RecogniserOpening opening = OpenZinniaRecogniser(path);
    ASSERT_NE(opening.recogniser, nullptr);
    // Unprepared, a zigzag of 30 points makes the library run out of memory.
    std::vector<std::u16string> one = opening.recogniser->Classify({Zigzag(10000)}, 200, 10);
    EXPECT_EQ(one.size(), 10u);
    std::vector<InkStroke> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({{i % 200, 0}, {i % 200, 199}});
    EXPECT_EQ(opening.recogniser->Classify(many, 200, 10).size(), 10u);
}

}  // namespace
