/*
 * Uses FreeType to turn Unicode codes into coloured RGBA glyph images. open loads a scalable face
 * at the pixel size, selects its Unicode map, builds a stroker when an outline is wanted, and
 * derives the base and line height. hasGlyph, render and kerning all read that face, so they
 * depend on a successful open. render turns one glyph into coverage layers (an optional shadow, an
 * optional outline ring and a white fill), and composite merges them bottom to top into one
 * straight-alpha image. kerning asks FreeType about every ordered pair of the given codes.
 */
#include "tools/fontbake/glyph_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace fontbake {

namespace {

struct LibraryDeleter {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct GlyphDeleter {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
struct StrokerDeleter {
    void operator()(FT_Stroker stroker) const { FT_Stroker_Done(stroker); }
};
using GlyphPtr = std::unique_ptr<std::remove_pointer_t<FT_Glyph>, GlyphDeleter>;

// FreeType positions are 26.6 fixed point, 64 units per pixel: roundedPixels(96) is lround(1.5) =
// 2, and ceilPixels(65) is 2.
int roundedPixels(FT_Pos v26_6) { return static_cast<int>(std::lround(v26_6 / 64.0)); }
int ceilPixels(FT_Pos v26_6) { return static_cast<int>(std::ceil(v26_6 / 64.0)); }

// One coverage bitmap placed in FreeType's y-up pixel space: `left` is the x of its first
// column, `top` the y of its first row, both relative to the pen on the baseline.
struct Layer {
    std::vector<uint8_t> coverage;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    uint32_t colour = 0xFFFFFFFFu;  // ARGB

