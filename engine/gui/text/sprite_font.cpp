/*
 * Reads a BMFont XML description into a glyph table and draws text glyph by glyph through the one
 * quad made in the constructor, moving and retexturing it before each draw. Measuring and drawing
 * share the same lookup with its "?" fallback, so widths match what appears. lineStart places each
 * line horizontally, verticalOffset places the whole block, and printf formats into at most
 * kFormatCapacity units before handing the text to draw.
 */
#include "engine/gui/text/sprite_font.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "engine/gui/text/wide_format.h"

namespace {

// Takes either a parsed document, whose "font" child is used when it has one, or any other node,
// which is treated as the font element itself.
pugi::xml_node fontElement(const pugi::xml_node& node) {
    if (node.type() == pugi::node_document) {
        if (pugi::xml_node font = node.child("font")) return font;
    }
    return node;
}

}  // namespace

// Without a texture the UV divisors fall back to 1, so u and v stay in pixels; with a
// 256-pixel-wide texture, a char at x 64 and width 16 gets uLeft 0.25 and uRight 0.3125.
KCSpriteFont::KCSpriteFont(const pugi::xml_node& description, KCTexture* texture) {
    if (texture != nullptr) {
        textureWidth = static_cast<float>(texture->width);
        textureHeight = texture->height;
    }
    const pugi::xml_node root = fontElement(description);
    lineHeight = root.child("common").attribute("lineHeight").as_int();
    const float tw = textureWidth > 0.0f ? textureWidth : 1.0f;
    const float th = textureHeight > 0 ? static_cast<float>(textureHeight) : 1.0f;
    for (const pugi::xml_node& element : root.child("chars").children("char")) {
        auto glyph = std::make_unique<KCSpriteGlyph>();
        glyph->code = element.attribute("id").as_int();
        const float x = static_cast<float>(element.attribute("x").as_int());
        const float y = static_cast<float>(element.attribute("y").as_int());
        glyph->width = element.attribute("width").as_int();
        glyph->height = element.attribute("height").as_int();
        glyph->xoffset = element.attribute("xoffset").as_int();
        glyph->yoffset = element.attribute("yoffset").as_int();
        glyph->xadvance = element.attribute("xadvance").as_int();
        glyph->uLeft = x / tw;
        glyph->vTop = y / th;
        glyph->uRight = (x + static_cast<float>(glyph->width)) / tw;
        glyph->vBottom = (y + static_cast<float>(glyph->height)) / th;
        const std::int32_t code = glyph->code;
        // A repeated id keeps the first char element read.
        glyphs.try_emplace(code, std::move(glyph));
    }
    glyphCount = static_cast<std::int32_t>(glyphs.size());
    // The quad exists even when no glyph was read, so lineWidth can always read its transform.
    quad = std::make_unique<KCQuad>(texture);
    // An empty chars list leaves the status at -1 and the margin at 0, so draw does nothing.
    if (glyphCount == 0) return;
    textMargin = 20;
    align = HS_UL;
    status_ = 1;
}

// Characters the font lacks are drawn as "?": they are measured as "?" too, or text boxes
// would let them run past their area.
std::int32_t KCSpriteFont::advance(std::int32_t code) const {
    auto found = glyphs.find(code);
    if (found == glyphs.end()) found = glyphs.find(u'?');
    return found != glyphs.end() ? found->second->xadvance : 0;
}

std::int32_t KCSpriteFont::lineWidth(std::u16string_view text) const {
    // Each glyph's scaled advance is truncated separately: at scale 1.5 an advance of 7 adds 10,
    // so three such glyphs measure 30, not 31.
    const float scale = quad->transform().scaleX;
    std::int32_t width = 0;
    for (const char16_t c : text) {
        if (c == u'\n') break;
        const KCSpriteGlyph* glyph = glyphFor(c);
        if (glyph != nullptr && glyph->xadvance >= 1) {
            width += static_cast<std::int32_t>(static_cast<float>(glyph->xadvance + letterSpacing) * scale);
        }
    }
    return width;
}

std::int32_t KCSpriteFont::lineStart(std::u16string_view line) const {
    // The column is the alignment code modulo 3: 1 shifts left by half the width, 2 by all of it;
    // a centred 41-pixel line starts at -20.
    switch (align % 3) {
        case 1: return -lineWidth(line) / 2;
        case 2: return -lineWidth(line);
        default: return 0;
    }
}

// The offsets text boxes and list boxes are laid out with (integer arithmetic).
std::int32_t KCSpriteFont::verticalOffset(std::u16string_view text) const {
    // The block is lines times lineHeight, without lineSpacing: for 3 lines of 15 pixels, code 1
    // gives 22, codes 3 to 5 give -22 (truncated toward zero) and codes 6 to 8 give 21.
    const auto n = static_cast<std::int32_t>(1 + std::count(text.begin(), text.end(), u'\n'));
    const std::int32_t h = lineHeight;
    switch (align) {
        case 1: return n * h / 2;
        case 3:
        case 4:
        case 5: return static_cast<std::int32_t>(static_cast<float>(n * h) * -0.5f);
        case 6:
        case 7:
        case 8: return n * h / 2 - 1;
        default: return 0;
    }
}

const KCSpriteGlyph* KCSpriteFont::glyphFor(char16_t c) const {
    auto found = glyphs.find(c);
    if (found == glyphs.end()) found = glyphs.find(u'?');
    return found != glyphs.end() ? found->second.get() : nullptr;
}

void KCSpriteFont::draw(float x, float y, std::u16string_view text) {
    if (status_ != 1) return;
    KCTransform& t = quad->transform();
    const float v = static_cast<float>(verticalOffset(text));
    std::int32_t line = 0;
    float sum = 0.0f;
    float start = static_cast<float>(lineStart(text));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++line;
            sum = 0.0f;
            // lineWidth stops at the next newline, so measuring the rest of the text gives each
            // line its own start.
            start = static_cast<float>(lineStart(text.substr(i + 1)));
            continue;
        }
        const KCSpriteGlyph* g = glyphFor(text[i]);
        // A character with neither its own glyph nor "?" is skipped without moving the pen.
        if (g == nullptr) continue;
        t.posX = x + sum + start + static_cast<float>(g->xoffset);
        t.posY = y + v + static_cast<float>((lineHeight + lineSpacing) * line) +
                 static_cast<float>(g->yoffset) * t.scaleY;
        quad->setSize(static_cast<float>(g->width), static_cast<float>(g->height));
        quad->mesh.setQuadTexCoords(g->uLeft, g->vTop, g->uRight, g->vBottom);
        quad->draw();
        if (g->xadvance != 0) sum += static_cast<float>(g->xadvance + letterSpacing) * t.scaleX;
    }
}

void KCSpriteFont::printf(float x, float y, const char16_t* format, ...) {
    std::u16string text;
    va_list args;
    va_start(args, format);
    // Output longer than 600 code units makes formatWide fail, so such text is dropped whole
    // rather than cut.
    const bool fits = KEZ::formatWide(text, kFormatCapacity, format, args);
    va_end(args);
    if (!fits || text.empty()) return;
    draw(x, y, text);
}
