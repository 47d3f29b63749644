/*
 * These tests check KCQuad: a quad built on a texture takes the texture's pixel size, and it
 * creates its own transform only when none is passed in. Its four vertex UVs run top-left,
 * top-right, bottom-right, bottom-left. setRegion, showCell and fitRegion rewrite those UVs, and
 * the rotated flag gives each vertex the UV of the vertex before it.
 */
#include "engine/media/quad.h"

#include <gtest/gtest.h>

namespace {

struct UV {
    float u, v;
};

void expectUVs(const KCQuad& q, const UV (&expected)[4]) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q.mesh.vertices[i].u, expected[i].u) << "vertex " << i;
        EXPECT_FLOAT_EQ(q.mesh.vertices[i].v, expected[i].v) << "vertex " << i;
    }
}

KCTexture texture(int w, int h) {
    KCTexture t;
    t.width = w;
    t.height = h;
    return t;
}

TEST(Quad, TakesTheTextureSizeAndOwnsATransformOnlyWhenNoneIsGiven) {
    KCTexture t = texture(100, 40);
    KCQuad own(&t);
    EXPECT_TRUE(own.ownsTransform);
    EXPECT_FLOAT_EQ(own.mesh.quadWidth(), 100.0f);
    EXPECT_FLOAT_EQ(own.mesh.vertices[2].y, 40.0f);
    expectUVs(own, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});

    KCTransform shared;
    KCQuad borrowed(&t, &shared);
    EXPECT_FALSE(borrowed.ownsTransform);
    EXPECT_EQ(&borrowed.transform(), &shared);
}

TEST(Quad, RegionAndRotatedRegion) {
    KCTexture t = texture(64, 64);
    KCQuad q(&t);
    q.setRegion(0.5f, 0.25f, 1.0f, 0.75f);
    expectUVs(q, {{0.5f, 0.25f}, {1.0f, 0.25f}, {1.0f, 0.75f}, {0.5f, 0.75f}});
    q.setRegion(0.5f, 0.25f, 1.0f, 0.75f, true);
    expectUVs(q, {{0.5f, 0.75f}, {0.5f, 0.25f}, {1.0f, 0.25f}, {1.0f, 0.75f}});
}

TEST(Quad, ShowCellStepsAcrossTheRegionAndDownByWholeRegions) {
    KCTexture t = texture(500, 100);
    KCQuad q(&t);
    q.setRegion(0.0f, 0.0f, 1.0f, 0.5f);
    // The region is split into 5 columns of width 0.2, so cell 2 spans u 0.4..0.6.
    q.showCell(5, 2);
    expectUVs(q, {{0.4f, 0.0f}, {0.6f, 0.0f}, {0.6f, 0.5f}, {0.4f, 0.5f}});
    // Cell 6 is column 1 of the next row: u 0.2..0.4, and v moves down by the region height of
    // 0.5.
    q.showCell(5, 6);  // second row of cells: one region height lower
    expectUVs(q, {{0.2f, 0.5f}, {0.4f, 0.5f}, {0.4f, 1.0f}, {0.2f, 1.0f}});

    q.setRegion(0.0f, 0.0f, 0.5f, 1.0f, true);
    q.showCell(5, 1);
    // In a rotated region the cells step along v, starting from the bottom: cell 1 covers v
    // 0.6..0.8.
    expectUVs(q, {{0.0f, 0.8f}, {0.0f, 0.6f}, {0.5f, 0.6f}, {0.5f, 0.8f}});
}

TEST(Quad, FitRegionMapsOneTexelToOnePixel) {
    KCTexture t = texture(200, 100);
    KCQuad q(&t);
    q.setRegion(0.5f, 0.0f, 1.0f, 1.0f);
    q.setSize(50.9f, 25.0f);  // truncated to 50 pixels
    // The region keeps its start corner (0.5, 0) and shrinks so its size matches the quad's pixel
    // size in texels.
    q.fitRegion();
    expectUVs(q, {{0.5f, 0.0f}, {0.625f, 0.0f}, {0.625f, 0.25f}, {0.5f, 0.25f}});

    q.setRegion(0.0f, 0.0f, 1.0f, 1.0f, true);
    q.setSize(100.0f, 50.0f);
    q.fitRegion();
    expectUVs(q, {{0.0f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.0f}});
}

TEST(Quad, HotSpotMeasuresTheVertices) {
    KCTexture t = texture(30, 10);
    KCQuad q(&t);
    q.setHotSpot(HS_MR, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(q.transform().hotX, 30.0f);
    // The middle of the right edge is (30, 5), and the extra arguments add (0, 1), giving (30, 6).
    EXPECT_FLOAT_EQ(q.transform().hotY, 6.0f);
}

}  // namespace
