// KCMeshFont drawn through the real renderer on an offscreen screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gui/text/mesh_font.h"
#include "kit/offscreen_screen.h"

namespace {

TEST(MeshFontDraw, AWholeStringIsOneIndexedDrawFollowingTheParentTransform) {
    kit::OffscreenScreen screen;
    ASSERT_TRUE(screen.ready());
    KCRenderer& renderer = screen.renderer();
    renderer.clearColor = 0xFF000000u;

    // A white 16 x 16 atlas; glyph "I" is its left 4 x 16 columns.
    KCTexture* atlas = renderer.createTexture(16, 16);
    // Every byte is 0xFF, so each sampled texel is opaque white and the lit pixels take the font
    // colour.
    const std::vector<std::uint8_t> white(16 * 16 * 4, 0xFF);
    ASSERT_TRUE(renderer.writeTexture(atlas, white.data()));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<font><common lineHeight='16' scaleW='16' scaleH='16'/><chars>"
                                "<char id='73' x='0' y='0' width='4' height='16' xadvance='8'/></chars></font>"));
    KCMeshFont font;
    // The third argument is the quad capacity, which leaves room for the five glyphs printed
    // below.
    ASSERT_TRUE(font.load(doc, atlas, 32));
    font.setAlign(HS_UL);
    font.setColour(0xFF00FF00u);
    KCTransform label;
    label.posX = 100.0f;
    label.posY = 50.0f;
    // With label as parent, its (100, 50) adds to the print position (10, 20), so the text's
    // top-left lands at (110, 70).
    font.transform.parent = &label;

    ASSERT_EQ(renderer.beginFrame(), 1);
    font.print(10.0f, 20.0f, u"III\nII");
    EXPECT_EQ(renderer.drawCalls, 1u);
    renderer.endFrame();
    EXPECT_EQ(renderer.batches, 1u);

    const kit::Screenshot shot = screen.capture();
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(shot.boundsOfOther(0xFF000000u, left, top, right, bottom));
    EXPECT_EQ(left, 110);
    EXPECT_EQ(top, 70);
    // The first line has three I's with pen steps of 8. The last one starts at 110 + 16 and is 4
    // wide, so the rightmost lit column is 129.
    EXPECT_EQ(right, 110 + 16 + 3);
    // Two lines of 16 make 32 rows, so the last lit row is 101.
    EXPECT_EQ(bottom, 70 + 32 - 1);
    // Five glyphs of 4 x 16 pixels each, none overlapping.
    EXPECT_EQ(shot.countOther(0xFF000000u), 5u * 4u * 16u);
    // (111, 90) lies inside the second line's first I, which shows the green set by setColour.
    EXPECT_EQ(shot.argb(111, 90), 0xFF00FF00u);
}

}  // namespace
