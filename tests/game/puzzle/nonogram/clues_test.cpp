#include "game/puzzle/nonogram/clues.h"

#include <gtest/gtest.h>

#include "nonogram_fixtures.h"

namespace {

TEST(Clues, RunsCarryTheirCellRange) {
    // Cell types 101 100 100 101 100: clues 2 and 1 over cells 1..2 and 4..4.
    EXPECT_EQ(findRuns({false, true, true, false, true}), (std::vector<GG_RUN>{{1, 2, 2}, {4, 4, 1}}));
    EXPECT_EQ(findRuns({true, true, true}), (std::vector<GG_RUN>{{0, 2, 3}}));
    // A line without filled cells has the single clue 0 spanning the whole line.
    EXPECT_EQ(findRuns({false, false, false, false}), (std::vector<GG_RUN>{{0, 3, 0}}));
}

TEST(Clues, RowsAndColumnsFromAPicture) {
    const gcPicture picture = pictureFromArt(
        "#.#\n"
        "...\n"
        "##.\n");
    const gcClues clues = gcClues::fromPicture(picture);
    EXPECT_EQ(clues.rows, (std::vector<gcClueLine>{{1, 1}, {0}, {2}}));
    EXPECT_EQ(clues.columns, (std::vector<gcClueLine>{{1, 1}, {1}, {1}}));
    EXPECT_EQ(gcClues::minimumLength({3, 1, 2}), 8);
    EXPECT_EQ(gcClues::minimumLength({0}), 0);
    EXPECT_EQ(gcClues::format({3, 1, 2}), "3 1 2");
}

}  // namespace
