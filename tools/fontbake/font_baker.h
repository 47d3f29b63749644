// Bakes a font: rasterises the requested characters, packs them onto one atlas page and
// collects the kerning pairs between them. Writing the files is bmfont_writer's job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fontbake/bake_options.h"
#include "tools/fontbake/glyph_rasterizer.h"

namespace fontbake {

// A glyph's place on the atlas and its metrics, as the BMFont layout records them.
struct AtlasGlyph {
    uint32_t id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
};

struct BakedFont {
    FaceInfo face;
    int pixelSize = 0;
    int padding = 0;
    int spacing = 0;
    int outline = 0;
    bool effects = false;  // outline or shadow colours are stored, not just white
    int atlasWidth = 0;
    int atlasHeight = 0;
    std::vector<uint8_t> atlas;      // atlasWidth * atlasHeight RGBA, straight alpha
    std::vector<AtlasGlyph> glyphs;  // ascending id
    std::vector<KerningPair> kernings;
    std::vector<uint32_t> missing;  // requested characters the font does not have
};

// False with `error` on any bad input: unreadable font, no requested character in the font,
// or glyphs that do not fit the given (or the largest) atlas.
bool bakeFont(const BakeOptions& options, BakedFont& font, std::string& error);

}  // namespace fontbake
