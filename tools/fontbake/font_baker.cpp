/*
 * Produces a BakedFont in a fixed order. It opens the face and rasterises each requested code the
 * face has, recording the others as missing. It packs the padded rectangles onto one atlas of the
 * given size or the smallest size that fits, and fills the atlas with the background colour. It
 * then copies each image into its rectangle and collects the kerning pairs, trimming them if
 * asked. The images, rects and present vectors run in parallel by index, which ties each packed
 * rectangle back to its glyph.
 */
#include "tools/fontbake/font_baker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tools/fontbake/atlas_packer.h"

namespace fontbake {

namespace {

// The colour that transparent atlas pixels carry: that of the lowest layer, so that
// filtering at a glyph's edge fades towards it.
uint32_t backgroundColour(const BakeOptions& options) {
    if (options.shadow.enabled) return options.shadow.colour;
    if (options.outline.thickness > 0) return options.outline.colour;
    return 0xFFFFFFFFu;
}

// Copies the image row by row into the atlas at (x, y). The caller adds the padding to x and y, so
// the border keeps the background colour. With atlasWidth 256, x 10 and y 5, row 0 starts at byte
// (5 * 256 + 10) * 4 = 5160.
void blit(const GlyphImage& image, int x, int y, BakedFont& font) {
    for (int row = 0; row < image.height; ++row) {
        const uint8_t* src = &image.rgba[static_cast<size_t>(row) * image.width * 4];
        uint8_t* dst = &font.atlas[(static_cast<size_t>(y + row) * font.atlasWidth + x) * 4];
        std::memcpy(dst, src, static_cast<size_t>(image.width) * 4);
    }
}

}  // namespace

bool bakeFont(const BakeOptions& options, BakedFont& font, std::string& error) {
    GlyphRasterizer rasterizer;
    if (!rasterizer.open(options.fontPath, options.pixelSize, options.outline, error)) return false;

    // Resets the font so that a reused BakedFont keeps no glyphs, kernings or missing codes from
    // an earlier bake.
    font = BakedFont{};
    font.face = rasterizer.info();
    font.pixelSize = options.pixelSize;
    font.padding = options.padding;
    font.spacing = options.spacing;
    font.outline = options.outline.thickness;
    font.effects = options.outline.thickness > 0 || options.shadow.enabled;

    std::vector<GlyphImage> images;
    std::vector<uint32_t> present;
    for (uint32_t code : options.codes) {
        if (!rasterizer.hasGlyph(code)) {
            font.missing.push_back(code);
            continue;
        }
        GlyphImage image;
        if (!rasterizer.render(code, options.outline, options.shadow, image, error)) return false;
        images.push_back(std::move(image));
        present.push_back(code);
    }
    if (images.empty()) {
        error = "the font has none of the requested characters";
        return false;
    }

    // Padding is part of each glyph's rectangle (so a quad's edge samples transparent
    // pixels); spacing only separates rectangles.
    std::vector<PackRect> rects(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // Empty images, such as a space, keep a 0x0 rectangle, which later marks them as having no
        // place on the atlas.
        if (images[i].width == 0 || images[i].height == 0) continue;
        rects[i].width = images[i].width + 2 * options.padding;
        rects[i].height = images[i].height + 2 * options.padding;
    }
    const AtlasPacker packer(options.spacing);
    if (options.atlasWidth > 0) {
        if (!packer.pack(rects, options.atlasWidth, options.atlasHeight)) {
            error = "the glyphs do not fit an atlas of " + std::to_string(options.atlasWidth) +
                    "x" + std::to_string(options.atlasHeight) + " pixels";
            return false;
        }
        font.atlasWidth = options.atlasWidth;
        font.atlasHeight = options.atlasHeight;
    } else if (!packer.packSmallest(rects, AtlasPacker::kMaxSide, font.atlasWidth,
                                    font.atlasHeight)) {
        error = "the glyphs do not fit one atlas page of " + std::to_string(AtlasPacker::kMaxSide) +
                "x" + std::to_string(AtlasPacker::kMaxSide) + " pixels";
        return false;
    }

    // Every pixel starts with alpha 0 and with the RGB bytes of the lowest layer's ARGB colour, so
    // filtering around and between glyphs blends towards that colour.
    const uint32_t bg = backgroundColour(options);
    font.atlas.resize(static_cast<size_t>(font.atlasWidth) * font.atlasHeight * 4);
    for (size_t i = 0; i < font.atlas.size(); i += 4) {
        font.atlas[i] = static_cast<uint8_t>((bg >> 16) & 0xFF);
        font.atlas[i + 1] = static_cast<uint8_t>((bg >> 8) & 0xFF);
        font.atlas[i + 2] = static_cast<uint8_t>(bg & 0xFF);
        font.atlas[i + 3] = 0;
    }

    for (size_t i = 0; i < images.size(); ++i) {
        const GlyphImage& image = images[i];
        AtlasGlyph g;
        g.id = image.code;
        g.xadvance = image.xadvance;
        // The offsets move back by the padding because the rectangle begins padding pixels before
        // the image. An image xoffset of 2 with padding 1 gives 1, so the glyph still lands where
        // the rasteriser put it. Glyphs without a rectangle keep only their advance.
        if (rects[i].width > 0) {
            g.x = rects[i].x;
            g.y = rects[i].y;
            g.width = rects[i].width;
            g.height = rects[i].height;
            g.xoffset = image.xoffset - options.padding;
            g.yoffset = image.yoffset - options.padding;
            blit(image, g.x + options.padding, g.y + options.padding, font);
        }
        font.glyphs.push_back(g);
    }
    font.kernings = rasterizer.kerning(present);
    // Keeps only pairs whose size is at most maxKerning. With 3, amounts -3 and 2 stay while -4
    // and 5 go. Because the rasteriser returns only non-zero amounts, 0 removes every pair.
    if (options.maxKerning >= 0) {
        std::erase_if(font.kernings, [&](const KerningPair& k) {
            return std::abs(k.amount) > options.maxKerning;
        });
    }
    return true;
}

}  // namespace fontbake
