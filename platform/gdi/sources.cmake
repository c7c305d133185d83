# Drawing: device contexts, objects, rasteriser, fonts (fontconfig + FreeType), PNG files.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QV_GDI_DEPS REQUIRED IMPORTED_TARGET fontconfig freetype2 libpng)
list(APPEND QV_PLATFORM_SOURCES
  gdi/device_context.cpp
  gdi/font_cache.cpp
  gdi/font_face.cpp
  gdi/line_break.cpp
  gdi/objects.cpp
  gdi/png.cpp
  gdi/raster.cpp
  gdi/surface.cpp
  gdi/text.cpp
)
list(APPEND QV_PLATFORM_LIBS PkgConfig::QV_GDI_DEPS)
