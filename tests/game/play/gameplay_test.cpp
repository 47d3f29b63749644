#include "game/play/gameplay.h"

#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "game/puzzle/events.h"
#include "play_fixture.h"

using play_fixture::LevelShape;
using play_fixture::PlayTest;

namespace {

// A 5 x 5 picture: a plus sign (9 picture cells).
const std::vector<std::string> kPlus = {"..#..", "..#..", "#####", "..#..", "..#.."};

}  // namespace

// --- Layout --------------------------------------------------------------------------------

TEST(GridGeometry, BlockOffsetsWidenTheGridAndShiftWholeBlocks) {
    struct Case {
        int columns, cell, shift, width;
    };
    // W = blocks x (w x bx) - (blocks + 1) x sx.
    for (const Case c : {Case{10, 30, -4, 312}, Case{10, 30, 0, 300}, Case{15, 20, 2, 292}, Case{5, 56, 0, 280}}) {
        GG_GRID grid;
        grid.elSize = {c.cell, c.cell};
        grid.grid = {c.columns, c.columns};
        grid.block = {5, 5};
        grid.shiftBlock = {c.shift, c.shift};
        grid.position = {500.0f, 400.0f};
        GG_GRID_GEOMETRY g;
        ASSERT_TRUE(computeGridGeometry(grid, g));
        EXPECT_EQ(g.width, c.width) << c.columns << " columns, shift " << c.shift;
        EXPECT_FLOAT_EQ(g.left, 500.0f - static_cast<float>(c.width) * 0.5f);
        const std::vector<KS_VECTOR2> centres = cellCentres(grid, g);
        // The first cell of the second block sits one cell plus the block gap right of the
        // last cell of the first block.
        if (c.columns > 5) {
            EXPECT_FLOAT_EQ(centres[5].x - centres[4].x, static_cast<float>(c.cell - c.shift));
        }
        EXPECT_FLOAT_EQ(centres[0].x, g.left - static_cast<float>(c.shift) + static_cast<float>(c.cell) * 0.5f);
    }
    GG_GRID bad;
    bad.grid = {5, 5};
    bad.elSize = {10, 10};
    bad.block = {0, 5};
    GG_GRID_GEOMETRY g;
    EXPECT_FALSE(computeGridGeometry(bad, g));
}

TEST_F(PlayTest, PointerFindsTheCellDrawnThereAcrossBlockGaps) {
    ASSERT_TRUE(start({{"##########", "..........", "..........", "..........", "..........",
                        "..........", "..........", "..........", "..........", "#........."},
                       30, -6}));
    gcGridView& view = gameplay->view();
    for (gcElement* c : gameplay->process().cells(GECellSet::All)) {
        int column = -1;
        int row = -1;
        ASSERT_TRUE(view.cellAtPoint(c->position.x, c->position.y, column, row));
        EXPECT_EQ(column, c->column);
        EXPECT_EQ(row, c->row);
        // A corner of the drawn cell maps to the same cell.
        ASSERT_TRUE(view.cellAtPoint(c->topLeft.x + 1.0f, c->topLeft.y + 28.0f, column, row));
        EXPECT_EQ(column, c->column);
    }
    // In the 6-pixel gap between blocks: 2 pixels right of cell 4 belongs to it, 2 pixels left
    // of cell 5 to that one; outside the frame of cells nothing.
    int column = -1;
    int row = -1;
    const float gapStart = cell(4, 0).topLeft.x + 30.0f;
    ASSERT_TRUE(view.cellAtPoint(gapStart + 2.0f, cell(4, 0).position.y, column, row));
    EXPECT_EQ(column, 4);
    ASSERT_TRUE(view.cellAtPoint(gapStart + 4.0f, cell(4, 0).position.y, column, row));
    EXPECT_EQ(column, 5);
    EXPECT_FALSE(view.cellAtPoint(cell(0, 0).topLeft.x - 1.0f, cell(0, 0).position.y, column, row));
    EXPECT_FALSE(view.cellAtPoint(cell(9, 9).topLeft.x + 31.0f, cell(9, 9).position.y, column, row));
}

