/*
 * Checks the page-grid arithmetic on its own: page counts and item ranges, centred item positions
 * across pages, turn-type names, and the page a drag release lands on. Each test builds a plain
 * grid or calls the free functions directly, so nothing is drawn or loaded.
 */
#include "engine/gui/pages/page_grid.h"

#include <gtest/gtest.h>

namespace {

using namespace KEZ;

TEST(PageGrid, CountsPagesAndRanges) {
    KSPageGrid grid;
    grid.columns = 3;
    grid.rows = 2;
    // 3 × 2 = 6 items a page. Counts round up, so 10 items need 2 pages and 12 fill exactly 2.
    EXPECT_EQ(grid.itemsPerPage(), 6);
    EXPECT_EQ(grid.pageCount(10), 2);
    EXPECT_EQ(grid.pageCount(12), 2);
    EXPECT_EQ(grid.pageCount(0), 0);
    // Ranges are half-open and clamped to the item count. Page 1 holds items 6 to 9, and page 2
    // lies past the end, so its range is empty.
    EXPECT_EQ(grid.pageRange(1, 10), (std::pair<std::size_t, std::size_t>{6, 10}));
    EXPECT_EQ(grid.pageRange(2, 10), (std::pair<std::size_t, std::size_t>{10, 10}));

    KSPageGrid empty;  // no "cols"/"rows": nothing can be paged
    EXPECT_EQ(empty.pageCount(10), 0);
    EXPECT_EQ(empty.pageRange(0, 10), (std::pair<std::size_t, std::size_t>{0, 0}));
}

TEST(PageGrid, LaysItemsOutRowByRowAndPageByPage) {
    KSPageGrid grid;
    grid.columns = 3;
    grid.rows = 2;
    grid.intervalX = 10;
    grid.intervalY = 20;
    grid.turnOffset = {1024.0f, 768.0f};
    // Width is 3 × 100 + 2 × 10 = 320 and height 2 × 80 + 20 = 180. Positions are centred on the
    // page, so item 0 sits at (-160 + 50, -90 + 40) = (-110, -50). Item 4 is one cell right and
    // one down at (0, 50). Item 6 opens page 1, one turn offset of 1024 to the right.
    const auto layout = grid.layout(100, 80, 10);
    EXPECT_EQ(layout.pageWidth, 320);
    EXPECT_EQ(layout.pageHeight, 180);
    ASSERT_EQ(layout.positions.size(), 10u);
    EXPECT_EQ(layout.positions[0], (KS_VECTOR2{-110.0f, -50.0f}));
    EXPECT_EQ(layout.positions[4], (KS_VECTOR2{0.0f, 50.0f}));
    EXPECT_EQ(layout.positions[6], (KS_VECTOR2{914.0f, -50.0f}));
    EXPECT_EQ(layout.positions[9], (KS_VECTOR2{914.0f, 50.0f}));

    grid.turnType = KTurnType::kVertical;  // pages stack downwards instead
    // Item 6 moves down by 768 instead: -50 + 768 = 718.
    EXPECT_EQ(grid.layout(100, 80, 10).positions[6], (KS_VECTOR2{-110.0f, 718.0f}));
}

TEST(PageGrid, TurnTypeNames) {
    EXPECT_EQ(turnTypeFromName("SLIDE_HORIZONTAL"), KTurnType::kHorizontal);
    EXPECT_EQ(turnTypeFromName("SLIDE_VERTICAL"), KTurnType::kVertical);
    EXPECT_EQ(turnTypeFromName("MOMENTAL"), KTurnType::kMomental);
    // Unknown names fall back to kMomental.
    EXPECT_EQ(turnTypeFromName("sideways"), KTurnType::kMomental);
}

TEST(PageGrid, DragReleaseDecisions) {
    // Both zone edges sit 50 inside the 412–612 span here.
    const auto [zoneLeft, zoneRight] = dragZones(412.0f, 612.0f);
    EXPECT_FLOAT_EQ(zoneLeft, 462.0f);
    EXPECT_FLOAT_EQ(zoneRight, 562.0f);
    struct Case {
        const char* what;
        std::int32_t type, current;
        float movedX;
        double held;
        float pointerX;
        std::int32_t expected;
    };
    // Fields are turn type, current page, x moved, seconds held, release x and expected page. A
    // release past a zone turns the page even when slow, while a move of -99 turns nothing even
    // when released past the left zone.
    const Case cases[] = {
        {"quick flick left", KTurnType::kHorizontal, 0, -150, 0.3, 450, 1},
        {"slow drag past the left zone", KTurnType::kHorizontal, 0, -150, 1.0, 450, 1},
        {"slow drag short of the zone", KTurnType::kHorizontal, 0, -100, 1.0, 500, 0},
        {"quick flick right", KTurnType::kHorizontal, 2, 120, 0.2, 600, 1},
        {"slow drag past the right zone", KTurnType::kHorizontal, 2, 150, 2.0, 580, 1},
        {"too short to count", KTurnType::kHorizontal, 1, -99, 0.1, 450, 1},
        {"vertical lists never turn by drag", KTurnType::kVertical, 0, -300, 0.1, 450, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageAfterDrag(c.type, c.current, c.movedX, c.held, c.pointerX, zoneLeft, zoneRight),
                  c.expected)
            << c.what;
    }
}

}  // namespace
