// quelvar-icon: writes the program's own icon (icon 101 of its resources) as PNG files for
// the desktop's icon theme, at whole multiples of its size so that every pixel stays sharp:
//
//     quelvar-icon OUTDIR SIZE...
//
// writes OUTDIR/SIZExSIZE/apps/quelvar.png for each SIZE (a multiple of the icon's width),
// with the icon's transparent pixels fully transparent. Exit status 0, or 2 with a message.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/resource_ids.h"

namespace {

// The icon scaled up `factor` times, as RGBA bytes.
std::vector<png_byte> ScaledRgba(const QvImageResource& icon, int factor) {
    const int width = icon.width * factor, height = icon.height * factor;
    std::vector<png_byte> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = icon.pixels[(y / factor) * icon.width + x / factor];
            png_byte* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            if (pixel == kQvTransparentPixel)
                continue;  // stays 0, 0, 0, 0
            out[0] = static_cast<png_byte>(pixel >> 16);
            out[1] = static_cast<png_byte>(pixel >> 8);
            out[2] = static_cast<png_byte>(pixel);
            out[3] = 0xFF;
        }
    }
    return rgba;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<png_byte>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: quelvar-icon OUTDIR SIZE...\n", stderr);
        return 2;
    }
    RegisterProgramResources();
    const QvImageResource* icon =
        QvIconImage(LoadIconW(QvProgramInstance(), MAKEINTRESOURCEW(IDI_APP)));
    if (!icon || icon->width <= 0 || icon->width != icon->height) {
        fputs("quelvar-icon: the program has no square icon 101\n", stderr);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        long size = strtol(argv[i], &end, 10);
        if (*end || size <= 0 || size > 1024 || size % icon->width != 0) {
            fprintf(stderr, "quelvar-icon: size %s is not a multiple of %d up to 1024\n", argv[i],
                    icon->width);
            return 2;
        }
        const int factor = static_cast<int>(size) / icon->width;
        const std::string folder = std::string(argv[1]) + "/" + std::to_string(size) + "x" +
                                   std::to_string(size) + "/apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string path = folder + "/quelvar.png";
        if (error || !WritePng(path, static_cast<int>(size), static_cast<int>(size),
                               ScaledRgba(*icon, factor))) {
            fprintf(stderr, "quelvar-icon: cannot write %s\n", path.c_str());
            return 2;
        }
    }
    return 0;
}