    // Reads outside the bitmap as 0, so composite can sample every layer over the union of all
    // their bounds.
    uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return coverage[static_cast<size_t>(y) * width + x];
    }
};

// Renders a glyph (consumed) to a grey-scale layer.
bool toLayer(GlyphPtr glyph, uint32_t colour, Layer& layer) {
    // Ownership is released because FT_Glyph_To_Bitmap replaces raw with a new bitmap glyph and,
    // with its last argument 1, frees the glyph it was given. On failure, raw is freed here.
    FT_Glyph raw = glyph.release();
    if (FT_Glyph_To_Bitmap(&raw, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(raw);
        return false;
    }
    GlyphPtr owned(raw);
    const auto* bmp = reinterpret_cast<FT_BitmapGlyph>(raw);
    if (bmp->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bmp->bitmap.rows > 0) return false;
    layer.width = static_cast<int>(bmp->bitmap.width);
    layer.height = static_cast<int>(bmp->bitmap.rows);
    layer.left = bmp->left;
    layer.top = bmp->top;
    layer.colour = colour;
    layer.coverage.resize(static_cast<size_t>(layer.width) * layer.height);
    // Copies row by row because the bitmap pitch can be larger than its width, while the layer
    // keeps a tight width * height buffer.
    for (int y = 0; y < layer.height; ++y) {
        const uint8_t* row = bmp->bitmap.buffer + static_cast<ptrdiff_t>(y) * bmp->bitmap.pitch;
        std::copy(row, row + layer.width,
                  layer.coverage.begin() + static_cast<ptrdiff_t>(y) * layer.width);
    }
    return true;
}

// Composites the layers (first = bottom) with the "over" operator in straight alpha.
// Fully transparent pixels take the bottom layer's colour so that linear filtering at glyph
// edges blends towards the right colour instead of towards black.
void composite(const std::vector<Layer>& layers, int& left, int& top, GlyphImage& out) {
    // The union box stays y-up: maxTop is the highest top and minBottom the lowest (top - height).
    // A fill at left 1, top 10, 8x10 and a ring at left 0, top 11, 10x12 give minX 0, maxX 10,
    // maxTop 11 and minBottom -1, which is a 10x12 image.
    int minX = 0, maxX = 0, maxTop = 0, minBottom = 0;
    bool any = false;
    for (const Layer& l : layers) {
        if (l.width == 0 || l.height == 0) continue;
        if (!any) {
            minX = l.left;
            maxX = l.left + l.width;
            maxTop = l.top;
            minBottom = l.top - l.height;
            any = true;
            continue;
        }
        minX = std::min(minX, l.left);
        maxX = std::max(maxX, l.left + l.width);
        maxTop = std::max(maxTop, l.top);
        minBottom = std::min(minBottom, l.top - l.height);
    }
    // With no non-empty layer, as for a space, the image is 0x0 and both offsets are 0.
    if (!any) {
        out.width = out.height = 0;
        out.rgba.clear();
        left = top = 0;
        return;
    }
    out.width = maxX - minX;
    out.height = maxTop - minBottom;
    left = minX;
    top = maxTop;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);

    const uint32_t bottomColour = layers.front().colour;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Layer& l : layers) {
                // Image pixel (x, y) maps to layer column x + minX - l.left and to row y - (maxTop
                // - l.top), because rows count downward from each layer's top.
                const uint8_t cov = l.at(x + minX - l.left, y - (maxTop - l.top));
                if (cov == 0) continue;
                const float sa = (cov / 255.0f) * (((l.colour >> 24) & 0xFF) / 255.0f);
                const float sr = ((l.colour >> 16) & 0xFF) / 255.0f;
                const float sg = ((l.colour >> 8) & 0xFF) / 255.0f;
                const float sb = (l.colour & 0xFF) / 255.0f;
                // This is "over" in straight alpha: oa = sa + a(1 - sa), and each channel is the
                // alpha-weighted mix divided by oa. A white fill at half coverage over opaque
                // black gives oa 1 and r = (1 * 0.5 + 0 * 1 * 0.5) / 1 = 0.5.
                const float oa = sa + a * (1.0f - sa);
                if (oa <= 0.0f) continue;
                r = (sr * sa + r * a * (1.0f - sa)) / oa;
                g = (sg * sa + g * a * (1.0f - sa)) / oa;
                b = (sb * sa + b * a * (1.0f - sa)) / oa;
                a = oa;
            }
            uint8_t* px = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            if (a <= 0.0f) {
                px[0] = static_cast<uint8_t>((bottomColour >> 16) & 0xFF);
                px[1] = static_cast<uint8_t>((bottomColour >> 8) & 0xFF);
                px[2] = static_cast<uint8_t>(bottomColour & 0xFF);
                px[3] = 0;
                continue;
            }
            px[0] = static_cast<uint8_t>(std::lround(r * 255.0f));
            px[1] = static_cast<uint8_t>(std::lround(g * 255.0f));
            px[2] = static_cast<uint8_t>(std::lround(b * 255.0f));
            px[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
}

}  // namespace

struct GlyphRasterizer::FreeTypeState {
    std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter> library;
    std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter> face;
    std::unique_ptr<std::remove_pointer_t<FT_Stroker>, StrokerDeleter> stroker;
};

GlyphRasterizer::GlyphRasterizer() : ft_(std::make_unique<FreeTypeState>()) {}
GlyphRasterizer::~GlyphRasterizer() {
    // Children before the library that owns them.
    ft_->stroker.reset();
    ft_->face.reset();
    ft_->library.reset();
}

bool GlyphRasterizer::open(const std::string& path, int pixelSize, const OutlineStyle& outline,
                           std::string& error) {
    std::error_code ec;
    // Checks the path first, with an error_code, so that a bad path yields a message instead of an
    // exception.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "font file \"" + path + "\" does not exist or is not a file";
        return false;
    }
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error = "cannot initialise FreeType";
        return false;
    }
    ft_->library.reset(lib);

    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        error = "\"" + path + "\" is not a font FreeType can read";
        return false;
    }
    ft_->face.reset(face);
    if (!FT_IS_SCALABLE(face)) {
        error = "\"" + path + "\" is not a scalable (outline) font";
        return false;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        error = "\"" + path + "\" has no Unicode character map";
        return false;
    }
    // A width of 0 tells FreeType to use the same value as the height.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        error = "cannot set \"" + path + "\" to " + std::to_string(pixelSize) + " pixels";
        return false;
    }
    if (outline.thickness > 0) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(lib, &stroker) != 0) {
            error = "cannot create the outline stroker";
            return false;
        }
        ft_->stroker.reset(stroker);
        // The radius is in 26.6 units, so a thickness of 2 becomes 128. render reuses this
        // stroker, so it is passed the same outline style that open received, as bakeFont does.
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline.thickness) * 64,
                       FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }

    info_.family = face->family_name ? face->family_name : "";
    info_.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    info_.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    const FT_Size_Metrics& m = face->size->metrics;
    // Outline thickness is added above the ascender and at both ends of the line height so that
    // stroked glyphs fit. An ascender of 1216 (19 pixels) with thickness 2 gives a base of 21.
    info_.base = ceilPixels(m.ascender) + outline.thickness;
    info_.lineHeight = ceilPixels(m.height) + 2 * outline.thickness;
    return true;
}

bool GlyphRasterizer::hasGlyph(uint32_t code) const {
    return ft_->face && FT_Get_Char_Index(ft_->face.get(), code) != 0;
}

