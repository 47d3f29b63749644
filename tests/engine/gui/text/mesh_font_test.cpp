/*
 * Tests KCMeshFont against a BMFont-style description. load reads the metrics and glyphs, turns
 * pixel rectangles into texture coordinates, keeps the first of two glyphs with the same id, and
 * stores kerning on the glyph that comes second. It also sizes the vertex and index arrays for one
 * quad more than the capacity. print formats into textBuffer, places each line by the alignment
 * and writes four vertices per glyph, which the corner helper reads back. Further tests cover
 * measuring, clear, capacity limits and the load preconditions.
 */
#include "engine/gui/text/mesh_font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 256 x 128 atlas with four glyphs, a duplicate id and two kerning pairs (one for a
// character the font lacks).
constexpr const char* kDescription = R"(<?xml version="1.0"?>
<font>
  <info face="Test Sans" size="20"/>
  <common lineHeight="20" base="16" scaleW="256" scaleH="128" pages="1"/>
  <pages><page id="0" file="test.png"/></pages>
  <chars count="5">
    <char id="65" x="0" y="0" width="12" height="14" xoffset="1" yoffset="2" xadvance="10"/>
    <char id="66" x="16" y="0" width="11" height="14" xoffset="-1" yoffset="2" xadvance="12"/>
    <char id="67" x="32" y="64" width="9" height="14" xoffset="0" yoffset="3" xadvance="8"/>
    <char id="86" x="48" y="0" width="13" height="14" xoffset="0" yoffset="2" xadvance="11"/>
    <char id="65" x="200" y="100" width="50" height="20" xoffset="9" yoffset="9" xadvance="99"/>
  </chars>
  <kernings count="2">
    <kerning first="65" second="86" amount="-3"/>
    <kerning first="65" second="90" amount="-7"/>
  </kernings>
</font>)";

class MeshFont : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.load_string(kDescription));
        atlas.width = 256;
        atlas.height = 128;
        // 600 is the quad capacity. The vertex and index arrays hold one quad more, as
        // ReadsTheDescription checks.
        ASSERT_TRUE(font.load(doc, &atlas, 600));
    }
    // Vertex k of quad n is at 4n + k. The tests read k = 0 as the top-left corner, k = 1 as
    // carrying uRight, and k = 2 as the bottom-right corner.
    const KCVertex& corner(std::uint32_t quad, int k) const { return font.vertices[4 * quad + k]; }

    pugi::xml_document doc;
    KCTexture atlas;
    KCMeshFont font;
};

TEST_F(MeshFont, ReadsTheDescription) {
    EXPECT_EQ(font.face, "Test Sans");
    EXPECT_EQ(font.lineHeight, 20u);
    EXPECT_EQ(font.base, 16u);
    EXPECT_EQ(font.scaleW, 256u);
    EXPECT_EQ(font.glyphs.size(), 4u);
    const KCMeshGlyph& c = *font.glyphs.at(67);
    // Texture coordinates are pixel positions divided by scaleW and scaleH. C at x 32 gives
    // 32/256, and at y 64 gives 64/128 = 0.5.
    EXPECT_FLOAT_EQ(c.uLeft, 32.0f / 256.0f);
    EXPECT_FLOAT_EQ(c.vTop, 0.5f);
    EXPECT_FLOAT_EQ(c.uRight, 41.0f / 256.0f);
    // The bottom edge is y + height = 64 + 14 = 78 pixels, divided by 128.
    EXPECT_FLOAT_EQ(c.vBottom, 78.0f / 128.0f);
    EXPECT_EQ(c.font, &font);
    // The second "A" is discarded: the first one stays.
    EXPECT_EQ(font.glyphs.at(65)->xadvance, 10u);
    // The pair (A, V) is stored on V, keyed by A, with amount -3.
    EXPECT_EQ(font.glyphs.at(86)->kerning.at(65), -3);
    EXPECT_EQ(font.vertices.size(), 4u * 601u);
    EXPECT_EQ(font.indices.size(), 6u * 601u);
    // Each quad's six indices make two triangles. For quad 2 the last two are its base vertex 8
    // plus 2 and plus 3.
    EXPECT_EQ(font.indices[6 * 2 + 4], 4 * 2 + 2);
    EXPECT_EQ(font.indices[6 * 2 + 5], 4 * 2 + 3);
}

TEST_F(MeshFont, TwoCentredLinesStartAboveAndShareTheMiddle) {
    font.setAlign(HS_MID);
    font.setColour(0xFF102030u);
    font.print(0.0f, 0.0f, u"AB\nC");
    ASSERT_EQ(font.quadCount(), 3u);
    // Text height 40: the first line's pen starts at y = -20, the second 20 lower.
    // Line 1 is 22 wide: pen x -11. Line 2 is 8 wide: pen x -4.
    EXPECT_FLOAT_EQ(corner(0, 0).x, -11.0f + 1.0f);  // A's xoffset
    EXPECT_FLOAT_EQ(corner(0, 0).y, -20.0f + 2.0f);
    EXPECT_FLOAT_EQ(corner(1, 0).x, -11.0f + 10.0f - 1.0f);  // after A's advance, B's xoffset
    // C has xoffset 0, so its corner sits exactly on the second line's pen.
    EXPECT_FLOAT_EQ(corner(2, 0).x, -4.0f);
    // The second line's pen is at -20 + 20 = 0, plus C's yoffset of 3.
    EXPECT_FLOAT_EQ(corner(2, 0).y, 0.0f + 3.0f);
    EXPECT_FLOAT_EQ(corner(2, 2).x, -4.0f + 9.0f);
    EXPECT_FLOAT_EQ(corner(2, 2).y, 3.0f + 14.0f);
    EXPECT_FLOAT_EQ(corner(2, 1).u, 41.0f / 256.0f);
    EXPECT_EQ(corner(2, 3).colour, 0xFF102030u);
}

