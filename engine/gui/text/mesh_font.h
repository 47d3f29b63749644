// KCMeshFont: a bitmap font read from a BMFont XML description (info, common, chars,
// kernings) that lays a whole string out into one vertex/index mesh and draws it with one
// indexed draw. Each instance is both a font and the mesh of the text it printed last, so
// labels own one each; the named fonts of the font list are shared and callers set colour and
// alignment before each print.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/hot_spot.h"
#include "engine/media/transform.h"
#include "engine/platform/renderer.h"

class KCMeshFont;

struct KCMeshGlyph {
    KCMeshFont* font = nullptr;
    std::uint32_t width = 10, height = 10;
    std::int32_t xoffset = 0, yoffset = 0;
    std::uint32_t xadvance = 0;
    float uLeft = 0.0f, vTop = 0.0f, uRight = 1.0f, vBottom = 1.0f;
    // Kerning against the character printed before this one: preceding code -> amount.
    std::map<std::uint32_t, std::int32_t> kerning;
};

class KCMeshFont {
public:
    std::string face;
    std::uint32_t lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    KCTexture* texture = nullptr;  // not owned
    std::map<std::uint32_t, std::unique_ptr<KCMeshGlyph>> glyphs;
    std::uint32_t colour = 0xFFFFFFFFu;
    std::int32_t align = HS_MID;
    std::uint8_t loaded = 0;
    std::uint32_t renderFlags;
    KCTransform transform;  // placed at the print position; owners link its parent
    std::vector<KCVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::u16string textBuffer;  // the text of the last print; its size is capacity + 1

    KCMeshFont();
    ~KCMeshFont() = default;
    KCMeshFont(const KCMeshFont&) = delete;
    KCMeshFont& operator=(const KCMeshFont&) = delete;

    // Reads the description (the document or its "font" element) for `fontTexture`, sized for
    // strings of `capacity` characters. False, and nothing changes, without a document or a
    // texture.
    bool load(const pugi::xml_node& document, KCTexture* fontTexture, std::uint32_t capacity);
    // Room for n characters: vertex, index and text buffers, and the index pattern.
    void reserve(std::uint32_t n);
    std::uint32_t capacity() const;

    // Formats (see wide_format.h) and draws at (x, y). Nothing is drawn when the font is not
    // loaded or the text is empty or longer than the capacity.
    void print(float x, float y, const char16_t* format, ...);
    // Draws `text` literally (labels: their text is not a format).
    void printText(float x, float y, std::u16string_view text);

    // Sum of the advances up to the first newline; 0 when not loaded.
    std::uint32_t lineWidth(std::u16string_view text) const;
    // lineHeight x (1 + newlines); 0 when not loaded.
    std::uint32_t textHeight(std::u16string_view text) const;

    void setColour(std::uint32_t argb) { colour = argb; }
    void setAlign(std::int32_t code) { align = code; }

    // Forgets every glyph and returns to white, centred and not loaded.
    void clear();

    // Quads laid out by the last print (the first 4 x this vertices are valid).
    std::uint32_t quadCount() const { return quads_; }

private:
    // Builds the quads of textBuffer into `vertices`; returns the quad count.
    std::uint32_t layout();
    void drawLaidOut(float x, float y);
    float lineStart(std::u16string_view line) const;

    std::uint32_t quads_ = 0;
};
