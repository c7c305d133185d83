/*
 * Saves the screen before anything can stop the check, so a failed comparison still leaves an
 * image to look at, then either replaces the golden or compares sizes and pixels with it.
 */
#include "screenshot_check.h"

#include "backend/backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

void CheckGolden(const qv::Surface& screen, const std::string& name) {
    std::string golden = std::string(QV_FIXTURES_DIR) + "/controls_lists/" + name;
    std::string actual = std::string(QV_BIN_DIR) + "/actual-" + name;
    EXPECT_TRUE(qv::SavePng(screen, actual)) << actual;
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    if (update && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(qv::SavePng(screen, golden)) << golden;
        return;
    }
    qv::Surface expected;
    ASSERT_TRUE(qv::LoadPng(golden, expected))
        << "no golden image " << golden << " (run with QV_UPDATE_GOLDEN=1 to write it)";
    // The loop below reads both surfaces with the bounds of `screen`, so unequal sizes have to end
    // the check here.
    ASSERT_EQ(expected.width, screen.width);
    ASSERT_EQ(expected.height, screen.height);
    int differing = 0;
    // Set at the first unequal pixel in row order; stays (-1, -1) when none differs.
    int firstX = -1, firstY = -1;
    for (int y = qv::kTaskbarHeight; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (expected.At(x, y) != screen.At(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    EXPECT_EQ(differing, 0) << name << ": first difference at (" << firstX << ", " << firstY
                            << "); see " << actual;
}
