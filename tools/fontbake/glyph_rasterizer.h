// Turns the glyphs of one TrueType/OpenType face at one pixel size into antialiased RGBA
// images, and reads the face's kerning pairs, through FreeType.
//
// Glyphs are white; coverage goes into alpha. An optional outline and drop shadow are drawn
// as layers under the white fill, so the engine's vertex colour still tints the fill.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/fontbake/bake_options.h"

namespace fontbake {

struct GlyphImage {
    uint32_t code = 0;
    int width = 0;  // 0 x 0 for glyphs that draw nothing (space)
    int height = 0;
    int xoffset = 0;  // pen position to the image's left edge
    int yoffset = 0;  // top of the line to the image's top edge
    int xadvance = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, straight (not premultiplied) alpha
};

struct KerningPair {
    uint32_t first = 0;
    uint32_t second = 0;
    int amount = 0;  // pixels, usually negative
};

struct FaceInfo {
    std::string family;
    bool bold = false;
    bool italic = false;
    int lineHeight = 0;  // baseline to baseline
    int base = 0;        // top of the line to the baseline
};

class GlyphRasterizer {
public:
    GlyphRasterizer();
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    // Opens the face at `pixelSize` pixels per em. The outline, when set, widens every line
    // so outlined lines do not overlap.
    bool open(const std::string& path, int pixelSize, const OutlineStyle& outline,
              std::string& error);

    const FaceInfo& info() const { return info_; }
    bool hasGlyph(uint32_t code) const;

    bool render(uint32_t code, const OutlineStyle& outline, const ShadowStyle& shadow,
                GlyphImage& out, std::string& error) const;

    // Every non-zero pair among `codes`, in (first, second) order.
    std::vector<KerningPair> kerning(const std::vector<uint32_t>& codes) const;

private:
    struct FreeTypeState;
    std::unique_ptr<FreeTypeState> ft_;
    FaceInfo info_;
};

}  // namespace fontbake
