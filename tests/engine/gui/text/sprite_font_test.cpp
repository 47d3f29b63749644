/*
 * Tests KCSpriteFont, which draws text through one shared quad. Construction reads the glyphs and
 * line height against the atlas size and reports the result through status(). After draw, the quad
 * holds the last glyph's rectangle and position. lineWidth, lineStart and verticalOffset compute
 * the layout. Characters without a glyph are drawn and measured as "?", but only when the font has
 * a "?" glyph.
 */
#include "engine/gui/text/sprite_font.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kDescription = R"(<font>
  <common lineHeight="18"/>
  <chars>
    <char id="63" x="0" y="0" width="8" height="12" xoffset="0" yoffset="1" xadvance="9"/>
    <char id="72" x="10" y="0" width="10" height="12" xoffset="1" yoffset="1" xadvance="11"/>
    <char id="105" x="30" y="0" width="4" height="12" xoffset="0" yoffset="1" xadvance="5"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="6"/>
  </chars>
</font>)";

class SpriteFont : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.load_string(kDescription));
        atlas.width = 100;
        atlas.height = 50;
        // The font reads the document against the atlas, and status 1 means loading succeeded.
        font = std::make_unique<KCSpriteFont>(doc, &atlas);
        ASSERT_EQ(font->status(), 1);
    }
    pugi::xml_document doc;
    KCTexture atlas;
    std::unique_ptr<KCSpriteFont> font;
};

TEST_F(SpriteFont, ReadsGlyphsAgainstTheTextureSize) {
    EXPECT_EQ(font->glyphCount, 4);
    EXPECT_EQ(font->lineHeight, 18);
    EXPECT_EQ(font->textMargin, 20);
    EXPECT_EQ(font->align, HS_UL);
    const KCSpriteGlyph& h = *font->glyphs.at(72);
    // u is pixel x divided by the width, so H at 10 to 20 of 100 gives 0.1 to 0.2.
    EXPECT_FLOAT_EQ(h.uLeft, 0.1f);
    EXPECT_FLOAT_EQ(h.uRight, 0.2f);
    EXPECT_FLOAT_EQ(h.vBottom, 12.0f / 50.0f);
    EXPECT_EQ(font->advance(105), 5);
    EXPECT_EQ(font->advance(64), 9);  // drawn as "?", so measured as "?"
}

TEST_F(SpriteFont, MissingCharactersAreDrawnAsQuestionMarks) {
    font->draw(100.0f, 50.0f, u"H\u00e9");  // no glyph for e-acute
    const KC_MESH& quad = font->quad->mesh;
    EXPECT_FLOAT_EQ(quad.vertices[0].u, 0.0f);  // the "?" glyph's rectangle
    EXPECT_FLOAT_EQ(quad.vertices[1].u, 0.08f);
    EXPECT_FLOAT_EQ(quad.quadWidth(), 8.0f);
    EXPECT_FLOAT_EQ(font->quad->transform().posX, 100.0f + 11.0f);  // after H's advance
    // posY is the draw y of 50 plus the "?" glyph's yoffset of 1.
    EXPECT_FLOAT_EQ(font->quad->transform().posY, 51.0f);
}

TEST_F(SpriteFont, LineWidthAddsSpacingAndScale) {
    // Only the first line counts: H's 11 plus i's 5.
    EXPECT_EQ(font->lineWidth(u"Hi\nHHHH"), 16);
    font->letterSpacing = 2;
    font->quad->transform().scaleX = 2.0f;
    // Each character adds its advance plus letterSpacing, times scaleX: (11 + 2 + 5 + 2) x 2 = 40.
    EXPECT_EQ(font->lineWidth(u"Hi"), 2 * 13 + 2 * 7);
}

TEST_F(SpriteFont, AlignmentOffsets) {
    // Two lines of 18: n * h = 36.
    struct Case {
        std::int32_t align;
        std::int32_t start, vertical;
    };
    // Each case pairs an align value with the expected start for "Hi", which is 16 wide, and the
    // vertical offset for two lines. The start follows align modulo 3: 0, -8 or -16.
    const Case cases[] = {{0, 0, 0}, {1, -8, 18}, {2, -16, 0}, {3, 0, -18},
                          {4, -8, -18}, {5, -16, -18}, {6, 0, 17}, {8, -16, 17}};
    for (const Case& c : cases) {
        font->align = c.align;
        EXPECT_EQ(font->lineStart(u"Hi"), c.start) << c.align;
        EXPECT_EQ(font->verticalOffset(u"Hi\nH"), c.vertical) << c.align;
    }
}

TEST_F(SpriteFont, SecondLineMovesDownByTheSpacedLineHeight) {
    font->lineSpacing = 4;
    // The second line starts 18 + 4 = 22 lower, and i's yoffset of 1 adds to that.
    font->draw(0.0f, 0.0f, u"H\ni");
    EXPECT_FLOAT_EQ(font->quad->transform().posX, 0.0f);
    EXPECT_FLOAT_EQ(font->quad->transform().posY, 22.0f + 1.0f);
}

TEST(SpriteFontLoad, ADescriptionWithoutGlyphsFails) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<font><common lineHeight='10'/><chars/></font>"));
    KCTexture atlas;
    KCSpriteFont font(doc, &atlas);
    // A description with no glyphs gives status -1.
    EXPECT_EQ(font.status(), -1);
    font.draw(0.0f, 0.0f, u"x");  // draws nothing, does not crash
}

TEST_F(SpriteFont, MissingCharactersTakeTheRoomOfTheQuestionMarkTheyAreDrawnAs) {
    // Each e-acute is measured as the 9-wide "?".
    EXPECT_EQ(font->lineWidth(u"H\u00e9\u00e9"), 11 + 9 + 9);
    font->align = HS_UR;
    // With HS_UR the start moves left by the whole width, including the substituted "?".
    EXPECT_EQ(font->lineStart(u"\u00e9H"), -(9 + 11));

    pugi::xml_document bare;
    ASSERT_TRUE(bare.load_string(R"(<font><common lineHeight="10"/><chars>
        <char id="72" x="0" y="0" width="10" height="10" xadvance="11"/></chars></font>)"));
    // Without a "?" glyph there is nothing to substitute, so missing characters add no width.
    const KCSpriteFont noQuestionMark(bare, &atlas);
    EXPECT_EQ(noQuestionMark.lineWidth(u"H\u00e9"), 11);  // nothing drawn, nothing measured
}

}  // namespace
