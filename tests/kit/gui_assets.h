// Small, exactly known GUI assets for tests: multi-frame texture strips of solid colours and
// a block font whose every printable ASCII glyph is a solid rectangle. Pixel probes can then
// tell which frame or glyph was drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/temp_root.h"
#include "kit/texture_root.h"

namespace kit {

// The colour of pixel x of a strip of frames side by side, frame k filled with colours[k].
std::uint32_t stripColour(const std::vector<std::uint32_t>& colours, int frameWidth, int x);

// A strip as a texture of `textures`.
void addStrip(TextureRoot& textures, const std::string& name, const std::vector<std::uint32_t>& colours,
              int frameWidth, int height);
// A strip as a PNG file in `root` (for tools that read a data root themselves); returns its path.
std::string writeStrip(const TempRoot& root, const std::string& name, const std::vector<std::uint32_t>& colours,
                       int frameWidth, int height);

// The BMFont description of the block font: glyphs 32..126 of glyphWidth x glyphHeight at the
// texture's upper-left corner (the space has no pixels), advance glyphWidth + 2, line height
// glyphHeight + 4, on a 64 x 64 texture named `pngName`.
std::string blockFontXml(const std::string& pngName, int glyphWidth = 8, int glyphHeight = 12);
// The block font's description `xmlName` and its all-white texture `pngName`.
void addBlockFont(TextureRoot& textures, const std::string& xmlName, const std::string& pngName);

}  // namespace kit
