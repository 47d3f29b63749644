// The puzzles built to defeat line logic (bench/nonogram_hard_puzzles.h): their verdicts on
// small boards, told by the solver and by an exhaustive count that shares nothing with it.
#include "bench/nonogram_hard_puzzles.h"
#include "answer_counter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace hard_puzzles;

TEST(HardPuzzles, CountingByRowsSeesEveryVerdict) {
    // The counter is the referee below, so it is checked on puzzles whose answers are plain.
    gcClues diagonal = gcClues::fromPicture(checkerWhole(2));
    gcClues none;
    none.rows = {{2}, {0}};
    none.columns = {{1}, {0}, {1}};
    gcClues runOfTwo;
    runOfTwo.rows = {{2}, {1}};
    runOfTwo.columns = {{2}, {1}};
    EXPECT_EQ(countAnswers(diagonal), 2);
    EXPECT_EQ(countAnswers(none), 0);
    EXPECT_EQ(countAnswers(runOfTwo), 1);
    EXPECT_EQ(countAnswers(gcClues::fromPicture(checkerWhole(6)), 5), 2) << "the board and its mirror, no more";
}

struct Case {
    std::string name;
    gcClues clues;
    GESolveVerdict verdict;
    std::optional<gcPicture> picture;  // the one answer, when there is one
};

std::vector<Case> smallCases() {
    std::vector<Case> cases;
    auto unique = [&](const std::string& name, const gcPicture& picture) {
        cases.push_back({name, gcClues::fromPicture(picture), GESolveVerdict::Unique, picture});
    };
    for (const auto& [side, seed] : {std::pair{6, 1u}, {6, 2u}, {6, 3u}, {8, 1u}, {10, 2u}, {12, 3u}}) {
        unique("broken board " + std::to_string(side) + " seed " + std::to_string(seed), checkerBroken(side, seed));
    }
    unique("diamond 8", onesDiamond(8));
    unique("diamond 9", onesDiamond(9));
    unique("diamond 12", onesDiamond(12));
    // The one dot whose loss does not break the tie: the corner square still leans both ways.
    gcPicture nextToCorner = checkerWhole(8);
    nextToCorner.set(1, 1, false);
    cases.push_back({"board 8 without (1, 1)", gcClues::fromPicture(nextToCorner), GESolveVerdict::Multiple, {}});
    for (int side : {2, 6, 10}) {
        cases.push_back({"whole board " + std::to_string(side), gcClues::fromPicture(checkerWhole(side)),
                         GESolveVerdict::Multiple, {}});
    }
    cases.push_back({"stripes 9", gcClues::fromPicture(onesStripes(9, 3)), GESolveVerdict::Multiple, {}});
    cases.push_back({"stripes 12", gcClues::fromPicture(onesStripes(12, 3)), GESolveVerdict::Multiple, {}});
    for (const auto& [side, column] : {std::pair{4, 0}, {6, 3}, {8, 7}, {10, 4}}) {
        cases.push_back({"clash " + std::to_string(side) + " column " + std::to_string(column),
                         checkerClash(side, column), GESolveVerdict::None, {}});
    }
    return cases;
}

TEST(HardPuzzles, SmallBoardsHaveTheVerdictsTheyWereBuiltFor) {
    for (const Case& c : smallCases()) {
        SCOPED_TRACE(c.name);
        const int counted = countAnswers(c.clues);
        const GESolveVerdict counterSays = counted == 0   ? GESolveVerdict::None
                                           : counted == 1 ? GESolveVerdict::Unique
                                                          : GESolveVerdict::Multiple;
        EXPECT_EQ(counterSays, c.verdict);
        const GG_SOLVE_RESULT result = gcSolver(c.clues).solve();
        EXPECT_EQ(result.verdict, c.verdict);
        if (c.verdict != GESolveVerdict::Multiple && c.verdict != GESolveVerdict::None) {
            EXPECT_FALSE(result.lineSolvable && c.name.rfind("diamond", 0) != 0) << "built to stall line logic";
        }
        EXPECT_EQ(result.solutions.size(), static_cast<std::size_t>(counted));
        for (const gcPicture& answer : result.solutions) {
            EXPECT_EQ(gcClues::fromPicture(answer), c.clues);
        }
        if (c.picture && !result.solutions.empty()) {
            EXPECT_EQ(result.solutions.front(), *c.picture);
        }
        if (result.solutions.size() == 2) {
            EXPECT_NE(result.solutions[0], result.solutions[1]);
        }
    }
}

TEST(HardPuzzles, BrokenBoardsStallLineLogicAtAnySize) {
    // One missing dot and every line keeps room to shift: line solving decides nothing, and
    // the checker must still find the single answer.
    for (int side : {20, 40}) {
        const gcPicture picture = checkerBroken(side, 5);
        const GG_SOLVE_RESULT result = gcSolver(gcClues::fromPicture(picture)).solve();
        EXPECT_EQ(result.verdict, GESolveVerdict::Unique) << side;
        EXPECT_FALSE(result.lineSolvable);
        EXPECT_DOUBLE_EQ(result.firstSweepSolved, 0.0);
        ASSERT_EQ(result.solutions.size(), 1u);
        EXPECT_EQ(result.solutions[0], picture);
    }
}

