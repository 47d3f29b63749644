// Writes a baked font as the engine reads it: a BMFont XML description (info, common,
// pages, chars, kernings) and the PNG atlas page it names.
#pragma once

#include <string>

#include "tools/fontbake/font_baker.h"

namespace fontbake {

// `pageFile` is the name the description records for the atlas (usually the PNG's file name).
bool writeDescription(const BakedFont& font, const std::string& xmlPath,
                      const std::string& pageFile, std::string& error);

bool writeAtlas(const BakedFont& font, const std::string& pngPath, std::string& error);

}  // namespace fontbake
