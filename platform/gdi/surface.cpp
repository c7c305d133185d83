// The surface's own storage, the device scale and the surfaces that follow it.
#include "gdi/surface.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "gdi/font_cache.h"

namespace qv {
namespace {

// A surface bigger than this in host pixels (128 MiB) is kept at a lower scale: a window or
// bitmap of the largest device size must not cost gigabytes at a high scale.
constexpr int64_t kMaxHostPixels = 32ll * 1024 * 1024;

// Written only while the registry's mutex is held and read without it. Relaxed order is enough
// because the number stands alone: no other data is published through it.
std::atomic<int> g_scale{1};

// The weak pointers let a surface die with its last real owner. `mutex` guards both other fields,
// and `pruneAt` is the list length at which expired entries are swept out.
struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<Surface>> surfaces;
    size_t pruneAt = 64;
};

// Allocated once and never freed, so the registry stays usable while other static objects are
// being destroyed at exit.
Registry& Surfaces() {
    static Registry* registry = new Registry;
    return *registry;
}

// The host pixel of `from` that host pixel `h` of a surface at `toScale` shows, along one
// axis: the same device pixel, and within it the same share of the block.
int64_t SourceHost(int64_t h, int toScale, int fromScale) {
    // Going from scale 2 to scale 3, h = 5 is device pixel 1 with 2 within its block, giving 1 * 2
    // + 2 * 2 / 3 = 3. As `within` is below toScale, the result can't leave the source block.
    int64_t device = h / toScale;
    int64_t within = h % toScale;
    return device * fromScale + within * fromScale / toScale;
}

}  // namespace

void Surface::Resize(int w, int h, uint32_t fill, int hostScale) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    scale = std::clamp(hostScale, 1, kMaxDeviceScale);
    // One empty side empties both, so an empty surface has a single form, 0 x 0 with no pixels.
    if (width == 0 || height == 0)
        width = height = 0;
    pixels.assign(static_cast<size_t>(HostWidth()) * HostHeight(), fill);
}

void Surface::FillDevice(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t pixel) {
    // Cutting happens in device pixels, before the multiplication by `scale`, so extreme
    // coordinates can't overflow and the rows written stay inside `pixels`.
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, width);
    bottom = std::min<int64_t>(bottom, height);
    if (right <= left || bottom <= top)
        return;
    const int64_t stride = HostWidth();
    for (int64_t y = top * scale; y < bottom * scale; ++y) {
        uint32_t* row = pixels.data() + y * stride;
        std::fill(row + left * scale, row + right * scale, pixel);
    }
}

void Surface::Rescale(int hostScale) {
    hostScale = std::clamp(hostScale, 1, kMaxDeviceScale);
    if (hostScale == scale)
        return;
    // The copy needs the old scale and pixels intact, so both are replaced only after it; they
    // must change together, since every index into `pixels` is computed from `scale`.
    Surface fresh(width, height, 0, hostScale);
    CopyDeviceRect(fresh, 0, 0, *this, 0, 0, width, height);
    scale = hostScale;
    pixels.swap(fresh.pixels);
}

void CopyDeviceRect(Surface& to, int64_t dx, int64_t dy, const Surface& from, int64_t sx,
                    int64_t sy, int64_t cx, int64_t cy) {
    if (cx <= 0 || cy <= 0)
        return;
    const int64_t toStride = to.HostWidth();
    const int64_t fromStride = from.HostWidth();
    // With equal scales the blocks line up, so whole host rows are copied without per-pixel
    // sampling.
    if (to.scale == from.scale) {
        const int64_t k = to.scale;
        const auto rowLength = static_cast<size_t>(cx * k);
        for (int64_t row = 0; row < cy * k; ++row) {
            const uint32_t* in = from.pixels.data() + (sy * k + row) * fromStride + sx * k;
            std::copy(in, in + rowLength, to.pixels.data() + (dy * k + row) * toStride + dx * k);
        }
        return;
    }
    // The loops walk the target's host pixels and look up a source for each, so enlarging leaves
    // no gaps.
    for (int64_t row = 0; row < cy * to.scale; ++row) {
        const int64_t inRow = sy * from.scale + SourceHost(row, to.scale, from.scale);
        const uint32_t* in = from.pixels.data() + inRow * fromStride + sx * from.scale;
        uint32_t* out = to.pixels.data() + (dy * to.scale + row) * toStride + dx * to.scale;
        for (int64_t col = 0; col < cx * to.scale; ++col)
            out[col] = in[SourceHost(col, to.scale, from.scale)];
    }
}

int DeviceScale() {
    return g_scale.load(std::memory_order_relaxed);
}

int SurfaceScaleFor(int width, int height) {
    int scale = DeviceScale();
    const int64_t devicePixels = std::max<int64_t>(int64_t{width} * height, 1);
    // A 2048 x 2048 surface has room for 8 host pixels per device pixel: at device scale 4 it
    // drops past 3 (9 needed) to 2 (4 needed).
    while (scale > 1 && devicePixels * scale * scale > kMaxHostPixels)
        --scale;
    return scale;
}

std::shared_ptr<Surface> NewDeviceSurface(int width, int height, uint32_t fill) {
    auto surface = std::make_shared<Surface>(width, height, fill, SurfaceScaleFor(width, height));
    Registry& r = Surfaces();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Doubling the threshold after a sweep keeps sweeps rare: if 50 of 64 entries survive, the
    // next one waits for 100.
    if (r.surfaces.size() >= r.pruneAt) {
        std::erase_if(r.surfaces, [](const std::weak_ptr<Surface>& s) { return s.expired(); });
        r.pruneAt = std::max<size_t>(64, r.surfaces.size() * 2);
    }
    r.surfaces.push_back(surface);
    return surface;
}

void SetDeviceScale(int scale) {
    scale = std::clamp(scale, 1, kMaxDeviceScale);
    Registry& r = Surfaces();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (scale == DeviceScale())
            return;
        // Stored before the loop because SurfaceScaleFor reads it back for each surface.
        g_scale.store(scale, std::memory_order_relaxed);
        for (const std::weak_ptr<Surface>& weak : r.surfaces)
            if (std::shared_ptr<Surface> surface = weak.lock())
                surface->Rescale(SurfaceScaleFor(surface->width, surface->height));
        std::erase_if(r.surfaces, [](const std::weak_ptr<Surface>& s) { return s.expired(); });
    }
    // Runs after the registry's lock is released, and is skipped when the scale did not change.
    gdi::DropScaledFonts();
}

}  // namespace qv
