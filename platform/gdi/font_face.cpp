// Face matching through fontconfig, cached by request.
#include "gdi/font_face.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "kernel/utf.h"

namespace qv::gdi {
namespace {

constexpr const char* kSongFamily = "AR PL UMing CN";
constexpr const char* kFallbackFamily = "WenQuanYi Micro Hei";

std::mutex& Mutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// fontconfig's configuration, loaded at the first match and released at exit (so that leak
// checkers see no loose ends). Called with Mutex() held.
FcConfig* loadedConfig = nullptr;
bool configTried = false;

void ReleaseConfig() {
    std::lock_guard<std::mutex> lock(Mutex());
    if (loadedConfig)
        FcConfigDestroy(loadedConfig);
    loadedConfig = nullptr;
}

FcConfig* Config() {
    if (!configTried) {
        configTried = true;
        loadedConfig = FcInitLoadConfigAndFonts();
        if (loadedConfig)
            std::atexit(ReleaseConfig);
    }
    return loadedConfig;
}

// True when `font` lists `family` among its family names (ASCII letter case ignored, as
// fontconfig itself compares them).
bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
            return true;
    }
    return false;
}

// The best font for a family; `exact` asks that the result really carries that family (a
// fontconfig match always returns something). An empty result when there is none.
FaceFile Match(const std::string& family, bool bold, bool italic, bool exact) {
    FaceFile result;
    FcConfig* config = Config();
    if (!config)
        return result;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return result;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult outcome = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &outcome);
    FcPatternDestroy(pattern);
    if (!font)
        return result;
    FcChar8* file = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
        (!exact || HasFamily(font, family))) {
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        result.path = reinterpret_cast<const char*>(file);
        result.index = index;
        if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch)
            result.family = reinterpret_cast<const char*>(name);
        // fontconfig marks a light face it would embolden or slant itself as bold or italic;
        // such a face is not, and the drawing code synthesises the style instead.
        FcBool embolden = FcFalse;
        FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden);
        FcMatrix* matrix = nullptr;
        bool slanted = FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch;
        result.bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
        result.italic = slant != FC_SLANT_ROMAN && !slanted;
    }
    FcPatternDestroy(font);
    return result;
}

bool IsSongName(const std::u16string& name) {
    return name.empty() || name == u"宋体" || name == u"新宋体" || name == u"System" ||
           name == u"SimSun" || name == u"NSimSun";
}

FaceFile SongFace(bool bold, bool italic) {
    FaceFile face = Match(kSongFamily, bold, italic, true);
    if (face.path.empty())
        face = Match("serif", bold, italic, false);
    return face;
}

}  // namespace

FaceFile ResolveFace(const std::u16string& name, bool bold, bool italic) {
    std::lock_guard<std::mutex> lock(Mutex());
    static auto* cache = new std::map<std::tuple<std::u16string, bool, bool>, FaceFile>;
    auto key = std::make_tuple(name, bold, italic);
    auto found = cache->find(key);
    if (found != cache->end())
        return found->second;
    FaceFile face;
    if (!IsSongName(name))
        face = Match(Utf16ToUtf8(name), bold, italic, true);
    if (face.path.empty())
        face = SongFace(bold, italic);
    cache->emplace(key, face);
    return face;
}

FaceFile FallbackFace() {
    std::lock_guard<std::mutex> lock(Mutex());
    static const FaceFile face = Match(kFallbackFamily, false, false, true);
    return face;
}

}  // namespace qv::gdi
