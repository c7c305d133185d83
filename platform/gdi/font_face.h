// Face matching through fontconfig: a face name (UTF-16, as the program gives it) becomes a
// font file and face index. "宋体", "System", an empty name and any name that matches no
// installed family all give the device's Song face (AR PL UMing); the fall-back face for
// glyphs a face lacks is WenQuanYi Micro Hei. Thread-safe; results are cached.
#pragma once

#include <string>

namespace qv::gdi {

struct FaceFile {
    std::string path;    // empty when nothing at all could be found
    int index = 0;       // face index within a collection
    std::string family;  // the family name as fontconfig reports it
    bool bold = false;   // the file itself is bold (nothing to synthesise)
    bool italic = false;
};

FaceFile ResolveFace(const std::u16string& name, bool bold, bool italic);
FaceFile FallbackFace();

}  // namespace qv::gdi