bool GlyphRasterizer::render(uint32_t code, const OutlineStyle& outline, const ShadowStyle& shadow,
                             GlyphImage& out, std::string& error) const {
    FT_Face face = ft_->face.get();
    // Index 0 is FreeType's missing-glyph index, and it is also the result when no face was
    // opened.
    const FT_UInt index = face ? FT_Get_Char_Index(face, code) : 0;
    if (index == 0) {
        error = "the font has no glyph for " + codeName(code);
        return false;
    }
    // Light hinting keeps the designed shapes and only snaps vertical metrics, which reads
    // best for antialiased text at these sizes.
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) {
        error = "cannot load the glyph of character " + codeName(code);
        return false;
    }
    FT_Glyph raw = nullptr;
    // The slot is copied into an owned glyph because the next FT_Load_Glyph overwrites it.
    if (FT_Get_Glyph(face->glyph, &raw) != 0) {
        error = "cannot copy the glyph of character " + codeName(code);
        return false;
    }
    GlyphPtr base(raw);
    const int advance = roundedPixels(face->glyph->advance.x);

    std::vector<Layer> layers;  // bottom first
    Layer fill;
    Layer ring;
    {
        FT_Glyph copy = nullptr;
        // The fill comes from a copy because toLayer consumes its glyph, while base is still
        // needed for the outline.
        if (FT_Glyph_Copy(base.get(), &copy) != 0 || !toLayer(GlyphPtr(copy), 0xFFFFFFFFu, fill)) {
            error = "cannot render the glyph of character " + codeName(code);
            return false;
        }
    }
    if (outline.thickness > 0 && base->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Glyph stroked = nullptr;
        // StrokeBorder with inside 0 takes the border outside the contours and, with destroy 1,
        // replaces stroked with the new glyph.
        if (FT_Glyph_Copy(base.get(), &stroked) != 0 ||
            FT_Glyph_StrokeBorder(&stroked, ft_->stroker.get(), 0, 1) != 0 ||
            !toLayer(GlyphPtr(stroked), outline.colour, ring)) {
            error = "cannot outline the glyph of character " + codeName(code);
            return false;
        }
    }
    // Glyphs that are not outlines get no ring even when an outline is asked for; a ring width of
    // 0 marks that case, and the shadow then copies the fill.
    const bool hasRing = outline.thickness > 0 && ring.width > 0;
    if (shadow.enabled) {
        // The shadow is the silhouette of everything above it, moved down-right on screen
        // (FreeType's y axis points up, hence the minus).
        Layer shade = hasRing ? ring : fill;
        shade.left += shadow.dx;
        shade.top -= shadow.dy;
        shade.colour = shadow.colour;
        layers.push_back(std::move(shade));
    }
    if (hasRing) layers.push_back(std::move(ring));
    layers.push_back(std::move(fill));

    int left = 0, top = 0;
    out.code = code;
    composite(layers, left, top, out);
    // The outline grows the glyph by its thickness on both sides; moving the image right and
    // widening the advance keeps neighbouring outlines from covering each other's fill.
    out.xoffset = left + outline.thickness;
    // yoffset counts pixels down from the top of the line: a base of 21 and an image top of 16
    // give 5. An empty image, whose top is 0, gets a yoffset equal to base.
    out.yoffset = info_.base - top;
    out.xadvance = advance + 2 * outline.thickness;
    return true;
}

std::vector<KerningPair> GlyphRasterizer::kerning(const std::vector<uint32_t>& codes) const {
    std::vector<KerningPair> pairs;
    FT_Face face = ft_->face.get();
    if (!face || !FT_HAS_KERNING(face)) return pairs;
    std::vector<std::pair<uint32_t, FT_UInt>> glyphs;
    for (uint32_t c : codes) {
        // Codes the face lacks are left out, so no pair involving glyph index 0 is ever asked for.
        if (const FT_UInt i = FT_Get_Char_Index(face, c); i != 0) glyphs.emplace_back(c, i);
    }
    // Every ordered pair is queried, n * n calls in all, so both orders of two glyphs can be kept.
    // Output follows the order of codes, which groups pairs by their first code.
    for (const auto& [firstCode, firstIndex] : glyphs) {
        for (const auto& [secondCode, secondIndex] : glyphs) {
            FT_Vector delta{};
            // Unfitted: the designer's value scaled to the size, rounded once here.
            if (FT_Get_Kerning(face, firstIndex, secondIndex, FT_KERNING_UNFITTED, &delta) != 0)
                continue;
            // A delta.x of -150 is -2.34 pixels and becomes -2, while pairs that round to 0 are
            // dropped.
            const int amount = roundedPixels(delta.x);
            if (amount != 0) pairs.push_back({firstCode, secondCode, amount});
        }
    }
    return pairs;
}

}  // namespace fontbake
