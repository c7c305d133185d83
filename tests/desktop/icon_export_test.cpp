// The icons of the desktop entry: quelvar-icon writes the program's own icon 101, scaled up by
// whole numbers, with its transparent pixels transparent.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "test_files.h"

namespace {

// Gives the tool's exit status, or -1 when it did not exit normally or could not be started. The
// arguments go through the shell as they stand, so callers quote paths themselves.
int RunTool(const std::string& arguments) {
    std::string command =
        "'" + std::string(QV_BIN_DIR) + "/quelvar-icon' " + arguments + " >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The PNG file as RGBA bytes; false when it cannot be read.
bool ReadRgba(const std::string& path, int& width, int& height, std::vector<png_byte>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Must be set before the buffer is sized: PNG_IMAGE_SIZE follows the format, four bytes a
    // pixel here, so a 32 x 32 icon takes 4096 bytes.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    bool ok = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

TEST(IconExport, WritesTheProgramsIconScaledUp) {
    ASSERT_TRUE(RegisterProgramResources());
    const QvImageResource* icon =
        QvIconImage(LoadIconW(QvProgramInstance(), MAKEINTRESOURCEW(IDI_APP)));
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->width, 32);
    qvtest::TempDir dir;
    ASSERT_EQ(RunTool("'" + dir.host() + "' 32 96"), 0);
    for (int size : {32, 96}) {
        const int factor = size / 32;
        int width = 0, height = 0;
        std::vector<png_byte> rgba;
        const std::string path =
            dir.Host(std::to_string(size) + "x" + std::to_string(size) + "/apps/quelvar.png");
        ASSERT_TRUE(ReadRgba(path, width, height, rgba)) << path;
        ASSERT_EQ(width, size);
        ASSERT_EQ(height, size);
        // Mismatches are counted, so a bad image gives one failure per size and not thousands.
        int transparent = 0, wrong = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Whole division leads each factor x factor block back to one source pixel: at
                // size 96, x = 35 and y = 4 give column 11 of row 1, index 43.
                const uint32_t pixel = icon->pixels[(y / factor) * 32 + x / factor];
                const png_byte* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
                // Only alpha counts here; the colour under a transparent pixel may be anything.
                if (pixel == kQvTransparentPixel) {
                    ++transparent;
                    wrong += p[3] != 0;
                } else {
                    const uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
                    // rgb has a zero top byte, so an opaque source pixel must be 0x00RRGGBB to
                    // match.
                    wrong += p[3] != 0xFF || rgb != pixel;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << size;
        EXPECT_GT(transparent, 0) << size;  // the corners show what lies below
        EXPECT_LT(transparent, size * size / 2) << size;
    }
}

TEST(IconExport, RefusesSizesThatAreNoWholeMultiple) {
    qvtest::TempDir dir;
    // 2048 is 64 times 32 and is still refused, so being a multiple is not enough.
    for (const char* size : {"48", "0", "-32", "abc", "2048"})
        EXPECT_EQ(RunTool("'" + dir.host() + "' " + size), 2) << size;
    EXPECT_EQ(RunTool("'" + dir.host() + "'"), 2);
}

}  // namespace