TEST_F(PlayTest, ADragAcrossABlockGapOpensExactlyTheCellsUnderIt) {
    ASSERT_TRUE(start({{"##########", "..........", "..........", "..........", "..........",
                        "..........", "..........", "..........", "..........", "#........."},
                       30, -6}));
    drag(1, 2, 0, 8, 0);
    settle();
    for (int c = 0; c < 10; ++c) EXPECT_EQ(cell(c, 0).opened, c >= 2 && c <= 8) << "column " << c;
    EXPECT_EQ(gameplay->errorsMade, 0);
}

TEST_F(PlayTest, RowCluesRunFromTheLastNearestTheGridToTheFirstFarthest) {
    // Row 0 has the clues 3 1 2.
    ASSERT_TRUE(start({{"###.#.##..", "..........", "..........", "..........", "..........",
                        "..........", "..........", "..........", "..........", "#........."}}));
    const gcNumbers& numbers = gameplay->process().numbers();
    ASSERT_EQ(numbers.clues({true, 0}).size(), 3u);
    // The view lays the numbers out 12 pixels apart leftwards from 10 pixels left of the grid.
    const GG_GRID_GEOMETRY& g = gameplay->view().geometry();
    const kit::Screenshot shot = stage.draw([&] { gameplay->draw(); });
    // The block font's glyphs are solid 8 x 12 rectangles in the clue colour: one number per
    // place, so three blobs left of row 0 and none beyond.
    const int y = static_cast<int>(cell(0, 0).position.y);
    const int nearest = static_cast<int>(g.left) - 10;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(shot.argb(nearest - 12 * k, y), play_fixture::kClue) << "number " << k;
    }
    EXPECT_NE(shot.argb(nearest - 12 * 3, y), play_fixture::kClue);
}

// --- Playing -------------------------------------------------------------------------------

TEST_F(PlayTest, AWinWithoutErrorsGivesThreeStarsMoneyAndTheFinishAfterTheSweep) {
    ASSERT_TRUE(start({kPlus}));
    drag(1, 0, 2, 4, 2);
    settle();
    EXPECT_FALSE(gameplay->ended);
    drag(1, 2, 0, 2, 1);
    drag(1, 2, 4, 2, 3);
    ASSERT_GT(clock.runUntil([&] { return gameplay->ended; }, [&] { gameplay->update(clock.delta()); }, 120), 0);
    EXPECT_EQ(gameplay->lastStars, 3);
    EXPECT_EQ(gameplay->levelMoney, 9 * 2);
    EXPECT_EQ(host.stats.find("money").asInt, 18);
    EXPECT_EQ(host.stats.find("without_error_in_row").asInt, 1);
    EXPECT_EQ(host.saves, 1);
    EXPECT_TRUE(gameplay->inputBlocked);
    // The finish comes end_level_time (1.5 s) + 3 s after the winning command; the clock
    // stopped at the win meanwhile.
    const float wonIn = gameplay->elapsed;
    settle(4.4f);
    EXPECT_EQ(host.finishShown, 0);
    EXPECT_FLOAT_EQ(gameplay->elapsed, wonIn);
    settle(0.2f);
    EXPECT_EQ(host.finishShown, 1);
}

