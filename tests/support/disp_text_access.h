// What tests set in a text display's state that no public operation of it sets without a
// window or a dictionary: a selection, a scroll position, the record of the entry on show.
#pragma once

#include "textview/disp_text.h"

struct DispTextTestAccess {
    static void Select(CDispText& text, POINT start, POINT end) {
        text.selStart = start;
        text.selEnd = end;
    }
    static void ScrollTo(CDispText& text, int32_t y) { text.scrollY = y; }
    // Forgets the title of the entry on show, so that a test sees whether one is shown anew.
    static void ForgetShownTitle(CDispText& text) { text.shown.shownTitle.clear(); }
};
