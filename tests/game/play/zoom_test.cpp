// Big grids: a level larger than the screen is seen through the view's viewport, zoomed and
// panned; pointer, cells and clue panels must keep agreeing at every zoom and pan.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/play/autoplay.h"
#include "play_fixture.h"

using play_fixture::LevelShape;
using play_fixture::PlayTest;

namespace {

// A picture of `side` x `side` cells: two solid squares and a diagonal band, so every line
// has clues and line logic settles it.
LevelShape bigLevel(int side, int cell = 30) {
    LevelShape shape;
    shape.cell = cell;
    shape.x = 616.0f;
    shape.y = 460.0f;
    for (int r = 0; r < side; ++r) {
        std::string row;
        for (int c = 0; c < side; ++c) {
            const bool square = (r < side / 3 && c < side / 3) || (r >= 2 * side / 3 && c >= 2 * side / 3);
            const bool band = c - r >= 0 && c - r < 3;
            row += square || band ? '#' : '.';
        }
        shape.rows.push_back(row);
    }
    return shape;
}

// The screen point of the middle of cell (column, row) when the grid's top-left corner is
// scrolled (dx, dy) pixels past the viewport's top-left corner, cells `size` pixels a side.
KS_VECTOR2 expectedCentre(const gcGridView& view, int size, float dx, float dy, int column, int row) {
    return {view.viewport().left - dx + (static_cast<float>(column) + 0.5f) * static_cast<float>(size),
            view.viewport().top - dy + (static_cast<float>(row) + 0.5f) * static_cast<float>(size)};
}

}  // namespace

TEST_F(PlayTest, ALevelThatFitsNeitherZoomsNorPans) {
    ASSERT_TRUE(start({{"#####", "#...#", "#.#.#", "#...#", "#####"}}));
    gcGridView& view = gameplay->view();
    EXPECT_FALSE(view.zoomable());
    const float left = view.geometry().left;
    EXPECT_FALSE(view.zoomAt(2, 600.0f, 420.0f));
    EXPECT_FALSE(view.panBy(50.0f, 50.0f));
    EXPECT_FALSE(view.reveal(4, 4));
    EXPECT_EQ(view.cellSize(), 30);
    EXPECT_EQ(view.geometry().left, left);
}

TEST_F(PlayTest, ABigGridMapsPointerAndCellsAlikeAtEveryZoomAndPan) {
    host.items["error"] = 100;  // clicks on empty cells are mistakes: keep playing
    ASSERT_TRUE(start(bigLevel(40)));
    gcGridView& view = gameplay->view();
    ASSERT_TRUE(view.zoomable());
    EXPECT_GE(view.minCellSize(), 14);  // clue numbers of two rows never run together
    EXPECT_EQ(view.cellSize(), view.minCellSize());

    struct Case {
        int size;
        float dx, dy;  // scroll from the top-left corner
        int column, row;
    };
    const Case cases[] = {
        {20, 0, 0, 0, 0},       {20, 0, 0, 17, 20},      {20, 100, 40, 10, 5},      {30, 300, 120, 15, 6},
        {30, 420, 600, 30, 33}, {48, 1000, 800, 25, 20}, {48, 1250, 1340, 38, 38}, {37, 5, 3, 1, 1},
    };
    std::set<std::pair<int, int>> clicked;
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " scroll " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        // Zooming around the viewport's top-left corner keeps the grid's corner there; then the
        // pan moves the grid up and left by exactly (dx, dy).
        view.panBy(100000.0f, 100000.0f);
        view.zoomTo(c.size, view.viewport().left, view.viewport().top);
        ASSERT_EQ(view.cellSize(), c.size);
        ASSERT_EQ(view.scroll().x, 0.0f);
        ASSERT_EQ(view.scroll().y, 0.0f);
        view.panBy(-c.dx, -c.dy);
        ASSERT_EQ(view.scroll().x, c.dx);
        ASSERT_EQ(view.scroll().y, c.dy);

        const KS_VECTOR2 at = expectedCentre(view, c.size, c.dx, c.dy, c.column, c.row);
        ASSERT_TRUE(view.viewport().contains(at.x, at.y)) << "the case should aim inside the viewport";
        // The cell carries its screen place; the view maps it back; so do its corners.
        EXPECT_FLOAT_EQ(cell(c.column, c.row).position.x, at.x);
        EXPECT_FLOAT_EQ(cell(c.column, c.row).position.y, at.y);
        const float h = static_cast<float>(c.size) * 0.5f - 0.5f;
        for (const KS_VECTOR2 corner : {at, KS_VECTOR2{at.x - h, at.y - h}, KS_VECTOR2{at.x + h, at.y + h}}) {
            if (!view.viewport().contains(corner.x, corner.y)) continue;
            int column = -1;
            int row = -1;
            ASSERT_TRUE(view.cellAtPoint(corner.x, corner.y, column, row));
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        }
        // A click there opens exactly that cell through level play's own pointer mapping.
        const bool wasOpen = cell(c.column, c.row).opened;
        const GG_POINTER p{static_cast<int>(at.x), static_cast<int>(at.y), 0, 0};
        gameplay->pointerMoved(p);
        gameplay->buttonDown(1, {p.x, p.y, 1, 0});
        gameplay->buttonUp(1, {p.x, p.y, -1, 0});
        settle(0.3f);
        if (!wasOpen) {
            EXPECT_TRUE(cell(c.column, c.row).opened);
        }
        int opened = 0;
        for (int r = 0; r < 40; ++r) {
            for (int k = 0; k < 40; ++k) opened += cell(k, r).opened ? 1 : 0;
        }
        clicked.insert({c.column, c.row});
        EXPECT_EQ(opened, static_cast<int>(clicked.size())) << "one click, one cell";
    }
    // Outside the viewport, where cells hide under the clue panels, there is no cell.
    int column = 0;
    int row = 0;
    EXPECT_FALSE(view.cellAtPoint(view.viewport().left - 2.0f, view.viewport().top + 40.0f, column, row));
    EXPECT_FALSE(view.cellAtPoint(view.viewport().left + 40.0f, view.viewport().top - 2.0f, column, row));
}