// On a slow machine several clicks fall into one frame: each press is a press, even right
// after the release of the click before it, and every clicked cell opens.
TEST_F(PlayTest, ClicksThatFallIntoOneFrameEachOpenTheirCell) {
    ASSERT_TRUE(start({kPlus}));
    KCInput input;  // the engine's key states, aged only between frames
    const std::vector<std::pair<int, int>> picture = {{2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {2, 3}, {2, 4}};
    for (const auto& [column, row] : picture) {
        const GG_POINTER p = at(column, row);
        input.pointerMoved(p.x, p.y);
        gameplay->pointerMoved();
        input.buttonDown(1);
        gameplay->buttonDown(1);
        input.buttonUp(1);
        gameplay->buttonUp(1);
    }
    settle();
    for (const auto& [column, row] : picture) EXPECT_TRUE(cell(column, row).opened) << column << " " << row;
    EXPECT_TRUE(gameplay->ended);
    EXPECT_EQ(gameplay->errorsMade, 0);
}

// The win jingle plays over lowered music, and the player's volume comes back when it ends,
// or at once when the level is left before that; quiet music is left alone.
TEST_F(PlayTest, MusicStepsDownWhileTheWinJinglePlays) {
    const struct {
        float music;
        bool closeEarly;
        std::vector<float> gains;
    } cases[] = {
        {0.8f, false, {0.1f, 0.8f}},
        {0.8f, true, {0.1f, 0.8f}},
        {0.05f, false, {}},
    };
    for (const auto& c : cases) {
        host.playerMusic = c.music;
        host.jingleLength = 2.0f;
        host.musicGains.clear();
        ASSERT_TRUE(start({kPlus}));
        drag(1, 0, 2, 4, 2);
        drag(1, 2, 0, 2, 1);
        drag(1, 2, 4, 2, 3);
        ASSERT_GT(clock.runUntil([&] { return gameplay->ended; }, [&] { gameplay->update(clock.delta()); }, 120), 0);
        EXPECT_EQ(host.won, 1 + (&c - cases));
        if (c.closeEarly) {
            settle(0.5f);
            gameplay->close();
        } else {
            settle(1.8f);
            EXPECT_EQ(host.musicGains.size(), c.gains.empty() ? 0u : 1u) << "restored before the jingle ended";
            settle(0.4f);
        }
        EXPECT_EQ(host.musicGains, c.gains) << c.music << (c.closeEarly ? " closed early" : "");
        gameplay->close();
    }
}

TEST_F(PlayTest, StarsFollowTheErrorsMade) {
    for (const auto& [wrong, stars] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{2, 1}}) {
        ASSERT_TRUE(start({kPlus}));
        // Crossing picture cells is wrong, yet they open (and count as found).
        for (int k = 0; k < wrong; ++k) click(2, k, 2);
        settle();
        for (int c = wrong; c < 5; ++c) click(1, c, 2);
        for (int r : {0, 1, 3, 4}) click(1, 2, r);
        settle();
        ASSERT_TRUE(gameplay->ended) << wrong << " errors";
        EXPECT_EQ(gameplay->errorsMade, wrong);
        EXPECT_EQ(gameplay->lastStars, stars);
    }
}

TEST_F(PlayTest, RunningOutOfErrorsLosesAndKeepsTheLevelMoneyFromThePlayer) {
    host.items["error"] = 2;
    ASSERT_TRUE(start({kPlus}));
    click(1, 0, 0);  // an empty cell filled: wrong
    settle();
    EXPECT_EQ(gameplay->errorsMade, 1);
    EXPECT_FALSE(gameplay->ended);
    click(1, 2, 2);  // right: money for the level
    click(1, 1, 0);  // wrong again: the second of two allowed
    settle();
    EXPECT_TRUE(gameplay->ended);
    EXPECT_EQ(host.lost, 1);
    EXPECT_GT(gameplay->levelMoney, 0);
    EXPECT_EQ(host.stats.find("money").asInt, 0);
    EXPECT_EQ(host.stats.find("fail_level_in_row").asInt, 1);
    EXPECT_TRUE(gameplay->inputBlocked);
    // Input is refused now.
    click(1, 2, 0);
    settle();
    EXPECT_FALSE(cell(2, 0).opened);
}

TEST_F(PlayTest, ACommandThatCompletesThePictureWithTheLastErrorLoses) {
    host.items["error"] = 1;
    ASSERT_TRUE(start({kPlus}));
    drag(1, 2, 0, 2, 4);
    settle();
    drag(1, 0, 2, 1, 2);
    settle();
    // The last two picture cells crossed: the picture is complete but the error allowance is
    // used up by the same command.
    drag(2, 3, 2, 4, 2);
    settle();
    EXPECT_TRUE(gameplay->ended);
    EXPECT_EQ(host.lost, 1);
    EXPECT_EQ(host.finishShown + host.saves, 0);
}

