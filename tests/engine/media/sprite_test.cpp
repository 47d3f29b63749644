/*
 * Tests G_SPRITE without a renderer: the default quad, loading from an XML element and hot-spot
 * placement. They also cover hit testing with and without a parent, copying with owned or shared
 * transforms, and drawAt's effect on the placement. Each XML test parses its own text with parse()
 * and keeps the returned document alive while the sprite reads from its node. The file ends with
 * KEZ::timeText, which formats a count of seconds.
 */
#include "engine/media/sprite.h"

#include <gtest/gtest.h>

#include "engine/media/time_text.h"

namespace {

// The document is returned by value. Nodes taken from it stay valid only while the caller keeps
// it.
pugi::xml_document parse(const char* text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text)) << text;
    return doc;
}

TEST(Sprite, NewSpriteIsAWhiteQuadWithTheSharedIndicesAndSpriteState) {
    const G_SPRITE s;
    ASSERT_EQ(s.mesh.vertexCount, 4);
    ASSERT_EQ(s.mesh.indexCount, 6);
    // Two triangles that share the diagonal from vertex 0 to vertex 2.
    const std::uint16_t expected[] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.mesh.indices[i], expected[i]);
    EXPECT_EQ(s.mesh.state, 0x2432u);
    EXPECT_EQ(s.hotSpot, HS_MID);
    EXPECT_TRUE(s.ownsTransform);
    for (const KCVertex& v : s.mesh.vertices) EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    // Vertex 2 takes the far texture corner, (1, 1).
    EXPECT_EQ(s.mesh.vertices[2].u, 1.0f);
    EXPECT_EQ(s.mesh.vertices[2].v, 1.0f);
}

