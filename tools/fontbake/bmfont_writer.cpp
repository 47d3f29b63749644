/*
 * Turns a BakedFont into the two files the engine loads. writeDescription builds a BMFont XML
 * document with pugixml (info, common, a single page, chars, and kernings when there are any) and
 * saves it. writeAtlas saves the RGBA atlas as a PNG through stb_image_write. Each reports failure
 * only by returning false with a message that names the path. The description always records one
 * page, so pageFile must name the PNG that writeAtlas writes.
 */
#include "tools/fontbake/bmfont_writer.h"

#include <pugixml.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fontbake {

namespace {

// Joins `times` copies of v with commas, the way BMFont writes per-side values: repeated(1, 4)
// gives "1,1,1,1", and any times below 2 gives the single value.
std::string repeated(int v, int times) {
    std::string s = std::to_string(v);
    for (int i = 1; i < times; ++i) s += "," + std::to_string(v);
    return s;
}

}  // namespace

bool writeDescription(const BakedFont& font, const std::string& xmlPath,
                      const std::string& pageFile, std::string& error) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("font");

    auto info = root.append_child("info");
    info.append_attribute("face") = font.face.family.c_str();
    info.append_attribute("size") = font.pixelSize;
    info.append_attribute("bold") = font.face.bold ? 1 : 0;
    info.append_attribute("italic") = font.face.italic ? 1 : 0;
    // Left empty because unicode=1 says the ids are Unicode code points, not codes of a named
    // charset.
    info.append_attribute("charset") = "";
    info.append_attribute("unicode") = 1;
    info.append_attribute("stretchH") = 100;
    info.append_attribute("smooth") = 1;
    info.append_attribute("aa") = 1;
    // Writes the same padding for all four sides; pugixml copies the text, so the temporary string
    // may end with the statement.
    info.append_attribute("padding") = repeated(font.padding, 4).c_str();
    info.append_attribute("spacing") = repeated(font.spacing, 2).c_str();
    info.append_attribute("outline") = font.outline;

    // Channel codes: 0 glyph, 2 glyph and outline, 4 one. Plain fonts are white with the
    // glyph in alpha; fonts with effects carry their colours.
    const int colourChannel = font.effects ? 2 : 4;
    auto common = root.append_child("common");
    common.append_attribute("lineHeight") = font.face.lineHeight;
    common.append_attribute("base") = font.face.base;
    common.append_attribute("scaleW") = font.atlasWidth;
    common.append_attribute("scaleH") = font.atlasHeight;
    common.append_attribute("pages") = 1;
    common.append_attribute("packed") = 0;
    // Alpha carries the glyph alone for plain fonts, and glyph and outline together when effects
    // are baked.
    common.append_attribute("alphaChnl") = font.effects ? 2 : 0;
    common.append_attribute("redChnl") = colourChannel;
    common.append_attribute("greenChnl") = colourChannel;
    common.append_attribute("blueChnl") = colourChannel;

    auto page = root.append_child("pages").append_child("page");
    page.append_attribute("id") = 0;
    page.append_attribute("file") = pageFile.c_str();

    auto chars = root.append_child("chars");
    chars.append_attribute("count") = static_cast<unsigned>(font.glyphs.size());
    for (const AtlasGlyph& g : font.glyphs) {
        auto c = chars.append_child("char");
        c.append_attribute("id") = g.id;
        c.append_attribute("x") = g.x;
        c.append_attribute("y") = g.y;
        c.append_attribute("width") = g.width;
        c.append_attribute("height") = g.height;
        c.append_attribute("xoffset") = g.xoffset;
        c.append_attribute("yoffset") = g.yoffset;
        c.append_attribute("xadvance") = g.xadvance;
        c.append_attribute("page") = 0;
        // 15 sets all four channel bits (1 + 2 + 4 + 8), so each glyph uses the whole RGBA pixel
        // rather than one channel of a packed page.
        c.append_attribute("chnl") = 15;
    }

    // Without pairs, the kernings element is left out rather than written with a count of 0.
    if (!font.kernings.empty()) {
        auto kernings = root.append_child("kernings");
        kernings.append_attribute("count") = static_cast<unsigned>(font.kernings.size());
        for (const KerningPair& k : font.kernings) {
            auto e = kernings.append_child("kerning");
            e.append_attribute("first") = k.first;
            e.append_attribute("second") = k.second;
            e.append_attribute("amount") = k.amount;
        }
    }

    if (!doc.save_file(xmlPath.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        error = "cannot write \"" + xmlPath + "\"";
        return false;
    }
    return true;
}

bool writeAtlas(const BakedFont& font, const std::string& pngPath, std::string& error) {
    // Writes four components per pixel with a row stride of atlasWidth * 4 bytes, which matches
    // the tightly packed buffer that bakeFont fills; stbi_write_png returns 0 on failure.
    if (stbi_write_png(pngPath.c_str(), font.atlasWidth, font.atlasHeight, 4, font.atlas.data(),
                       font.atlasWidth * 4) == 0) {
        error = "cannot write \"" + pngPath + "\"";
        return false;
    }
    return true;
}

}  // namespace fontbake