// A mistake made stays made: the player's undo (Ctrl+Z) closes the cell again, but the count,
// its mark, the stars and the streak keep it. A script's undo (the tutorial's) takes it back.
TEST_F(PlayTest, UndoingAMistakeClosesTheCellButKeepsTheCountAndItsMark) {
    ASSERT_TRUE(start({kPlus}));
    GG_ERROR_PANEL& panel = gameplay->view().errorPanel();
    click(1, 0, 0);
    settle(0.2f);
    gameplay->process().undo();  // before the mark's ping
    EXPECT_FALSE(cell(0, 0).opened);
    EXPECT_EQ(gameplay->errorsMade, 1);
    EXPECT_EQ(panel.shown, 1);
    click(1, 1, 0);
    settle(1.0f);
    gameplay->process().undo();  // after it
    EXPECT_FALSE(cell(1, 0).opened);
    EXPECT_EQ(gameplay->errorsMade, 2);
    EXPECT_EQ(panel.placedAge.size(), 2u);
    EXPECT_EQ(panel.shown, 2);
    drag(1, 0, 2, 4, 2);
    drag(1, 2, 0, 2, 1);
    drag(1, 2, 4, 2, 3);
    settle();
    ASSERT_TRUE(gameplay->ended);
    EXPECT_EQ(host.won, 1);
    EXPECT_EQ(gameplay->lastStars, 1);
    EXPECT_EQ(host.stats.find("without_error_in_row").asInt, 0);

    ASSERT_TRUE(start({kPlus}));
    click(1, 0, 0);
    settle(1.0f);
    gameplay->command({"process", "undo"});
    EXPECT_EQ(gameplay->errorsMade, 0);
    EXPECT_EQ(panel.shown, 0);
}

// Money for a cell is paid once per level: undo and open it again, and again, pays nothing
// more, for the cell or for its bonus.
TEST_F(PlayTest, ACellPaysItsMoneyAndBonusOncePerLevelWhateverTheUndos) {
    LevelShape shape{kPlus};
    shape.bonuses = 9;  // every picture cell carries a bonus
    ASSERT_TRUE(start(shape));
    ASSERT_TRUE(cell(2, 2).bonus);
    for (int round = 0; round < 4; ++round) {
        click(1, 2, 2);
        settle();
        ASSERT_TRUE(cell(2, 2).opened) << round;
        EXPECT_EQ(gameplay->levelMoney, 2 + 7) << "round " << round;
        gameplay->process().undo();
        settle();
    }
    // A picture cell crossed by mistake pays the cell's money (not its bonus) once as well.
    for (int round = 0; round < 3; ++round) {
        click(2, 0, 2);
        settle();
        gameplay->process().undo();
        settle();
    }
    EXPECT_EQ(gameplay->levelMoney, 2 + 7 + 2);
}

TEST_F(PlayTest, ErrorSlotsBeyondTheAllowanceAreLockedAndTakeNoMark) {
    host.items["error"] = 4;  // 5 x 1 slots: slot 4 is locked
    ASSERT_TRUE(start({kPlus}));
    GG_ERROR_PANEL& panel = gameplay->view().errorPanel();
    for (int c : {0, 1, 3}) click(1, c, 0);
    settle();
    EXPECT_EQ(panel.placedAge.size(), 3u);
    const kit::Screenshot shot = stage.draw([&] { gameplay->draw(); });
    // Marks (red) in slots 0-2, slot 3 empty, a lock (blue) in slot 4; slots are 20 + 4 apart.
    for (int k = 0; k < 5; ++k) {
        const std::uint32_t expected = k < 3 ? 0xFFFF0000u : k == 4 ? 0xFF0000FFu : kit::GuiStage::kBackground;
        EXPECT_EQ(shot.argb(30 + 24 * k, 30), expected) << "slot " << k;
    }
    // The allowance is 4: a fourth error ends the level, and no fifth mark appears.
    click(1, 4, 0);
    settle();
    EXPECT_TRUE(gameplay->ended);
    EXPECT_EQ(panel.shown, 4);
}