TEST(HardPuzzles, TwoAnswersMetWhileProbingEndTheWork) {
    // Every probe of the whole board completes it one way or the other: the board and its
    // mirror come out of the first probe, with no guess and a small fraction of the work a
    // full probing round would take.
    const int side = 40;
    const gcPicture board = checkerWhole(side);
    gcPicture mirror(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            mirror.set(x, y, !board.filled(x, y));
        }
    }
    const GG_SOLVE_RESULT result = gcSolver(gcClues::fromPicture(board)).solve();
    EXPECT_EQ(result.verdict, GESolveVerdict::Multiple);
    EXPECT_EQ(result.branches, 0);
    EXPECT_EQ(result.probes, 1);
    ASSERT_EQ(result.solutions.size(), 2u);
    EXPECT_TRUE((result.solutions[0] == board && result.solutions[1] == mirror) ||
                (result.solutions[0] == mirror && result.solutions[1] == board));
}

TEST(HardPuzzles, PuzzlesWithCountlessAnswersShowTwoDifferentOnes) {
    // Line logic and probing decide nothing here, and the answers are too many to count:
    // drawn answers settle it before any guess (the search would walk down one guess a cell).
    const gcClues clues = gcClues::fromPicture(onesStripes(40, 3));
    const GG_SOLVE_RESULT result = gcSolver(clues).solve();
    EXPECT_EQ(result.verdict, GESolveVerdict::Multiple);
    EXPECT_EQ(result.decidedBeforeSearch, 0);
    EXPECT_EQ(result.branches, 0);
    ASSERT_EQ(result.solutions.size(), 2u);
    EXPECT_NE(result.solutions[0], result.solutions[1]);
    for (const gcPicture& answer : result.solutions) {
        EXPECT_EQ(gcClues::fromPicture(answer), clues);
    }
}

// Scattered single cells (`onesScattered`, 10% to 40% of the cells tried), small enough to
// count: nearly all have several answers, which the drawn answers find before any guess.
// Every verdict must be the counter's, and the two answers shown must differ and fit.
TEST(HardPuzzles, ScatteredSingleCellsAgreeWithTheCounter) {
    std::uint32_t state = 2026;
    int verdicts[3] = {0, 0, 0};
    int settledWithoutGuess = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const int side = 5 + static_cast<int>(nextRandom(state) % 6);
        const gcPicture picture = onesScattered(side, nextRandom(state), 10 + 10 * (trial % 4));
        const gcClues clues = gcClues::fromPicture(picture);
        SCOPED_TRACE(picture.toText());
        const int counted = countAnswers(clues);
        const GG_SOLVE_RESULT result = gcSolver(clues).solve();
        const GESolveVerdict expected = counted == 0   ? GESolveVerdict::None
                                        : counted == 1 ? GESolveVerdict::Unique
                                                       : GESolveVerdict::Multiple;
        ASSERT_EQ(result.verdict, expected);
        ASSERT_EQ(result.solutions.size(), static_cast<std::size_t>(counted));
        for (const gcPicture& answer : result.solutions) {
            EXPECT_EQ(gcClues::fromPicture(answer), clues);
        }
        if (counted == 2) {
            EXPECT_NE(result.solutions[0], result.solutions[1]);
            settledWithoutGuess += result.branches == 0 ? 1 : 0;
        }
        ++verdicts[counted];
    }
    EXPECT_GT(verdicts[2], 40);
    EXPECT_GT(settledWithoutGuess, verdicts[2] / 2);
}

// Random pictures with runs of any length (a third of the cells filled), also small enough to
// count: many have several answers, drawn or searched, whose runs must all be checked.
TEST(HardPuzzles, SmallRandomPicturesAgreeWithTheCounter) {
    std::uint32_t state = 77;
    int several = 0;
    for (int trial = 0; trial < 80; ++trial) {
        const int width = 6 + static_cast<int>(nextRandom(state) % 4);
        const int height = 6 + static_cast<int>(nextRandom(state) % 4);
        gcPicture picture(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                picture.set(x, y, nextRandom(state) % 3 == 0);
            }
        }
        const gcClues clues = gcClues::fromPicture(picture);
        SCOPED_TRACE(picture.toText());
        const int counted = countAnswers(clues);
        const GG_SOLVE_RESULT result = gcSolver(clues).solve();
        ASSERT_EQ(result.solutions.size(), static_cast<std::size_t>(counted));
        ASSERT_EQ(result.verdict, counted == 1 ? GESolveVerdict::Unique : GESolveVerdict::Multiple);
        for (const gcPicture& answer : result.solutions) {
            EXPECT_EQ(gcClues::fromPicture(answer), clues);
        }
        several += counted == 2 ? 1 : 0;
    }
    EXPECT_GT(several, 20);
}

}  // namespace