// COLOR lists alpha, red, green and blue, so 128 255 0 0 gives 0x80FF0000. TEXEL lists u0 v0 u1
// v1: vertex 0 takes the first pair, vertex 2 the second, and vertex 3 shares vertex 0's u.
TEST(Sprite, LoadsFileHotSpotPositionSizeColourAndTexels) {
    auto doc = parse(
        "<SPRITE><FILE>data/share/image/gui panel.png</FILE><HOT_SPOT>HS_DR</HOT_SPOT>"
        "<POS>12.5 -4</POS><SIZE>40 20</SIZE><COLOR>128 255 0 0</COLOR>"
        "<TEXEL>0.25 0.5 0.75 1</TEXEL></SPRITE>");
    G_SPRITE s(doc.first_child());
    // The FILE text is kept whole, space included.
    EXPECT_EQ(s.file, "data/share/image/gui panel.png");
    EXPECT_EQ(s.hotSpot, HS_DR);
    EXPECT_FLOAT_EQ(s.transform().posX, 12.5f);
    EXPECT_FLOAT_EQ(s.transform().posY, -4.0f);
    EXPECT_FLOAT_EQ(s.width, 40.0f);
    EXPECT_FLOAT_EQ(s.mesh.quadWidth(), 40.0f);
    EXPECT_FLOAT_EQ(s.mesh.quadHeight(), 20.0f);
    // The size re-applied the hot spot: the lower-right corner.
    EXPECT_FLOAT_EQ(s.transform().hotX, 40.0f);
    EXPECT_FLOAT_EQ(s.transform().hotY, 20.0f);
    for (const KCVertex& v : s.mesh.vertices) EXPECT_EQ(v.colour, 0x80FF0000u);  // half-transparent red
    EXPECT_FLOAT_EQ(s.mesh.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(s.mesh.vertices[0].v, 0.5f);
    EXPECT_FLOAT_EQ(s.mesh.vertices[2].u, 0.75f);
    EXPECT_FLOAT_EQ(s.mesh.vertices[2].v, 1.0f);
    EXPECT_FLOAT_EQ(s.mesh.vertices[3].u, 0.25f);
}

// The TEXTURE attribute is read as the file. An unknown hot-spot name falls back to HS_MID, which
// puts the hot spot at the centre of a 10 × 30 quad, (5, 15). A colour with only three numbers
// resets the earlier 0x11223344 to opaque white.
TEST(Sprite, TextureAttributeUnknownHotSpotAndShortColour) {
    auto doc = parse(
        "<SPRITE TEXTURE='ui.png'><HOT_SPOT>HS_NOWHERE</HOT_SPOT><SIZE>10 30</SIZE>"
        "<COLOR>10 20 30</COLOR></SPRITE>");
    G_SPRITE s;
    s.setColor(0x11223344u);
    ASSERT_TRUE(s.load(doc.first_child()));
    EXPECT_EQ(s.file, "ui.png");
    EXPECT_EQ(s.hotSpot, HS_MID);  // the centre
    EXPECT_FLOAT_EQ(s.transform().hotX, 5.0f);
    EXPECT_FLOAT_EQ(s.transform().hotY, 15.0f);
    EXPECT_EQ(s.mesh.vertices[1].colour, 0xFFFFFFFFu);  // too few numbers: opaque white
}

TEST(Sprite, TransformNeedsTwelveNumbers) {
    // The twelve numbers are read in order as position, hot spot, rotation and scale, each as x y
    // z.
    auto full = parse("<S><TRANSFORM>1 2 3 4 5 6 0.1 0.2 0.3 2 3 4</TRANSFORM></S>");
    G_SPRITE s(full.first_child());
    const KCTransform& t = s.transform();
    EXPECT_FLOAT_EQ(t.posX, 1.0f);
    EXPECT_FLOAT_EQ(t.posZ, 3.0f);
    EXPECT_FLOAT_EQ(t.hotX, 4.0f);
    EXPECT_FLOAT_EQ(t.hotZ, 6.0f);
    EXPECT_FLOAT_EQ(t.rotY, 0.2f);
    EXPECT_FLOAT_EQ(t.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(t.scaleZ, 4.0f);

    // With eleven numbers the whole list is ignored and the transform keeps its defaults.
    auto shortList = parse("<S><TRANSFORM>1 2 3 4 5 6 7 8 9 10 11</TRANSFORM></S>");
    G_SPRITE unchanged(shortList.first_child());
    EXPECT_EQ(unchanged.transform().posX, 0.0f);
    EXPECT_EQ(unchanged.transform().scaleX, 1.0f);
}

TEST(Sprite, LoadFailsOnlyWithoutAnElement) {
    G_SPRITE s;
    // load fails only for a null node; an empty element loads and succeeds.
    EXPECT_FALSE(s.load(pugi::xml_node()));
    auto empty = parse("<S/>");
    EXPECT_TRUE(s.load(empty.first_child()));
}

// On a 64 × 32 quad each mode picks a corner, edge middle or centre, and the extra (1, -2) is
// added to it. For example, HS_MR gives (64 + 1, 16 - 2) = (65, 14).
TEST(Sprite, HotSpotsPivotOnTheQuadPlusAnOffset) {
    G_SPRITE s;
    s.setSize(64.0f, 32.0f);
    struct Case {
        std::int32_t mode;
        float x, y;
    };
    const Case cases[] = {{HS_UL, 0, 0},  {HS_MU, 32, 0},  {HS_UR, 64, 0},  {HS_ML, 0, 16}, {HS_MID, 32, 16},
                          {HS_MR, 64, 16}, {HS_DL, 0, 32}, {HS_MD, 32, 32}, {HS_DR, 64, 32}};
    for (const Case& c : cases) {
        s.setHotSpot(c.mode, 1.0f, -2.0f);
        EXPECT_FLOAT_EQ(s.transform().hotX, c.x + 1.0f) << c.mode;
        EXPECT_FLOAT_EQ(s.transform().hotY, c.y - 2.0f) << c.mode;
    }
    // Names must match exactly; anything else gives HS_MID.
    EXPECT_EQ(KEZ::hotSpotFromName("HS_MD"), HS_MD);
    EXPECT_EQ(KEZ::hotSpotFromName("hs_ul"), HS_MID);  // names are case-sensitive
}

// A 20 × 10 sprite placed at (100, 50) with the upper-left hot spot is hit on 100..120 and 50..60,
// edges included. Scale is ignored, so x = 121 misses even at scale 2. A parent at (10, 10) shifts
// the rectangle to 110..130 and 60..70.
TEST(Sprite, HitTestIgnoresScaleAndIncludesTheEdges) {
    G_SPRITE s;
    s.hotSpot = HS_UL;
    s.setSize(20.0f, 10.0f);
    s.transform().posX = 100.0f;
    s.transform().posY = 50.0f;
    s.transform().scaleX = s.transform().scaleY = 2.0f;
    EXPECT_TRUE(s.hitTest(100.0f, 50.0f));
    EXPECT_TRUE(s.hitTest(120.0f, 60.0f));
    EXPECT_FALSE(s.hitTest(121.0f, 55.0f));  // inside the scaled picture, outside the rectangle
    EXPECT_FALSE(s.hitTest(99.0f, 55.0f));

    KCTransform parent;
    parent.posX = 10.0f;
    parent.posY = 10.0f;
    s.transform().parent = &parent;
    s.transform().scaleX = s.transform().scaleY = 1.0f;
    EXPECT_TRUE(s.hitTest(130.0f, 70.0f));
    EXPECT_FALSE(s.hitTest(105.0f, 55.0f));
}

// Copying a sprite that owns its transform gives the copy its own transform with the same values.
// Copying a sprite that borrows one makes the copy point at the same borrowed transform.
TEST(Sprite, CopySharesOnlyATransformItDoesNotOwn) {
    G_SPRITE owner;
    owner.transform().posX = 7.0f;
    G_SPRITE copy(owner);
    EXPECT_NE(&copy.transform(), &owner.transform());
    EXPECT_EQ(copy.transform().posX, 7.0f);

    KCTransform shared;
    G_SPRITE borrower;
    borrower.shareTransform(&shared);
    EXPECT_FALSE(borrower.ownsTransform);
    G_SPRITE second(borrower);
    EXPECT_EQ(&second.transform(), &shared);
}

TEST(Sprite, DrawAtRestoresThePlacement) {
    G_SPRITE s;
    KCTransform& t = s.transform();
    t.posX = 3.0f, t.posY = 4.0f, t.posZ = 5.0f;
    t.rotZ = 0.5f, t.scaleX = 2.0f, t.scaleZ = 3.0f;
    // Afterwards posX, posY, rotZ and scaleX are back to their earlier values, while posZ ends at
    // 0 and scaleZ at 1.
    s.drawAt(100.0f, 200.0f, 1.0f, 4.0f);
    EXPECT_EQ(t.posX, 3.0f);
    EXPECT_EQ(t.posY, 4.0f);
    EXPECT_EQ(t.posZ, 0.0f);
    EXPECT_EQ(t.rotZ, 0.5f);
    EXPECT_EQ(t.scaleX, 2.0f);
    EXPECT_EQ(t.scaleZ, 1.0f);
}

// Below 3600 the text is mm:ss, and from 3600 on it is hh:mm:ss. For example, 3 × 3600 + 62 =
// 10862 gives 03:01:02.
TEST(TimeText, MinutesAndSecondsOrHoursWithTwoDigitFields) {
    EXPECT_EQ(KEZ::timeText(0), "00:00");
    EXPECT_EQ(KEZ::timeText(75), "01:15");
    EXPECT_EQ(KEZ::timeText(3599), "59:59");
    EXPECT_EQ(KEZ::timeText(3600), "01:00:00");
    EXPECT_EQ(KEZ::timeText(3 * 3600 + 62), "03:01:02");
}

}  // namespace
