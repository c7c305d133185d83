// PNG files, and whole-picture checks against golden images. A golden image is rewritten only
// when QV_UPDATE_GOLDEN=1 is set; otherwise a difference fails and the picture drawn is left
// beside the test's working directory for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gdi_test_util.h"

using qv::test::Canvas;

namespace {

std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

TEST(Png, RoundTripAndDamagedFiles) {
    qv::Surface s(3, 2, 0x00123456);
    s.pixels[4] = 0x00FF0000;
    std::string path = TempPath("qv_gdi_roundtrip.png");
    ASSERT_TRUE(qv::SavePng(s, path));
    qv::Surface back;
    ASSERT_TRUE(qv::LoadPng(path, back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, s.pixels);
    // A cut-off file and a file that is no PNG fail and leave no half-read surface behind.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string cut = TempPath("qv_gdi_cut.png");
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size() / 2));
    qv::Surface other(1, 1, 7);
    EXPECT_FALSE(qv::LoadPng(cut, other));
    EXPECT_EQ(other.pixels.size(), 1u);
    std::ofstream(cut, std::ios::binary) << "not a picture";
    EXPECT_FALSE(qv::LoadPng(cut, other));
    EXPECT_FALSE(qv::LoadPng(TempPath("qv_gdi_no_such_file.png"), other));
    EXPECT_FALSE(qv::SavePng(qv::Surface(), path));
    std::remove(path.c_str());
    std::remove(cut.c_str());
}

HFONT MakeFont(LONG height, LONG weight, BYTE quality, bool italic = false,
               bool underline = false) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfQuality = quality;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfCharSet = GB2312_CHARSET;
    const char16_t face[] = u"宋体";
    for (int i = 0; i < 2; ++i)
        lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

void Line(HDC dc, int y, const std::u16string& text) {
    ExtTextOutW(dc, 4, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
}

// A screen-width sample of what the program draws: text in each quality and style, a
// highlighted band, the fall-back face, and tree lines with a group box.
void DrawSample(HDC dc) {
    RECT all{0, 0, 240, 160};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    struct Row {
        HFONT font;
        const char16_t* text;
    };
    Row rows[] = {
        {MakeFont(-12, 0, DEFAULT_QUALITY), u"汉语词典 Quelvar 12 像素点阵"},
        {MakeFont(-12, 0, CLEARTYPE_COMPAT_QUALITY), u"汉语词典 Quelvar 12 灰度轮廓"},
        {MakeFont(-12, FW_BOLD, DEFAULT_QUALITY), u"汉语词典 Quelvar 粗体"},
        {MakeFont(-16, 0, DEFAULT_QUALITY), u"十六像素 Sixteen"},
        {MakeFont(-12, 0, DEFAULT_QUALITY, true, true), u"斜体下划线 italic"},
        {MakeFont(-12, 0, DEFAULT_QUALITY), u"한국어 fallback 字"},
    };
    int y = 2;
    for (const Row& row : rows) {
        HGDIOBJ old = SelectObject(dc, row.font);
        Line(dc, y, row.text);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        y += tm.tmHeight + 2;
        SelectObject(dc, old);
        DeleteObject(row.font);
    }
    // A highlighted band, as a selected list row.
    SetBkColor(dc, RGB(0, 0, 128));
    SetTextColor(dc, RGB(255, 255, 255));
    RECT band{0, y, 240, y + 13};
    ExtTextOutW(dc, 20, y, ETO_OPAQUE, &band, u"选中的行", 4, nullptr);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    y += 15;
    // Tree decoration: a vertical line, a box with a plus sign, a stub.
    HBRUSH grey = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
    RECT vertical{6, y, 7, y + 13};
    FillRect(dc, &vertical, grey);
    RECT stub{6, y + 6, 13, y + 7};
    FillRect(dc, &stub, grey);
    Rectangle(dc, 16, y + 3, 25, y + 12);
    MoveToEx(dc, 18, y + 7, nullptr);
    LineTo(dc, 23, y + 7);
    MoveToEx(dc, 20, y + 5, nullptr);
    LineTo(dc, 20, y + 10);
    MoveToEx(dc, 30, y + 1, nullptr);
    LineTo(dc, 60, y + 12);
}

TEST(Golden, TextAndShapesSample) {
    Canvas c(240, 160);
    DrawSample(c.dc);
    std::string golden = std::string(QV_GDI_GOLDEN_DIR) + "/text_sample.png";
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(qv::SavePng(*c.surface, golden));
        GTEST_SKIP() << "golden image rewritten: " << golden;
    }
    qv::Surface expected;
    ASSERT_TRUE(qv::LoadPng(golden, expected)) << golden;
    if (expected.pixels != c.surface->pixels) {
        qv::SavePng(*c.surface, "text_sample.actual.png");
        FAIL() << "differs from " << golden << "; drawn picture saved as text_sample.actual.png";
    }
}

}  // namespace
