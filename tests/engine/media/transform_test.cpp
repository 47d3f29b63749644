/*
 * Checks KCTransform's defaults, how flattened() folds a parent chain into one standalone
 * transform, and how worldMatrix() places a point around the hot spot. Flattening turns and scales
 * the child's position by each parent, adds the rotations and multiplies the scales. It keeps the
 * child's own hot spot and z.
 */
#include "engine/media/transform.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TEST(Transform, NewTransformIsZeroWithUnitScale) {
    const KCTransform t;
    EXPECT_EQ(t.posX, 0.0f);
    EXPECT_EQ(t.rotZ, 0.0f);
    EXPECT_EQ(t.hotX, 0.0f);
    EXPECT_EQ(t.scaleX, 1.0f);
    EXPECT_EQ(t.scaleY, 1.0f);
    EXPECT_EQ(t.scaleZ, 1.0f);
    EXPECT_EQ(t.parent, nullptr);
}

TEST(Transform, ChildFollowsARotatedParentAroundTheParentPosition) {
    KCTransform parent;
    parent.posX = 100.0f;
    parent.posY = 100.0f;
    parent.rotZ = std::numbers::pi_v<float> / 2.0f;
    KCTransform child;
    child.posX = 10.0f;
    child.hotX = 5.0f;
    child.rotZ = 0.25f;
    child.parent = &parent;

    const KCTransform flat = child.flattened();
    // The child sits 10 along x from the parent. A quarter turn in a y-down frame carries that
    // offset to (0, 10), which is added to the parent's (100, 100).
    EXPECT_NEAR(flat.posX, 100.0f, 1e-4f);
    EXPECT_NEAR(flat.posY, 110.0f, 1e-4f);
    EXPECT_FLOAT_EQ(flat.rotZ, 0.25f + std::numbers::pi_v<float> / 2.0f);
    EXPECT_EQ(flat.hotX, 5.0f);  // the hot spot stays the child's own
    EXPECT_EQ(flat.parent, nullptr);
}

TEST(Transform, ScaleAndPositionCombineThroughAChainRootFirst) {
    KCTransform root;
    root.posX = 50.0f;
    root.posY = 20.0f;
    root.scaleX = 2.0f;
    root.scaleY = 3.0f;
    KCTransform middle;
    middle.posX = 10.0f;
    middle.posY = 10.0f;
    middle.scaleX = 0.5f;
    middle.parent = &root;
    KCTransform leaf;
    leaf.posX = 4.0f;
    leaf.posY = 1.0f;
    leaf.posZ = 7.0f;
    leaf.parent = &middle;

    // middle: (10*2+50, 10*3+20) = (70, 50), scale (1, 3)
    // leaf:   (4*1+70, 1*3+50) = (74, 53), scale (1, 3); z stays its own
    const KCTransform flat = leaf.flattened();
    EXPECT_FLOAT_EQ(flat.posX, 74.0f);
    EXPECT_FLOAT_EQ(flat.posY, 53.0f);
    EXPECT_FLOAT_EQ(flat.posZ, 7.0f);
    EXPECT_FLOAT_EQ(flat.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(flat.scaleY, 3.0f);
}

TEST(Transform, WorldMatrixMovesThePivotToThePositionThenScalesAndTurnsAroundIt) {
    KCTransform t;
    t.hotX = 32.0f;
    t.hotY = 16.0f;
    t.posX = 100.0f;
    t.posY = 200.0f;
    t.scaleX = 2.0f;
    t.scaleY = 2.0f;

    float x = 32.0f, y = 16.0f, z = 0.0f;  // the pivot lands on the position
    t.worldMatrix().transformPoint(x, y, z);
    EXPECT_FLOAT_EQ(x, 100.0f);
    EXPECT_FLOAT_EQ(y, 200.0f);

    x = 0.0f, y = 0.0f, z = 0.0f;  // the corner is twice as far from it
    t.worldMatrix().transformPoint(x, y, z);
    // Corner (0, 0) lies (-32, -16) from the pivot. Doubled that is (-64, -32), and moved to (100,
    // 200) it gives (36, 168).
    EXPECT_FLOAT_EQ(x, 36.0f);
    EXPECT_FLOAT_EQ(y, 168.0f);

    t.scaleX = t.scaleY = 1.0f;
    t.rotZ = std::numbers::pi_v<float> / 2.0f;  // +x turns into +y (y down)
    x = 42.0f, y = 16.0f, z = 0.0f;
    t.worldMatrix().transformPoint(x, y, z);
    // (42, 16) is 10 to the right of the pivot. After the quarter turn it is 10 below the
    // position, at (100, 210).
    EXPECT_NEAR(x, 100.0f, 1e-4f);
    EXPECT_NEAR(y, 210.0f, 1e-4f);
}

}  // namespace
