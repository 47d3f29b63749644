/*
 * Checks the placement helpers. Show and position kinds are parsed from their exact names, and
 * each has a fallback for unknown names. The tests also check where a window starts when it opens
 * and ends when it closes, for each show kind on a 1024 by 768 screen. Moving kinds start and end
 * one screen size away along their direction, while fade and still keep the resting position.
 */
#include "engine/gui/windows/window_placement.h"

#include <gtest/gtest.h>

namespace {

using namespace KEZ;

TEST(WindowPlacement, KindNames) {
    EXPECT_EQ(showKindFromName("SH_MOMENTAL"), KShowKind::kMomental);
    EXPECT_EQ(showKindFromName("SH_FADE"), KShowKind::kFade);
    EXPECT_EQ(showKindFromName("SH_MOVE_DOWN"), KShowKind::kMoveDown);
    EXPECT_EQ(showKindFromName("SH_MOVE_RIGHT"), KShowKind::kMoveRight);
    EXPECT_EQ(showKindFromName("sh_move_down"), KShowKind::kStill);  // exact names only
    EXPECT_EQ(positionKindFromName("POS_MIDDLE_SCREEN"), KPositionKind::kMiddle);
    EXPECT_EQ(positionKindFromName("POS_IN_PIX"), KPositionKind::kPixels);
    // An unknown position name falls back to relative, while an unknown show name gives still.
    EXPECT_EQ(positionKindFromName("anything"), KPositionKind::kRelative);
}

TEST(WindowPlacement, MovingKindsStartAndEndOffScreen) {
    // Relative 0.5, 0.5 at pixel 512, 384 is the middle of the screen. A move down starts at 384 -
    // 768 = -384 and closes at 384 + 768 = 1152.
    const KSPlacement middle{0.5f, 0.5f, 512.0f, 384.0f};
    struct Case {
        std::int32_t kind;
        float startX, startY, endX, endY;
    };
    const Case cases[] = {
        {KShowKind::kMoveDown, 512, -384, 512, 1152},
        {KShowKind::kMoveUp, 512, 1152, 512, -384},
        {KShowKind::kMoveLeft, 1536, 384, -512, 384},
        {KShowKind::kMoveRight, -512, 384, 1536, 384},
        {KShowKind::kFade, 512, 384, 512, 384},
        {KShowKind::kStill, 512, 384, 512, 384},
    };
    for (const Case& c : cases) {
        const KSPlacement start = openStartFor(c.kind, middle, 1024.0f, 768.0f);
        const KSPlacement end = closeEndFor(c.kind, middle, 1024.0f, 768.0f);
        EXPECT_FLOAT_EQ(start.x, c.startX) << c.kind;
        EXPECT_FLOAT_EQ(start.y, c.startY) << c.kind;
        EXPECT_FLOAT_EQ(end.x, c.endX) << c.kind;
        EXPECT_FLOAT_EQ(end.y, c.endY) << c.kind;
    }
}

TEST(WindowPlacement, PixelPlacedWindowsMoveFromTheOrigin) {
    // A window placed in pixels has no relative position, so its moves start at (0, 0).
    const KSPlacement pixels{0.0f, 0.0f, 300.0f, 200.0f};
    const KSPlacement start = openStartFor(KShowKind::kMoveDown, pixels, 1024.0f, 768.0f);
    EXPECT_FLOAT_EQ(start.x, 0.0f);
    EXPECT_FLOAT_EQ(start.y, 0.0f);
}

}  // namespace
