// Golden screenshots: the screen of a test compared with a PNG kept under the fixtures, which
// is rewritten only when QV_UPDATE_GOLDEN=1. Every call also writes the screen it got next to
// the test binary (name prefixed "actual-") so that a person can look at it.
#pragma once

#include <string>

#include "gdi/surface.h"

// Adds a test failure when the screen differs from the golden image `name` below the taskbar
// strip (the strip shows the shell's caption, which these tests do not look at).
void CheckGolden(const qv::Surface& screen, const std::string& name);
