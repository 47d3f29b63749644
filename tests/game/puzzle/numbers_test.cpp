#include "game/puzzle/numbers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "puzzle_fixture.h"

using puzzle_fixture::load;
using puzzle_fixture::open;

namespace {

std::vector<unsigned> lengths(const std::vector<GG_NUMBER>& clues) {
    std::vector<unsigned> out;
    for (const GG_NUMBER& clue : clues) {
        out.push_back(clue.length);
    }
    return out;
}

std::vector<bool> doneFlags(const std::vector<GG_NUMBER>& clues) {
    std::vector<bool> out;
    for (const GG_NUMBER& clue : clues) {
        out.push_back(clue.done);
    }
    return out;
}

}  // namespace

TEST(Numbers, CluesFollowTheRunsAndEmptyLinesGetASingleZero) {
    gcProcess process;
    ASSERT_TRUE(load(process, {".##.#",  //
                               ".....",  //
                               "##..#"}));
    gcNumbers& numbers = process.numbers();

    const auto& row0 = numbers.clues({true, 0});
    ASSERT_EQ(lengths(row0), (std::vector<unsigned>{2, 1}));
    EXPECT_EQ(row0[0].x0, 1);
    EXPECT_EQ(row0[0].x1, 2);
    EXPECT_EQ(row0[1].x0, 4);
    EXPECT_EQ(row0[1].x1, 4);
    EXPECT_EQ(row0[0].y0, 0);
    EXPECT_EQ(row0[0].y1, 0);

    const auto& row1 = numbers.clues({true, 1});
    ASSERT_EQ(lengths(row1), (std::vector<unsigned>{0}));
    EXPECT_EQ(row1[0].x0, 0);
    EXPECT_EQ(row1[0].x1, 4);
    EXPECT_EQ(row1[0].y0, 1);

    // Column 3 has no picture cell: one clue 0 over all rows of column 3.
    const auto& column3 = numbers.clues({false, 3});
    ASSERT_EQ(lengths(column3), (std::vector<unsigned>{0}));
    EXPECT_EQ(column3[0].x0, 3);
    EXPECT_EQ(column3[0].x1, 3);
    EXPECT_EQ(column3[0].y0, 0);
    EXPECT_EQ(column3[0].y1, 2);

    const auto& column4 = numbers.clues({false, 4});
    ASSERT_EQ(lengths(column4), (std::vector<unsigned>{1, 1}));
    EXPECT_EQ(column4[1].y0, 2);
    EXPECT_FALSE(column4[0].done);
}

TEST(Numbers, FreeStretchAndLineCompletionFollowOpenedCells) {
    // Row 0 of the picture; which cells are opened is set per case.
    struct Case {
        const char* picture;
        const char* opened;  // 'o' opened
        int longest;
        bool complete;
    };
    const Case cases[] = {
        {"..#.....", "..o.o...", 3, true},   // c c P c E c c c: an opened picture cell keeps its neighbour a gap
        {"..#..", "..o..", 1, true},         // c c P c c
        {".....", ".....", 5, false},        // nothing open, no picture cell
        {".....", "ooooo", 0, true},         // an empty line with every cell crossed
        {"##...", "o....", 3, false},        // P(o) P(closed): incomplete; after P: -1 then 3 closed
        {"#.#.#", "o.o.o", 0, true},     // every gap sits beside an opened picture cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " / " + c.opened);
        gcProcess process;
        ASSERT_TRUE(process.startLevel(puzzle_fixture::levelXml({c.picture, "#" + std::string(std::strlen(c.picture) - 1, '.')})));
        const int width = static_cast<int>(std::strlen(c.picture));
        for (int x = 0; x < width; ++x) {
            process.cellAt(x, 0)->opened = c.opened[x] == 'o';
        }
        EXPECT_EQ(process.numbers().longestFreeStretch({true, 0}, 0, width - 1), c.longest);
        EXPECT_EQ(process.numbers().lineComplete({true, 0}, 0, width - 1), c.complete);
    }
}

TEST(Numbers, OpeningTheLastClosedCellMarksEveryClueOfTheLine) {
    gcProcess process;
    ASSERT_TRUE(load(process, {"#.#.#",  //
                               "....."}));
    gcNumbers& numbers = process.numbers();
    open(process, 0, 0);
    open(process, 2, 0);
    EXPECT_EQ(doneFlags(numbers.clues({true, 0})), (std::vector<bool>{true, true, false}));  // first clue has no room before it
    open(process, 4, 0);
    EXPECT_EQ(doneFlags(numbers.clues({true, 0})), (std::vector<bool>{true, true, true}));

    // The empty row is done only once every one of its cells is crossed.
    for (int x = 0; x < 4; ++x) {
        open(process, x, 1);
        EXPECT_FALSE(numbers.clues({true, 1})[0].done) << x;
    }
    open(process, 4, 1);
    EXPECT_TRUE(numbers.clues({true, 1})[0].done);
    EXPECT_TRUE(numbers.clues({true, 1})[0].animationPlaying);
}

