/*
 * Draws text with a bitmap font. load reads the font description into glyphs with texture
 * coordinates and kerning, and reserve prepares fixed vertex, index and text buffers for a set
 * number of quads. printText copies the string into the text buffer, layout turns it into one
 * textured quad per known glyph placed by the font's align, and drawLaidOut submits those quads at
 * a position. drawLaidOut draws the quad count from the last layout, so a failed print leaves that
 * count at zero and nothing is drawn.
 */
#include "engine/gui/text/mesh_font.h"

#include <algorithm>
#include <cstdarg>

#include "engine/gui/text/wide_format.h"
#include "engine/media/mesh.h"

namespace {

// The font element of a description, or the node itself when it already is one.
pugi::xml_node fontElement(const pugi::xml_node& node) {
    // A whole document is searched for its font child; any other node is used as given, and a
    // document without a font child is returned unchanged.
    if (node.type() == pugi::node_document) {
        if (pugi::xml_node font = node.child("font")) return font;
    }
    return node;
}

float ratio(std::uint32_t value, std::uint32_t size) {
    // A zero atlas size yields 0 instead of dividing by zero.
    return size == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(size);
}

// A 16-bit index reaches 65536 vertices: 16383 quads plus the spare one.
constexpr std::uint32_t kMaxCapacity = 16382;
// Quads per submission, so that one submission fits the renderer's vertex buffer.
constexpr std::uint32_t kQuadsPerSubmit = KCRenderer::kVertexCapacity / 4;

}  // namespace

KCMeshFont::KCMeshFont() : renderFlags(KEZ::kSpriteState) {}

bool KCMeshFont::load(const pugi::xml_node& document, KCTexture* fontTexture, std::uint32_t capacity) {
    if (!document || fontTexture == nullptr) return false;
    // Clearing also returns colour and align to their defaults, so a reload forgets earlier
    // settings.
    clear();
    texture = fontTexture;
    const pugi::xml_node root = fontElement(document);

    face = root.child("info").attribute("face").as_string();
    const pugi::xml_node common = root.child("common");
    lineHeight = common.attribute("lineHeight").as_uint();
    base = common.attribute("base").as_uint();
    scaleW = common.attribute("scaleW").as_uint();
    scaleH = common.attribute("scaleH").as_uint();

    for (const pugi::xml_node& element : root.child("chars").children()) {
        auto glyph = std::make_unique<KCMeshGlyph>();
        glyph->font = this;
        const std::uint32_t x = element.attribute("x").as_uint();
        const std::uint32_t y = element.attribute("y").as_uint();
        glyph->width = element.attribute("width").as_uint();
        glyph->height = element.attribute("height").as_uint();
        glyph->xadvance = element.attribute("xadvance").as_uint();
        glyph->xoffset = element.attribute("xoffset").as_int();
        glyph->yoffset = element.attribute("yoffset").as_int();
        // Texture coordinates are pixel positions divided by the atlas size: x 32 and width 16 on
        // a 256-wide atlas give u from 0.125 to 0.1875.
        glyph->uLeft = ratio(x, scaleW);
        glyph->vTop = ratio(y, scaleH);
        glyph->uRight = ratio(x + glyph->width, scaleW);
        glyph->vBottom = ratio(y + glyph->height, scaleH);
        glyphs.try_emplace(element.attribute("id").as_uint(), std::move(glyph));  // first one stays
    }

    for (const pugi::xml_node& element : root.child("kernings").children()) {
        const auto second = glyphs.find(element.attribute("second").as_uint());
        // Kerning is stored on the second glyph, keyed by the first; pairs whose second glyph is
        // unknown are dropped.
        if (second == glyphs.end()) continue;
        // Amounts are usually negative (pairs that move closer).
        second->second->kerning[element.attribute("first").as_uint()] = element.attribute("amount").as_int();
    }

    reserve(capacity);
    loaded = 1;
    return true;
}

void KCMeshFont::reserve(std::uint32_t n) {
    n = std::min(n, kMaxCapacity);
    vertices.assign(4 * (n + 1), KCVertex{});
    indices.resize(6 * (n + 1));
    for (std::uint32_t q = 0; q <= n; ++q) {
        const auto first = static_cast<std::uint16_t>(4 * q);
        std::uint16_t* six = &indices[6 * q];
        // Each quad's four corners form two triangles, (0,1,2) and (0,2,3), matching the corner
        // order that layout writes.
        six[0] = first, six[1] = first + 1, six[2] = first + 2;
        six[3] = first, six[4] = first + 2, six[5] = first + 3;
    }
    textBuffer.assign(n + 1, u'\0');
    quads_ = 0;
}

std::uint32_t KCMeshFont::capacity() const {
    return textBuffer.empty() ? 0 : static_cast<std::uint32_t>(textBuffer.size() - 1);
}

void KCMeshFont::clear() {
    glyphs.clear();
    colour = 0xFFFFFFFFu;
    align = HS_MID;
    loaded = 0;
    quads_ = 0;
}

