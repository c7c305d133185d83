// PNG files of surfaces, through libpng's simplified interface (which checks every chunk of
// what it reads, so a damaged file fails cleanly).
#include <png.h>

#include <vector>

#include "gdi/surface.h"

namespace qv {

bool SavePng(const Surface& surface, const std::string& hostPath) {
    if (surface.width <= 0 || surface.height <= 0)
        return false;
    // The image is written at host size, so the buffer must hold exactly that many pixels, or
    // libpng would read past the end of rgb.
    if (surface.pixels.size() != static_cast<size_t>(surface.HostWidth()) * surface.HostHeight())
        return false;
    std::vector<uint8_t> rgb(surface.pixels.size() * 3);
    for (size_t i = 0; i < surface.pixels.size(); ++i) {
        uint32_t p = surface.pixels[i];
        // Pixels are 0x00RRGGBB: 0x00123456 becomes the bytes 12, 34, 56.
        rgb[i * 3] = static_cast<uint8_t>(p >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(p);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.HostWidth());
    image.height = static_cast<png_uint_32>(surface.HostHeight());
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng the rows are tightly packed, as rgb is.
    bool ok = png_image_write_to_file(&image, hostPath.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// The surface is resized only after the whole file has decoded, so a failed load leaves the
// caller's picture as it was.
bool LoadPng(const std::string& hostPath, Surface& surface) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, hostPath.c_str()))
        return false;
    // Golden images are screen-sized; a huge header is a broken file, not a picture to load.
    constexpr png_uint_32 kMaxSide = 16384;
    // Checked from the header, before the pixel buffer is allocated. 16384 x 4096 is exactly the
    // limit and passes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide ||
        static_cast<uint64_t>(image.width) * image.height > 64ull * 1024 * 1024) {
        png_image_free(&image);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it, and before the
    // read finishes, which converts to it; grey or palette files thus also arrive as three bytes
    // per pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    surface.Resize(static_cast<int>(image.width), static_cast<int>(image.height), 0);
    for (size_t i = 0; i < surface.pixels.size(); ++i)
        surface.pixels[i] =
            (uint32_t{rgb[i * 3]} << 16) | (uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    return true;
}

}  // namespace qv