TEST_F(PlayTest, ZoomKeepsTheCellUnderThePointerAndStaysInItsLimits) {
    ASSERT_TRUE(start(bigLevel(40)));
    gcGridView& view = gameplay->view();
    const float x = view.viewport().left + 211.0f;
    const float y = view.viewport().top + 137.0f;
    // Larger than the viewport both ways (a smaller grid stands in the viewport's middle).
    view.zoomTo(30, x, y);
    int before[2] = {0, 0};
    ASSERT_TRUE(view.cellAtPoint(x, y, before[0], before[1]));
    for (int steps : {1, 1, -1, -2, 1}) {
        view.zoomAt(steps, x, y);
        int after[2] = {-1, -1};
        ASSERT_TRUE(view.cellAtPoint(x, y, after[0], after[1]));
        EXPECT_NEAR(after[0], before[0], 1) << "steps " << steps;
        EXPECT_NEAR(after[1], before[1], 1) << "steps " << steps;
    }
    EXPECT_TRUE(view.zoomAt(100, x, y) || view.cellSize() == view.maxCellSize());
    EXPECT_EQ(view.cellSize(), view.maxCellSize());
    EXPECT_FALSE(view.zoomAt(1, x, y));
    view.zoomAt(-100, x, y);
    EXPECT_EQ(view.cellSize(), view.minCellSize());
    // A pan never takes the grid's edge past the viewport's.
    view.zoomTo(30, x, y);
    view.panBy(5000.0f, 5000.0f);
    EXPECT_EQ(view.scroll().x, 0.0f);
    EXPECT_EQ(view.scroll().y, 0.0f);
    view.panBy(-5000.0f, -5000.0f);
    EXPECT_FLOAT_EQ(view.scroll().x, 40.0f * 30.0f - view.viewport().width());
    EXPECT_FLOAT_EQ(view.scroll().y, 40.0f * 30.0f - view.viewport().height());
}

TEST_F(PlayTest, ClueNumbersFollowTheVisibleRowsAndColumnsPinnedToTheViewport) {
    ASSERT_TRUE(start(bigLevel(40)));
    gcGridView& view = gameplay->view();
    view.zoomTo(30, view.viewport().left, view.viewport().top);
    view.panBy(-365.0f, -250.0f);
    std::vector<GG_DRAWN_CLUE> drawn;
    view.clueDrawn = [&](const GG_DRAWN_CLUE& clue) { drawn.push_back(clue); };
    stage.draw([&] { gameplay->draw(); });
    view.clueDrawn = nullptr;

    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "rows" : "columns");
        int first = 0;
        int last = 0;
        ASSERT_TRUE(view.visibleLines(rows, first, last));
        // Scrolled by 365 (250) pixels of 30-pixel lines: the first line at least half in view.
        EXPECT_EQ(first, rows ? 8 : 12);
        EXPECT_LT(last, 40);
        std::set<int> lines;
        for (const GG_DRAWN_CLUE& clue : drawn) {
            if (clue.alongRows != rows) continue;
            lines.insert(clue.line);
            // Beside the viewport (pinned), level with its own line.
            const KS_VECTOR2 middle = cell(rows ? 0 : clue.line, rows ? clue.line : 0).position;
            if (rows) {
                EXPECT_LE(clue.box.right, view.viewport().left);
                EXPECT_NEAR((clue.box.top + clue.box.bottom) * 0.5f, middle.y, 8.0f);
            } else {
                EXPECT_LE(clue.box.bottom, view.viewport().top);
                EXPECT_NEAR((clue.box.left + clue.box.right) * 0.5f, middle.x, 8.0f);
            }
        }
        std::set<int> expected;
        for (int i = first; i <= last; ++i) expected.insert(i);
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(PlayTest, TheMiddleButtonAndSpaceDragPanWithoutTouchingCells) {
    ASSERT_TRUE(start(bigLevel(40)));
    gcGridView& view = gameplay->view();
    view.zoomTo(30, view.viewport().left, view.viewport().top);
    const GG_POINTER from{500, 500, 0, 0};
    gameplay->buttonDown(4, from);
    EXPECT_TRUE(gameplay->panning());
    gameplay->pointerMoved({420, 430, 0, 0});
    gameplay->buttonUp(4, {420, 430, 0, 0});
    EXPECT_FALSE(gameplay->panning());
    EXPECT_EQ(view.scroll().x, 80.0f);
    EXPECT_EQ(view.scroll().y, 70.0f);

    // Space held: the left button drags the grid, opens nothing, and Space's release fills
    // nothing either.
    ASSERT_TRUE(gameplay->keyboard().keyDown(32, false, false));
    gameplay->buttonDown(1, {400, 400, 1, 0});
    gameplay->pointerMoved({380, 390, 2, 0});
    gameplay->buttonUp(1, {380, 390, -1, 0});
    ASSERT_TRUE(gameplay->keyboard().keyUp(32));
    EXPECT_EQ(view.scroll().x, 100.0f);
    EXPECT_EQ(view.scroll().y, 80.0f);
    settle(0.3f);
    for (int r = 0; r < 40; ++r) {
        for (int c = 0; c < 40; ++c) ASSERT_FALSE(cell(c, r).opened) << c << " " << r;
    }
    // Space pressed and released without a drag fills the cell under the keyboard cursor.
    ASSERT_TRUE(gameplay->keyboard().keyDown(32, false, false));
    ASSERT_TRUE(gameplay->keyboard().keyUp(32));
    settle(0.3f);
    EXPECT_TRUE(cell(0, 0).opened);
}