std::uint32_t KCMeshFont::lineWidth(std::u16string_view text) const {
    if (loaded == 0) return 0;
    std::uint32_t width = 0;
    for (const char16_t c : text) {
        // Only the first line counts, and kerning is left out: advances 10 and 12 for "ab" give
        // 22.
        if (c == u'\n') break;
        const auto glyph = glyphs.find(c);
        if (glyph != glyphs.end()) width += glyph->second->xadvance;
    }
    return width;
}

std::uint32_t KCMeshFont::textHeight(std::u16string_view text) const {
    if (loaded == 0) return 0;
    // Empty text still counts as one line, and "a\nb" with lineHeight 20 gives 40.
    const auto lines = 1 + std::count(text.begin(), text.end(), u'\n');
    return lineHeight * static_cast<std::uint32_t>(lines);
}

float KCMeshFont::lineStart(std::u16string_view line) const {
    const float width = static_cast<float>(lineWidth(line));
    // align is read as a 3 by 3 grid with the column at align % 3: a 40-wide line starts at -20 in
    // the middle column and at -40 in the right one.
    switch (align % 3) {
        case 1: return -width / 2.0f;
        case 2: return -width;
        default: return 0.0f;
    }
}

void KCMeshFont::print(float x, float y, const char16_t* format, ...) {
    if (loaded == 0) return;
    std::u16string text;
    va_list args;
    va_start(args, format);
    const bool fits = KEZ::formatWide(text, capacity(), format, args);
    va_end(args);
    // Text that does not fit the buffer draws nothing, and a later drawLaidOut draws nothing
    // either.
    if (!fits) {
        quads_ = 0;
        return;
    }
    printText(x, y, text);
}

void KCMeshFont::printText(float x, float y, std::u16string_view text) {
    if (loaded == 0) return;
    quads_ = 0;
    // Empty or too long text returns before the position is set, leaving quads_ at zero.
    if (text.empty() || text.size() > capacity()) return;
    std::copy(text.begin(), text.end(), textBuffer.begin());
    textBuffer[text.size()] = u'\0';
    quads_ = layout();
    drawLaidOut(x, y);
}

std::uint32_t KCMeshFont::layout() {
    // The text is read up to the first zero character, so the terminator written by printText
    // bounds it.
    const std::u16string_view text(textBuffer.c_str());
    const float height = static_cast<float>(textHeight(text));
    const std::int32_t row = align / 3;
    // The row, align / 3, places the whole block: two lines of 20 give a height of 40, so the
    // middle row starts at -20.
    float py = row == 1 ? -height / 2.0f : row == 2 ? -height : 0.0f;
    float px = lineStart(text);

    std::uint32_t quads = 0;
    char16_t previous = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char16_t before = previous;
        // Updated for every character, newlines and missing glyphs included, so kerning only ever
        // looks at the character right before.
        previous = c;
        if (c == u'\n') {
            py += static_cast<float>(lineHeight);
            // Each new line is aligned on its own width, measured up to its next newline.
            px = lineStart(text.substr(i + 1));
            continue;
        }
        const auto found = glyphs.find(c);
        if (found == glyphs.end()) continue;
        const KCMeshGlyph& g = *found->second;
        const auto kern = g.kerning.find(before);
        const float k = kern != g.kerning.end() ? static_cast<float>(kern->second) : 0.0f;

        const float x0 = px + static_cast<float>(g.xoffset) + k;
        const float y0 = py + static_cast<float>(g.yoffset);
        const float x1 = x0 + static_cast<float>(g.width);
        const float y1 = y0 + static_cast<float>(g.height);
        KCVertex* v = &vertices[4 * quads];
        v[0] = {x0, y0, 0.0f, 0.0f, 0.0f, 0.0f, colour, g.uLeft, g.vTop};
        v[1] = {x1, y0, 0.0f, 0.0f, 0.0f, 0.0f, colour, g.uRight, g.vTop};
        v[2] = {x1, y1, 0.0f, 0.0f, 0.0f, 0.0f, colour, g.uRight, g.vBottom};
        v[3] = {x0, y1, 0.0f, 0.0f, 0.0f, 0.0f, colour, g.uLeft, g.vBottom};
        ++quads;
        // Kerning moves this glyph only; the pen advances as without it.
        px += static_cast<float>(g.xadvance);
    }
    return quads;
}

void KCMeshFont::drawLaidOut(float x, float y) {
    transform.posX = x;
    transform.posY = y;
    transform.posZ = 0.0f;
    if (gRenderer == nullptr || quads_ == 0) return;
    gRenderer->world = transform.worldMatrix();
    // Normally one draw; only strings longer than the renderer's vertex buffer take more.
    for (std::uint32_t first = 0; first < quads_; first += kQuadsPerSubmit) {
        // The last chunk takes whatever remains: quads filling two and a half submissions are
        // drawn in three, the last one half full.
        const std::uint32_t count = std::min(kQuadsPerSubmit, quads_ - first);
        gRenderer->submit(&vertices[4 * first], texture, renderFlags, static_cast<int>(4 * count),
                          indices.data(), static_cast<int>(6 * count));
    }
}