TEST_F(PlayTest, HintsAreGrantedAsTheCompletionPassesEachFifth) {
    // 10 picture cells in one row: each opened cell is a tenth.
    ASSERT_TRUE(start({{"##########", "..........", "..........", "..........", "..........",
                        "..........", "..........", "..........", "..........", ".........."}}));
    std::vector<unsigned> available;
    for (int c = 0; c < 9; ++c) {
        click(1, c, 0);
        settle(0.1f);
        available.push_back(gameplay->hintsAvailable);
    }
    // Strictly above 0.2, 0.4, 0.6 and 0.8.
    EXPECT_EQ(available, (std::vector<unsigned>{0, 0, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(gameplay->hintsGranted, 4);
}

TEST_F(PlayTest, AHintFliesToItsCellBlocksInputAndOpensTheCellOnArrival) {
    host.items["hint_start"] = 1;
    ASSERT_TRUE(start({kPlus}));
    EXPECT_EQ(gameplay->hintsAvailable, 1u);
    int started = 0;
    struct Counter : KEZ::gListener {
        int* count;
        void on() { ++*count; }
    } counter;
    counter.count = &started;
    counter.listen(GEEvent::HintStarted, &counter, &Counter::on);
    host.broadcaster.addListener(&counter);

    gameplay->useHint();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(gameplay->inputBlocked);
    EXPECT_TRUE(gameplay->effects().hintFlying());
    EXPECT_EQ(gameplay->hintsAvailable, 0u);
    EXPECT_EQ(gameplay->hintsUsed, 1);
    // Presses during the flight are refused.
    click(1, 0, 2);
    const int frames = clock.runUntil([&] { return !gameplay->effects().hintFlying(); },
                                      [&] { gameplay->update(clock.delta()); }, 600);
    ASSERT_GT(frames, 0);
    settle(0.1f);
    EXPECT_FALSE(gameplay->inputBlocked);
    EXPECT_EQ(gameplay->process().cells(GECellSet::FilledAndOpened).size(), 1u);
    int opened = 0;
    for (gcElement* c : gameplay->process().cells(GECellSet::All)) opened += c->opened ? 1 : 0;
    EXPECT_EQ(opened, 1);  // the hinted cell only: the press during the flight was refused
    EXPECT_EQ(host.stats.find("hint_use").asInt, 1);
    EXPECT_EQ(gameplay->errorsMade, 0);
}

// A level started with no hints hides the hint button; hints granted later show it again,
// and then it takes the press (and H).
TEST_F(PlayTest, AHintButtonShownAgainTakesPresses) {
    ASSERT_TRUE(start({kPlus}));
    ASSERT_EQ(gameplay->hintsAvailable, 0u);
    settle(0.5f);
    gameplay->command({"buy", "refill_hint"});
    settle(0.5f);
    ASSERT_EQ(gameplay->controls().hint().count, 4);
    EXPECT_FALSE(gameplay->controls().hint().blocked);
    ASSERT_TRUE(gameplay->controls().hint().press());
    ASSERT_TRUE(clock.runUntil([&] { return gameplay->hintsUsed == 1; },
                               [&] { gameplay->update(clock.delta()); }, 120) > 0);
    EXPECT_EQ(gameplay->hintsAvailable, 3u);
}

// Only the mouse buttons act on the grid and its controls: a key released over the reset
// button with a selection under way leaves the selection alone.
TEST_F(PlayTest, KeysOtherThanTheMouseButtonsDoNotReachTheGridOrItsControls) {
    ASSERT_TRUE(start({kPlus}));
    gameplay->pointerMoved(at(0, 2));
    gameplay->buttonDown(1, at(0, 2, 1));
    gameplay->pointerMoved(at(2, 2, 2));
    ASSERT_TRUE(gameplay->process().selecting());
    gameplay->command({"control", "reset_selection", "focus", "true"});  // the pointer rests on it
    for (std::int32_t key : {65, 32, 13}) {
        gameplay->buttonDown(key, at(2, 2, 2));
        gameplay->buttonUp(key, at(2, 2, 2));
    }
    EXPECT_TRUE(gameplay->process().selecting());
    gameplay->command({"control", "reset_selection", "focus", "false"});  // back on the grid
    gameplay->buttonUp(1, at(2, 2, -1));
    settle();
    for (int c = 0; c <= 2; ++c) EXPECT_TRUE(cell(c, 2).opened) << c;
}

TEST_F(PlayTest, RestartDuringAHintFlightLeavesTheNewLevelAlone) {
    host.items["hint_start"] = 1;
    ASSERT_TRUE(start({kPlus}));
    gameplay->useHint();
    settle(0.05f);
    gameplay->command({"restart"});
    ASSERT_TRUE(gameplay->running);
    EXPECT_FALSE(gameplay->inputBlocked);
    EXPECT_FALSE(gameplay->effects().hintFlying());
    settle(2.0f);
    EXPECT_TRUE(gameplay->process().cells(GECellSet::FilledAndOpened).empty());
    EXPECT_EQ(host.stats.find("hint_use").asInt, 0);
}

TEST_F(PlayTest, PauseStopsTheClockAndInput) {
    ASSERT_TRUE(start({kPlus}));
    settle(1.0f);
    gameplay->commandText("gameplay::pause");
    const float before = gameplay->elapsed;
    settle(1.0f);
    EXPECT_FLOAT_EQ(gameplay->elapsed, before);
    click(1, 2, 2);
    EXPECT_FALSE(cell(2, 2).opened);
    gameplay->commandText("gameplay::resume");
    settle(0.5f);
    EXPECT_GT(gameplay->elapsed, before);
}

TEST_F(PlayTest, BothButtonsCancelTheDragAndPointerEventsOffTheGridOpenNothing) {
    ASSERT_TRUE(start({kPlus}));
    gameplay->pointerMoved(at(0, 2));
    gameplay->buttonDown(1, at(0, 2, 1));
    gameplay->pointerMoved(at(3, 2, 2));
    gameplay->buttonDown(2, at(3, 2, 2, 1));
    gameplay->buttonUp(1, at(3, 2, -1, 2));
    gameplay->buttonUp(2, at(3, 2, 0, -1));
    // Presses outside the grid.
    gameplay->buttonDown(1, {5, 5, 1, 0});
    gameplay->buttonUp(1, {5, 5, -1, 0});
    settle();
    for (gcElement* c : gameplay->process().cells(GECellSet::All)) EXPECT_FALSE(c->opened);
}

TEST_F(PlayTest, BadLevelsAreRefusedWithAReasonNamingTheFile) {
    // A grid wider than the screen with more columns than a zoomed grid may have.
    LevelShape wide{{std::string(61, '#')}, 40};
    stage.textures.addFile("wide.xml", play_fixture::levelXml(wide));
    EXPECT_FALSE(gameplay->loadLevel("wide.xml"));
    EXPECT_NE(gameplay->lastError().find("wide.xml"), std::string::npos);
    EXPECT_FALSE(gameplay->running);
    // Cells that do not match the grid size.
    std::string broken = play_fixture::levelXml({kPlus});
    broken.replace(broken.find("<e type='100'/>"), 15, "");
    stage.textures.addFile("broken.xml", broken);
    EXPECT_FALSE(gameplay->loadLevel("broken.xml"));
    EXPECT_NE(gameplay->lastError().find("broken.xml"), std::string::npos);
    // No player: nothing starts.
    host.player = false;
    stage.textures.addFile("good.xml", play_fixture::levelXml({kPlus}));
    EXPECT_FALSE(gameplay->loadLevel("good.xml"));
    // A missing level file ends the program naming it.
    host.player = true;
    EXPECT_EXIT(gameplay->loadLevel("gone.xml"), ::testing::ExitedWithCode(255), "gone.xml");
}

TEST_F(PlayTest, OpenedCellsAndTheHighlightAreDrawnWhereTheLayoutPutsThem) {
    ASSERT_TRUE(start({kPlus}));
    click(1, 2, 2);  // right: ink
    click(1, 0, 0);  // wrong: an empty cell shows its cross under the mistake mark
    click(2, 4, 0);  // right: a cross
    settle();
    gameplay->pointerMoved(at(4, 4));
    const kit::Screenshot shot = stage.draw([&] { gameplay->draw(); });
    const auto probe = [&](int c, int r) {
        return shot.argb(static_cast<int>(cell(c, r).position.x), static_cast<int>(cell(c, r).position.y));
    };
    EXPECT_EQ(probe(2, 2), play_fixture::kInk);
    EXPECT_EQ(probe(0, 0), play_fixture::kMistake);
    EXPECT_EQ(probe(4, 0), play_fixture::kCross);
    // A closed cell shows its block tile; the highlight bars cross at the hovered cell.
    EXPECT_NE(probe(1, 1), play_fixture::kInk);
    EXPECT_TRUE(gameplay->view().highlightVisible());
    EXPECT_FLOAT_EQ(gameplay->view().highlightCentre().x, cell(4, 4).position.x);
    gameplay->pointerMoved({5, 5, 0, 0});
    EXPECT_FALSE(gameplay->view().highlightVisible());
}

TEST_F(PlayTest, StartingLevelAfterLevelKeepsOneSetOfGraphics) {
    ASSERT_TRUE(start({kPlus}));
    const int frames = stage.textures.references("frame.png");
    const int blocks = stage.textures.references("block.png");
    ASSERT_GT(frames, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(start({kPlus}, "level" + std::to_string(i) + ".xml"));
        gameplay->command({"restart"});
    }
    EXPECT_EQ(stage.textures.references("frame.png"), frames);
    EXPECT_EQ(stage.textures.references("block.png"), blocks);
    // And the frame is still drawn around the grid.
    const kit::Screenshot shot = stage.draw([&] { gameplay->draw(); });
    const GG_GRID_GEOMETRY& g = gameplay->view().geometry();
    EXPECT_EQ(shot.argb(static_cast<int>(g.left) - 2, static_cast<int>(g.top) + 40), 0xFF303030u);
    gameplay->releaseGraphics();
    EXPECT_EQ(stage.textures.references("frame.png"), 0);
    EXPECT_EQ(stage.textures.references("block.png"), 0);
}

// --- Board aids ----------------------------------------------------------------------------

TEST_F(PlayTest, AnOwnSizeGridEndsItsLastBlockEarly) {
    // 7 x 6: blocks of 5 and then 2 across, 5 and then 1 down.
    ASSERT_TRUE(start({{"#######", ".......", ".......", ".......", ".......", "#......"}}));
    const GG_GRID_GEOMETRY& g = gameplay->view().geometry();
    EXPECT_EQ(g.width, 7 * 30);
    EXPECT_EQ(g.height, 6 * 30);
    EXPECT_FLOAT_EQ(cell(6, 5).position.x, g.left + 6.5f * 30.0f);
    const kit::Screenshot shot = stage.draw([&] { gameplay->draw(); });
    const int inside = static_cast<int>(g.left) + 7 * 30 - 10;
    const int beyond = static_cast<int>(g.left) + 7 * 30 + 12;
    const int y = static_cast<int>(cell(0, 5).position.y);
    EXPECT_EQ(shot.argb(inside, y), play_fixture::kBlock);
    EXPECT_NE(shot.argb(beyond, y), play_fixture::kBlock) << "the second block's tile stops with its two columns";
    EXPECT_NE(shot.argb(inside, static_cast<int>(g.top) + 6 * 30 + 12), play_fixture::kBlock);
}

TEST_F(PlayTest, MistakesCarryTheirOwnMarkAndTheWinSweepLeavesTheBarePicture) {
    ASSERT_TRUE(start({kPlus}));
    click(2, 0, 0);  // a cross, right
    click(1, 1, 0);  // a fill on an empty cell: a mistake, shown as a cross with the mark
    settle();
    kit::Screenshot shot = stage.draw([&] { gameplay->draw(); });
    const auto probe = [&](const kit::Screenshot& picture, int c, int r) {
        return picture.argb(static_cast<int>(cell(c, r).position.x), static_cast<int>(cell(c, r).position.y));
    };
    EXPECT_EQ(probe(shot, 0, 0), play_fixture::kCross);
    EXPECT_EQ(probe(shot, 1, 0), play_fixture::kMistake);
    EXPECT_FLOAT_EQ(gameplay->view().marksShown(), 1.0f);
    drag(1, 0, 2, 4, 2);
    drag(1, 2, 0, 2, 1);
    drag(1, 2, 3, 2, 4);
    settle(0.5f);
    ASSERT_TRUE(gameplay->ended);
    settle(2.5f);  // the sweep lasts end_level_time (1.5 s), each cell's shine half a second
    EXPECT_FLOAT_EQ(gameplay->view().marksShown(), 0.0f);
    shot = stage.draw([&] { gameplay->draw(); });
    EXPECT_NE(probe(shot, 0, 0), play_fixture::kCross);
    EXPECT_NE(probe(shot, 1, 0), play_fixture::kMistake);
    EXPECT_EQ(probe(shot, 2, 2), play_fixture::kInk) << "the picture stays";
    // A new level shows its marks again.
    ASSERT_TRUE(start({kPlus}, "again.xml"));
    EXPECT_FLOAT_EQ(gameplay->view().marksShown(), 1.0f);
}

TEST_F(PlayTest, TheLevelShowsItsClockAndTheMistakesLeft) {
    ASSERT_TRUE(start({kPlus}));
    gameplay->view().setMistakesFormat(u"left: %i");
    settle(65.2f);
    click(1, 0, 0);  // one mistake of the three allowed
    settle();
    const kit::Screenshot shot = stage.draw([&] { gameplay->draw(); });
    EXPECT_EQ(gameplay->view().clockText(), u"01:06");
    EXPECT_EQ(gameplay->view().mistakesLeftText(), u"left: 2");
    // Both drawn where the ambient file puts them (the block font's glyphs are solid).
    EXPECT_EQ(shot.argb(33, 120), play_fixture::kClue);
    EXPECT_EQ(shot.argb(33, 150), play_fixture::kClue);
}

TEST_F(PlayTest, WithAutoCrossAFinishedLineGetsItsRestCrossedInTheSameUndoStep) {
    struct Case {
        bool option;
        bool crossed;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.option ? "option on" : "option off");
        host.crossFinished = c.option;
        ASSERT_TRUE(start({kPlus}));
        click(1, 2, 0);  // row 0 reads "1": done, its four other cells are empty
        settle();
        for (int x : {0, 1, 3, 4}) EXPECT_EQ(cell(x, 0).opened, c.crossed) << x;
        EXPECT_EQ(gameplay->errorsMade, 0);
        EXPECT_EQ(gameplay->levelMoney, 2) << "crossing pays nothing";
        EXPECT_EQ(gameplay->process().history().size(), 1u);
        gameplay->keyboard().keyDown('Z', false, true);
        for (int x = 0; x < 5; ++x) EXPECT_FALSE(cell(x, 0).opened) << "one undo takes the crossing back too";
        gameplay->close();
    }
}

TEST_F(PlayTest, RedoPaysAndCountsNothingAgain) {
    ASSERT_TRUE(start({kPlus}));
    click(1, 2, 0);
    click(1, 0, 0);  // a mistake
    settle();
    ASSERT_EQ(gameplay->levelMoney, 2);
    gcKeyboardPlay& keys = gameplay->keyboard();
    keys.keyDown('Z', false, true);
    keys.keyDown('Z', false, true);
    const int errors = gameplay->errorsMade;
    const int money = gameplay->levelMoney;
    keys.keyDown('Y', false, true);
    keys.keyDown('Y', false, true);
    settle();
    EXPECT_TRUE(cell(2, 0).opened && cell(0, 0).opened);
    EXPECT_EQ(gameplay->errorsMade, errors);
    EXPECT_EQ(gameplay->levelMoney, money);
}