TEST_F(MeshFont, AlignmentCornersTable) {
    struct Case {
        std::int32_t align;
        float penX, penY;  // for "AB" (22 wide, 20 high)
    };
    // The pen moves left by 0, half or all of the 22-pixel width, and up by 0, half or all of the
    // 20-pixel height, as the hot spot asks.
    const Case cases[] = {{HS_UL, 0, 0}, {HS_MU, -11, 0}, {HS_UR, -22, 0}, {HS_ML, 0, -10},
                          {HS_DR, -22, -20}, {HS_MD, -11, -20}};
    for (const Case& c : cases) {
        font.setAlign(c.align);
        font.print(0.0f, 0.0f, u"AB");
        // Corner 0 adds A's xoffset of 1 and yoffset of 2 to the pen.
        EXPECT_FLOAT_EQ(corner(0, 0).x, c.penX + 1.0f) << c.align;
        EXPECT_FLOAT_EQ(corner(0, 0).y, c.penY + 2.0f) << c.align;
    }
}

TEST_F(MeshFont, KerningMovesOnlyTheKernedQuad) {
    font.setAlign(HS_UL);
    font.print(0.0f, 0.0f, u"AVC");
    ASSERT_EQ(font.quadCount(), 3u);
    EXPECT_FLOAT_EQ(corner(1, 0).x, 10.0f - 3.0f);  // V 3 pixels left of its pen
    EXPECT_FLOAT_EQ(corner(2, 0).x, 10.0f + 11.0f);  // the pen after V is unchanged
    font.print(0.0f, 0.0f, u"CV");
    EXPECT_FLOAT_EQ(corner(1, 0).x, 8.0f);  // no pair (C, V)
}

TEST_F(MeshFont, StringsBeyondTheCapacityDrawNothing) {
    font.setAlign(HS_UL);
    // Exactly 600 characters fill the capacity.
    font.print(0.0f, 0.0f, u"%s", std::u16string(600, u'A').c_str());
    EXPECT_EQ(font.quadCount(), 600u);
    // One character past the capacity draws no quads at all rather than a cut-off string, and
    // printText behaves the same way.
    font.print(0.0f, 0.0f, u"%s", std::u16string(601, u'A').c_str());
    EXPECT_EQ(font.quadCount(), 0u);
    font.printText(0.0f, 0.0f, std::u16string(601, u'A'));
    EXPECT_EQ(font.quadCount(), 0u);
    font.print(0.0f, 0.0f, u"");
    EXPECT_EQ(font.quadCount(), 0u);
}

TEST_F(MeshFont, FormatsArgumentsAndSkipsCharactersWithoutGlyphs) {
    font.setAlign(HS_UL);
    // %d and %s are expanded before layout.
    font.print(5.0f, 7.0f, u"A%dB%s", 42, u"C");
    EXPECT_EQ(std::u16string(font.textBuffer.c_str()), u"A42BC");
    ASSERT_EQ(font.quadCount(), 3u);  // no glyphs for the digits: no quad, no advance
    // B's corner is A's advance of 10 plus B's xoffset of -1, measured from 0. The print position
    // goes into the transform, not into the vertices.
    EXPECT_FLOAT_EQ(corner(1, 0).x, 10.0f - 1.0f);
    EXPECT_EQ(font.transform.posX, 5.0f);
    EXPECT_EQ(font.transform.posY, 7.0f);
}

TEST_F(MeshFont, MeasuresTheFirstLineAndAllLines) {
    // Only the first line is measured: A's 10 plus B's 12.
    EXPECT_EQ(font.lineWidth(u"AB\nCCCC"), 22u);
    // "?" has no glyph here, so it adds no width.
    EXPECT_EQ(font.lineWidth(u"A?B"), 22u);
    // Three lines, the middle one empty, at lineHeight 20 each.
    EXPECT_EQ(font.textHeight(u"A\n\nB"), 60u);
    // After clear the font counts as unloaded and align and colour return to their defaults.
    // Measuring then gives 0 and print draws nothing.
    font.clear();
    EXPECT_EQ(font.loaded, 0);
    EXPECT_EQ(font.lineWidth(u"AB"), 0u);
    EXPECT_EQ(font.textHeight(u"AB"), 0u);
    EXPECT_EQ(font.align, HS_MID);
    EXPECT_EQ(font.colour, 0xFFFFFFFFu);
    font.print(0.0f, 0.0f, u"AB");
    EXPECT_EQ(font.quadCount(), 0u);
}

TEST(MeshFontLoad, NeedsADocumentAndATexture) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kDescription));
    KCTexture atlas;
    KCMeshFont font;
    // Load refuses a null texture and an empty node, and the font stays unloaded.
    EXPECT_FALSE(font.load(doc, nullptr, 10));
    EXPECT_FALSE(font.load(pugi::xml_node(), &atlas, 10));
    EXPECT_EQ(font.loaded, 0);
    EXPECT_TRUE(font.load(doc.child("font"), &atlas, 10));  // the font element works as well
    EXPECT_EQ(font.capacity(), 10u);
}

}  // namespace
