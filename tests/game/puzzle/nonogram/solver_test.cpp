/*
 * Exercises gcSolver end to end: each test builds clues, usually from text art through the shared
 * fixtures, calls solve, and checks the verdict, the returned solutions and the work counters.
 * Covered are line-solvable and probing-only unique puzzles, two-answer and no-answer clues, the
 * work limit, contradictions caught before any search, the verdict names, and agreement with an
 * independent brute-force count on random small pictures.
 */
#include "game/puzzle/nonogram/solver.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "nonogram_fixtures.h"

namespace {

gcClues cluesOf(std::string_view art) { return gcClues::fromPicture(pictureFromArt(art)); }

// Line logic alone finishes the house, so no cell is probed and no branch taken; the one solution
// must be the drawn picture.
TEST(Solver, LineSolvablePuzzleNeedsNoProbing) {
    const gcPicture house = pictureFromArt(kHouse);
    const GG_SOLVE_RESULT result = gcSolver(gcClues::fromPicture(house)).solve();
    EXPECT_EQ(result.verdict, GESolveVerdict::Unique);
    EXPECT_TRUE(result.lineSolvable);
    EXPECT_GE(result.sweeps, 1);
    EXPECT_EQ(result.probedCells, 0);
    EXPECT_EQ(result.branches, 0);
    ASSERT_EQ(result.solutions.size(), 1u);
    EXPECT_EQ(result.solutions[0], house);
}

// The fixture stalls under line solving, so lineSolvable is false and at least one cell must be
// probed before the unique answer appears.
TEST(Solver, UniquePuzzleThatLineSolvingCannotFinish) {
    const gcPicture picture = pictureFromArt(kNeedsProbing);
    const GG_SOLVE_RESULT result = gcSolver(gcClues::fromPicture(picture)).solve();
    EXPECT_EQ(result.verdict, GESolveVerdict::Unique);
    EXPECT_FALSE(result.lineSolvable);
    EXPECT_GT(result.probedCells, 0);
    ASSERT_EQ(result.solutions.size(), 1u);
    EXPECT_EQ(result.solutions[0], picture);
}

// Every row and column clue is {1}, so both diagonals fit and no single line forces a cell; each
// reported answer must reproduce the clues.
TEST(Solver, DiagonalHasTwoSolutions) {
    const GG_SOLVE_RESULT result = gcSolver(cluesOf("#.\n.#\n")).solve();
    EXPECT_EQ(result.verdict, GESolveVerdict::Multiple);
    EXPECT_FALSE(result.lineSolvable);
    ASSERT_EQ(result.solutions.size(), 2u);
    EXPECT_NE(result.solutions[0], result.solutions[1]);
    for (const gcPicture& solution : result.solutions) {
        EXPECT_EQ(gcClues::fromPicture(solution), cluesOf("#.\n.#\n"));
    }
}

TEST(Solver, CluesWithoutAnyAnswer) {
    // In sumsDiffer the rows ask for 2 filled cells in total and the columns for 4; in tooLong a
    // run of 3 cannot fit a row two cells wide.
    gcClues sumsDiffer;
    sumsDiffer.rows = {{1}, {1}};
    sumsDiffer.columns = {{2}, {2}};
    // Equal totals, but the row's run of two cannot meet columns 0 and 2.
    gcClues runsClash;
    // The run of two covers columns 0-1 or 1-2, and either way fills column 1, whose clue is 0.
    runsClash.rows = {{2}, {0}};
    runsClash.columns = {{1}, {0}, {1}};
    gcClues tooLong;
    tooLong.rows = {{3}};
    tooLong.columns = {{1}, {1}};
    for (const gcClues& clues : {sumsDiffer, runsClash, tooLong}) {
        const GG_SOLVE_RESULT result = gcSolver(clues).solve();
        EXPECT_EQ(result.verdict, GESolveVerdict::None);
        EXPECT_TRUE(result.solutions.empty());
    }
}

TEST(Solver, EmptyLinesAndEmptyPicture) {
    const GG_SOLVE_RESULT blank = gcSolver(cluesOf("...\n...\n")).solve();
    EXPECT_EQ(blank.verdict, GESolveVerdict::Unique);
    EXPECT_TRUE(blank.lineSolvable);
    EXPECT_EQ(blank.solutions[0].filledCount(), 0);
    // Clues with no rows or columns at all count as having no answer.
    EXPECT_EQ(gcSolver(gcClues()).solve().verdict, GESolveVerdict::None);
}

TEST(Solver, GivesUpAtItsOneLimitAndSaysHowFarItGot) {
    // One cell per row and column: every permutation of 8 is an answer.
    gcClues permutations;
    permutations.rows.assign(8, {1});
    permutations.columns.assign(8, {1});
    // With 8 rows and columns of {1} there are 8! = 40320 answers; work must reach the limit but
    // overshoot it by less than 1000, and cells reports the 8 by 8 = 64 cells.
    for (const long long work : {100LL, 2000LL}) {
        GG_SOLVE_LIMITS limits;
        limits.maxWork = work;
        const GG_SOLVE_RESULT result = gcSolver(permutations).solve(limits);
        EXPECT_EQ(result.verdict, GESolveVerdict::Undecided) << work;
        EXPECT_LT(result.solutions.size(), 2u);
        EXPECT_GE(result.work, work);
        EXPECT_LT(result.work, work + 1000) << "stops soon after the limit";
        EXPECT_EQ(result.cells, 64);
    }
    // Under the default limits the search stops at the second answer, which is enough for
    // Multiple.
    const GG_SOLVE_RESULT full = gcSolver(permutations).solve();
    EXPECT_EQ(full.verdict, GESolveVerdict::Multiple);
    EXPECT_GT(full.work, 0);
    ASSERT_EQ(full.solutions.size(), 2u);
    EXPECT_NE(full.solutions[0], full.solutions[1]);
    for (const gcPicture& answer : full.solutions) {
        EXPECT_EQ(gcClues::fromPicture(answer), permutations);
    }
}

TEST(Solver, CluesThatCannotAddUpHaveNoAnswerAtOnce) {
    // Rows and columns of one cell each, but one column asks for two: a search over the
    // permutations would take ages to run dry; the totals show it without any.
    gcClues totals;
    // 40 row clues of 1 add up to 40, while 39 column clues of 1 plus one of 2 add up to 41.
    totals.rows.assign(40, {1});
    totals.columns.assign(40, {1});
    totals.columns[7] = {2};
    gcClues tooLong;
    // Row index 0 needs 2 + 1 + 2 = 5 cells against a width of 4; the reason names it row 1,
    // counting from 1.
    tooLong.rows = {{2, 2}, {0}};
    tooLong.columns = {{1}, {1}, {0}, {1}};
    struct Case {
        const gcClues& clues;
        const char* reason;
    };
    for (const Case& c : {Case{totals, "the row clues add up to 40 filled cells, the column clues to 41"},
                          Case{tooLong, "row 1 (clues 2 2) needs 5 cells but has 4"}}) {
        const GG_SOLVE_RESULT result = gcSolver(c.clues).solve();
        EXPECT_EQ(result.verdict, GESolveVerdict::None);
        EXPECT_EQ(result.reason, c.reason);
        // Zero work shows both contradictions are caught before any search starts.
        EXPECT_EQ(result.work, 0);
    }
}

TEST(Solver, VerdictsReadAsTheyAre) {
    EXPECT_STREQ(verdictName(GESolveVerdict::None), "no answer");
    EXPECT_STREQ(verdictName(GESolveVerdict::Unique), "unique");
    EXPECT_STREQ(verdictName(GESolveVerdict::Multiple), "more than one answer");
    EXPECT_STREQ(verdictName(GESolveVerdict::Undecided), "gave up");
}

// The runs of the low `length` bits of `bits`, as clues.
gcClueLine cluesOfBits(unsigned bits, int length) {
    // Bit i becomes cell i, so bits 13 (binary 1101) with length 4 give the line #.## and clues
    // {1, 2}.
    std::vector<bool> line(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        line[static_cast<std::size_t>(i)] = (bits >> i) & 1u;
    }
    gcClueLine clues;
    for (const GG_RUN& run : findRuns(line)) {
        clues.push_back(run.length);
    }
    return clues;
}

// Counts the pictures that fit the clues (up to 2) by trying every combination of row
// patterns that match their row clues: independent of the solver under test.
int bruteForceCount(const gcClues& clues) {
    const int width = clues.width();
    const int height = clues.height();
    // For each row every mask below 2^width is tried and kept when its runs equal that row's clue,
    // so only the column clues remain to be checked later.
    std::vector<std::vector<unsigned>> rowOptions(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (unsigned mask = 0; mask < (1u << width); ++mask) {
            if (cluesOfBits(mask, width) == clues.rows[static_cast<std::size_t>(y)]) {
                rowOptions[static_cast<std::size_t>(y)].push_back(mask);
            }
        }
    }
    int found = 0;
    std::vector<unsigned> rows(static_cast<std::size_t>(height), 0);
    // place picks one kept mask per row in order; returning once found reaches 2 caps the count,
    // which is all the verdict needs.
    std::function<void(int)> place = [&](int y) {
        if (found >= 2) {
            return;
        }
        if (y == height) {
            for (int x = 0; x < width; ++x) {
                // Column x gathers bit x of every row, row r landing in bit r, so it is checked
                // with the same run finder as the rows.
                unsigned column = 0;
                for (int r = 0; r < height; ++r) {
                    column |= ((rows[static_cast<std::size_t>(r)] >> x) & 1u) << r;
                }
                if (cluesOfBits(column, height) != clues.columns[static_cast<std::size_t>(x)]) {
                    return;
                }
            }
            ++found;
            return;
        }
        for (unsigned mask : rowOptions[static_cast<std::size_t>(y)]) {
            rows[static_cast<std::size_t>(y)] = mask;
            place(y + 1);
        }
    };
    place(0);
    return found;
}

TEST(Solver, AgreesWithBruteForceOnRandomSmallPictures) {
    std::mt19937 random(20261213);
    int seen[3] = {0, 0, 0};
    for (int trial = 0; trial < 300; ++trial) {
        const int width = 3 + static_cast<int>(random() % 3);
        const int height = 3 + static_cast<int>(random() % 3);
        const double density = 0.3 + 0.1 * static_cast<double>(random() % 5);
        gcPicture picture(width, height);
        std::bernoulli_distribution filled(density);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                picture.set(x, y, filled(random));
            }
        }
        gcClues clues = gcClues::fromPicture(picture);
        if (trial % 3 == 0) {
            // Disturb one clue so that some puzzles have no answer.
            gcClueLine& line = clues.rows[static_cast<std::size_t>(random() % static_cast<unsigned>(height))];
            // The last run of a random row drops by one, or an empty clue {0} becomes {1}; a run
            // reaching 0 in a line of several runs is removed, so {2,1} becomes {2} while a lone
            // {1} becomes {0}.
            line.back() = line.back() == 0 ? 1 : line.back() - 1;
            if (line.back() == 0 && line.size() > 1) {
                line.pop_back();
            }
        }
        // The brute count is capped at 2, so it indexes seen safely and maps onto one of the three
        // verdicts.
        const int expected = bruteForceCount(clues);
        const GG_SOLVE_RESULT result = gcSolver(clues).solve();
        const GESolveVerdict verdict = expected == 0   ? GESolveVerdict::None
                                       : expected == 1 ? GESolveVerdict::Unique
                                                       : GESolveVerdict::Multiple;
        ASSERT_EQ(result.verdict, verdict) << "trial " << trial << "\n" << picture.toText();
        for (const gcPicture& solution : result.solutions) {
            EXPECT_EQ(gcClues::fromPicture(solution), clues);
        }
        ++seen[expected];
    }
    // The sample must exercise every verdict to mean anything.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

}  // namespace
