// The fixture of the control tests: the controls program started through the test kit, with
// its record cleared, and helpers to read it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_program.h"
#include "testkit/testkit.h"

namespace controls_test {

// A filter's pairs with their inner zeros (the program adds the last zero).
template <size_t N>
std::u16string FilterPairs(const char16_t (&pairs)[N]) {
    return std::u16string(pairs, N - 1);
}

// The height of a list row (combobox list, file list): the default font's text height + 2.
inline int ListRowHeight() {
    HDC dc = GetDC(nullptr);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    ReleaseDC(nullptr, dc);
    return static_cast<int>(tm.tmHeight) + 2;
}

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            Record& r = Recorded();
            std::lock_guard<std::mutex> lock(r.mutex);
            r.mainCommands.clear();
            r.dialogMessages.clear();
            r.dialogResult = -100;
            r.messageBoxResult = -100;
            r.saveResult = -1;
            r.savePath.clear();
            r.saveInitial.clear();
            r.saveFlags = OFN_PATHMUSTEXIST;
            r.saveMaxFile = 512;
            r.saveFilter = FilterPairs(u"*.txt\0*.txt\0");
            r.saveFilterIndex = 0;
            r.saveDefExt = u".txt";
        }
        ASSERT_TRUE(program.Start(ControlsMain));
        main = program.Find(u"QvControlsTest", nullptr);
        ASSERT_NE(main, nullptr);
    }

    HWND Item(int id) const { return GetDlgItem(main, id); }

    // The notification codes the main window got from one control, in order.
    std::vector<int> CodesFrom(int id) {
        std::vector<int> codes;
        std::lock_guard<std::mutex> lock(Recorded().mutex);
        for (const Seen& s : Recorded().mainCommands)
            if (LOWORD(s.wParam) == id)
                codes.push_back(HIWORD(s.wParam));
        return codes;
    }
    int CountCode(int id, int code) {
        int n = 0;
        for (int c : CodesFrom(id))
            n += c == code;
        return n;
    }

    qv::testkit::Program program;
    HWND main = nullptr;
};

}  // namespace controls_test