TEST(Numbers, ThreeOneOneMarksTheLongestAtOnceAndTheOnesByTheirNeighbours) {
    // Row 0: clues 3 1 1 at 1..3, 5 and 7; the other row only keeps the columns simple.
    const std::vector<std::string> rows = {".###.#.#.", "#........"};
    {
        gcProcess process;
        ASSERT_TRUE(load(process, rows));
        const auto& clues = process.numbers().clues({true, 0});
        EXPECT_EQ(process.numbers().uniqueLongest({true, 0}), std::optional<std::size_t>(0));

        // The middle 1 alone: a longer clue before it, an equal one after it, neither done.
        open(process, 5, 0);
        EXPECT_EQ(doneFlags(clues), (std::vector<bool>{false, false, false}));
        // Completing the 3 marks it as the unique longest, and the middle 1 follows in the
        // next step of the same pass because its neighbour is now done.
        open(process, 1, 0);
        open(process, 2, 0);
        EXPECT_EQ(doneFlags(clues), (std::vector<bool>{false, false, false}));
        open(process, 3, 0);
        EXPECT_EQ(doneFlags(clues), (std::vector<bool>{true, true, false}));
        open(process, 7, 0);
        EXPECT_EQ(doneFlags(clues), (std::vector<bool>{true, true, true}));
    }
    {
        // The last 1 alone: no cell is left after it for another run, so it is fixed.
        gcProcess process;
        ASSERT_TRUE(load(process, rows));
        open(process, 7, 0);
        EXPECT_EQ(doneFlags(process.numbers().clues({true, 0})), (std::vector<bool>{false, false, true}));
    }
}

TEST(Numbers, TwoTwoIsMarkedOnlyOnceARunOfTwoNoLongerFitsOnOneSide) {
    // Row 0: clues 2 2 at 3..4 and 7..8 in twelve cells.
    const std::vector<std::string> rows = {"...##..##...", "#..........."};
    gcProcess process;
    ASSERT_TRUE(load(process, rows));
    gcNumbers& numbers = process.numbers();
    const auto& clues = numbers.clues({true, 0});
    EXPECT_FALSE(numbers.uniqueLongest({true, 0}).has_value());

    open(process, 3, 0);
    open(process, 4, 0);
    EXPECT_TRUE(numbers.roomOnBothSides({true, 0}, clues[0]));
    EXPECT_EQ(doneFlags(clues), (std::vector<bool>{false, false}));

    // Crossing cell 0 leaves a free stretch of one before the run: it can only be the first.
    open(process, 0, 0);
    EXPECT_FALSE(numbers.roomOnBothSides({true, 0}, clues[0]));
    EXPECT_EQ(doneFlags(clues), (std::vector<bool>{true, false}));
}

TEST(Numbers, AClueMarkedLaterInAPassLetsItsNeighbourBeforeItFollowInTheNextPass) {
    // Row 0: clues 1 3 at 3 and 6..8, with room around the 1 on both sides.
    gcProcess process;
    ASSERT_TRUE(load(process, {"...#..###......", "#.............."}));
    const auto& clues = process.numbers().clues({true, 0});
    open(process, 3, 0);
    EXPECT_EQ(doneFlags(clues), (std::vector<bool>{false, false}));
    open(process, 6, 0);
    open(process, 7, 0);
    EXPECT_EQ(doneFlags(clues), (std::vector<bool>{false, false}));
    // The 3 becomes done after the 1 was looked at; only a second pass marks the 1.
    open(process, 8, 0);
    EXPECT_EQ(doneFlags(clues), (std::vector<bool>{true, true}));
}

TEST(Numbers, UndoClearsExactlyTheCluesWhoseRunsHoldTheCell) {
    gcProcess process;
    ASSERT_TRUE(load(process, {"##.#",  //
                               "#...",  //
                               "...."}));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            open(process, x, y);
        }
    }
    gcNumbers& numbers = process.numbers();
    for (int y = 0; y < 3; ++y) {
        for (const GG_NUMBER& clue : numbers.clues({true, y})) {
            ASSERT_TRUE(clue.done);
        }
    }
    gcElement* cell = process.cellAt(1, 0);
    cell->opened = false;
    process.onOpenUndone({cell});

    EXPECT_EQ(doneFlags(numbers.clues({true, 0})), (std::vector<bool>{false, true}));  // run 0..1 holds it, run 3 not
    EXPECT_EQ(doneFlags(numbers.clues({false, 1})), (std::vector<bool>{false}));
    EXPECT_EQ(doneFlags(numbers.clues({false, 0})), (std::vector<bool>{true}));
    EXPECT_EQ(doneFlags(numbers.clues({true, 1})), (std::vector<bool>{true}));
    EXPECT_FALSE(numbers.clues({true, 0})[0].animationPlaying);

    // An empty line's clue 0 spans the whole line, so undoing any of its cells clears it.
    gcElement* empty = process.cellAt(2, 2);
    empty->opened = false;
    process.onOpenUndone({empty});
    EXPECT_FALSE(numbers.clues({true, 2})[0].done);
    EXPECT_FALSE(numbers.clues({false, 2})[0].done);
    EXPECT_TRUE(numbers.clues({false, 3})[0].done);
}
