// Small, exactly known GUI assets for tests: multi-frame texture strips of solid colours and
// a block font whose every printable ASCII glyph is a solid rectangle, written into a
// temporary data root. Pixel probes can then tell which frame or glyph was drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/temp_root.h"

namespace kit {

// A PNG of frames side by side, frame k filled with colours[k] (ARGB); returns its path.
std::string writeStrip(const TempRoot& root, const std::string& name, const std::vector<std::uint32_t>& colours,
                       int frameWidth, int height);

// A BMFont description `xmlName` and its all-white texture `pngName`: glyphs 32..126, each
// `glyphWidth` x `glyphHeight` (the space has no pixels), advance glyphWidth + 2, line height
// glyphHeight + 4.
void writeBlockFont(const TempRoot& root, const std::string& xmlName, const std::string& pngName,
                    int glyphWidth = 8, int glyphHeight = 12);

}  // namespace kit
