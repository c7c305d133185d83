# The headless backend: virtual clock, in-memory host clipboard, no window.
list(APPEND QV_PLATFORM_SOURCES backend/headless/headless_backend.cpp)
