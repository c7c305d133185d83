# The SDL backend: the only place that sees SDL's headers.
find_package(SDL2 REQUIRED)
list(APPEND QV_PLATFORM_SOURCES
  backend/sdl/key_map.cpp
  backend/sdl/sdl_backend.cpp
  backend/sdl/sdl_text.cpp
  backend/sdl/window_scale.cpp)
list(APPEND QV_PLATFORM_LIBS SDL2::SDL2)
