// The backend in use. The headless backend is the default until the layer's main (or a test)
// selects another, so that nothing ever runs against a backend that was not opened.
#include <atomic>

#include "backend/backend.h"

namespace qv {
namespace {

std::atomic<const Backend*> g_backend{nullptr};

}  // namespace

const Backend& ActiveBackend() {
    const Backend* backend = g_backend.load(std::memory_order_acquire);
    return backend ? *backend : kHeadlessBackend;
}

void SelectBackend(const Backend* backend) {
    g_backend.store(backend, std::memory_order_release);
}

}  // namespace qv
