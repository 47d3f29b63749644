// KCSpriteFont: the simpler bitmap font of text boxes and list boxes. It reads the glyph
// rectangles of a BMFont description (no kerning) and draws glyph after glyph through one
// reusable quad; characters it lacks are drawn as "?".
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/quad.h"

struct KCSpriteGlyph {
    std::int32_t code = 0;
    float uLeft = 0.0f, vTop = 0.0f, uRight = 0.0f, vBottom = 0.0f;
    std::int32_t width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};

class KCSpriteFont {
public:
    static constexpr std::size_t kFormatCapacity = 600;

    std::unique_ptr<KCQuad> quad;  // draws every glyph
    std::int32_t glyphCount = 0;
    std::int32_t letterSpacing = 0;  // added to every advance
    std::int32_t lineSpacing = 0;    // added to the line height
    std::int32_t lineHeight = 0;
    std::int32_t textMargin = 0;  // 20 once loaded; text boxes derive their margin from it
    std::map<std::int32_t, std::unique_ptr<KCSpriteGlyph>> glyphs;
    float textureWidth = 0.0f;
    std::int32_t textureHeight = 0;
    std::int32_t align = HS_UL;

    // Reads the description (the document or its "font" element) for `texture`.
    KCSpriteFont(const pugi::xml_node& description, KCTexture* texture);
    KCSpriteFont(const KCSpriteFont&) = delete;
    KCSpriteFont& operator=(const KCSpriteFont&) = delete;

    // 1 when glyphs were read; -1 otherwise (the font then draws nothing).
    std::int32_t status() const { return status_; }

    // Multi-line text at (x, y), aligned by `align`.
    void draw(float x, float y, std::u16string_view text);
    // Formats (see wide_format.h) into at most 600 characters and draws; nothing when the
    // result is empty or does not fit.
    void printf(float x, float y, const char16_t* format, ...);

    // Advances (plus letter spacing, times the quad's horizontal scale) up to the first newline;
    // a character without a glyph counts as the "?" it is drawn as.
    std::int32_t lineWidth(std::u16string_view text) const;
    // The glyph's advance ("?"'s for a character without a glyph), 0 when neither exists.
    std::int32_t advance(std::int32_t code) const;

    // The line's horizontal start and the text's vertical offset for the current alignment.
    std::int32_t lineStart(std::u16string_view line) const;
    std::int32_t verticalOffset(std::u16string_view text) const;

private:
    const KCSpriteGlyph* glyphFor(char16_t c) const;
    std::int32_t status_ = -1;
};