TEST_F(PlayTest, TheKeyboardCursorScrollsTheViewAndPlusMinusZoomAroundIt) {
    ASSERT_TRUE(start(bigLevel(40)));
    gcGridView& view = gameplay->view();
    view.zoomTo(30, view.viewport().left, view.viewport().top);
    gcKeyboardPlay& keys = gameplay->keyboard();
    ASSERT_TRUE(keys.keyDown(39, false, false));  // shows the cursor
    for (int i = 0; i < 39; ++i) keys.keyDown(39, false, false);
    for (int i = 0; i < 39; ++i) keys.keyDown(40, false, false);
    EXPECT_EQ(keys.column(), 39);
    EXPECT_EQ(keys.row(), 39);
    const KS_VECTOR2 at = cell(39, 39).position;
    EXPECT_TRUE(view.viewport().contains(at.x, at.y));
    EXPECT_GT(view.scroll().x, 0.0f);
    EXPECT_TRUE(view.highlightVisible());
    EXPECT_EQ(view.highlightCentre().x, at.x);

    ASSERT_TRUE(keys.keyDown(189, false, false));  // "-"
    EXPECT_LT(view.cellSize(), 30);
    const KS_VECTOR2 now = cell(39, 39).position;
    EXPECT_TRUE(view.viewport().contains(now.x, now.y));
    ASSERT_TRUE(keys.keyDown(107, false, false));  // keypad "+"
    EXPECT_EQ(view.cellSize(), 30);
}

TEST_F(PlayTest, AutoplaySolvesAFortyByFortyGridWithTheViewFollowing) {
    ASSERT_TRUE(start(bigLevel(40)));
    gcGridView& view = gameplay->view();
    view.zoomTo(36, view.viewport().left, view.viewport().top);
    struct Sink : KIPointerSink {
        gcGameplay& gameplay;
        GG_POINTER pointer;
        int outside = 0;
        explicit Sink(gcGameplay& g) : gameplay(g) {}
        void move(int x, int y) override {
            pointer.x = x;
            pointer.y = y;
            if (pointer.left > 0) pointer.left = 2;
            if (!gameplay.view().viewport().contains(static_cast<float>(x), static_cast<float>(y))) ++outside;
            gameplay.pointerMoved(pointer);
        }
        void press(int key) override {
            pointer.left = 1;
            gameplay.buttonDown(key, pointer);
        }
        void release(int key) override {
            pointer.left = -1;
            gameplay.buttonUp(key, pointer);
            pointer.left = 0;
        }
    } sink(*gameplay);
    gcAutoplay autoplay(*gameplay, sink, 400.0f);
    autoplay.plan();
    std::set<std::pair<float, float>> scrolls;
    const int frames = clock.runUntil([&] { return gameplay->ended; },
                                      [&] {
                                          autoplay.update(clock.delta());
                                          gameplay->update(clock.delta());
                                          scrolls.insert({view.scroll().x, view.scroll().y});
                                      },
                                      60 * 120);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(gameplay->errorsMade, 0);
    EXPECT_EQ(gameplay->lastStars, 3);
    EXPECT_EQ(sink.outside, 0) << "every pointer step aimed at a cell in view";
    EXPECT_GT(scrolls.size(), 2u) << "the view followed the play";
}

TEST_F(PlayTest, AGridOverSixtyCellsASideThatDoesNotFitIsRefused) {
    EXPECT_FALSE(start(bigLevel(61)));
    EXPECT_NE(gameplay->lastError().find("60"), std::string::npos) << gameplay->lastError();
    EXPECT_TRUE(start(bigLevel(60), "sixty.xml"));
    EXPECT_TRUE(gameplay->view().zoomable());
}
