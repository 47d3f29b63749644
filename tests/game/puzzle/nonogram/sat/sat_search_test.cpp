// The level tool's residue search: its answers against an exhaustive count, with and without a
// known answer and with cells already decided, its work limit, and its place in the solver.
#include "game/puzzle/nonogram/sat/sat_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../answer_counter.h"
#include "bench/nonogram_hard_puzzles.h"

namespace {

using namespace hard_puzzles;

struct Lines {
    std::vector<std::vector<int>> rows;
    std::vector<std::vector<int>> columns;
};

Lines linesOf(const gcClues& clues) {
    Lines lines;
    for (const gcClueLine& line : clues.rows) {
        lines.rows.push_back(runsOf(line));
    }
    for (const gcClueLine& line : clues.columns) {
        lines.columns.push_back(runsOf(line));
    }
    return lines;
}

// Runs the residue search alone on `cells` (all open when empty), starting from `answers`.
GG_RESIDUE_OUTCOME decide(const gcClues& clues, std::vector<GECellState> cells, std::vector<gcPicture>& answers,
                          long long maxWork = GG_SOLVE_LIMITS::kDefaultMaxWork) {
    const Lines lines = linesOf(clues);
    if (cells.empty()) {
        cells.assign(static_cast<std::size_t>(clues.width() * clues.height()), GECellState::Unknown);
    }
    const GG_RESIDUE residue{clues.width(), clues.height(), &lines.rows, &lines.columns, &cells};
    gcSatSearch search;
    return search.decide(residue, answers, maxWork);
}

gcPicture randomPicture(std::uint32_t& state, int width, int height, int oneIn) {
    gcPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.set(x, y, nextRandom(state) % static_cast<std::uint32_t>(oneIn) == 0);
        }
    }
    return picture;
}

void expectAnswersFit(const std::vector<gcPicture>& answers, const gcClues& clues) {
    for (const gcPicture& answer : answers) {
        EXPECT_EQ(gcClues::fromPicture(answer), clues);
    }
    if (answers.size() == 2) {
        EXPECT_NE(answers[0], answers[1]);
    }
}

TEST(SatSearch, AnswersAgreeWithTheCounterFromNothingAndFromAKnownAnswer) {
    std::vector<std::pair<std::string, gcClues>> cases;
    for (int side : {6, 10}) {
        cases.emplace_back("broken " + std::to_string(side), gcClues::fromPicture(checkerBroken(side, 2)));
        cases.emplace_back("whole " + std::to_string(side), gcClues::fromPicture(checkerWhole(side)));
        cases.emplace_back("clash " + std::to_string(side), checkerClash(side, side / 2));
    }
    cases.emplace_back("diamond 9", gcClues::fromPicture(onesDiamond(9)));
    cases.emplace_back("stripes 12", gcClues::fromPicture(onesStripes(12, 3)));
    gcClues empty;
    empty.rows = {{0}, {0}};
    empty.columns = {{0}, {0}, {0}};
    cases.emplace_back("empty", empty);
    std::uint32_t state = 404;
    for (int trial = 0; trial < 60; ++trial) {
        const int width = 5 + static_cast<int>(nextRandom(state) % 5);
        const int height = 5 + static_cast<int>(nextRandom(state) % 5);
        cases.emplace_back("random " + std::to_string(trial),
                           gcClues::fromPicture(randomPicture(state, width, height, 2 + trial % 2)));
    }
    int counts[3] = {0, 0, 0};
    for (const auto& [name, clues] : cases) {
        const int counted = countAnswers(clues);
        ++counts[counted];
        SCOPED_TRACE(name);
        std::vector<gcPicture> answers;
        const GG_RESIDUE_OUTCOME outcome = decide(clues, {}, answers);
        EXPECT_TRUE(outcome.finished);
        ASSERT_EQ(answers.size(), static_cast<std::size_t>(counted));
        expectAnswersFit(answers, clues);
        if (counted > 0) {
            // Given one answer, it finds the other (or none) and never the given one again.
            std::vector<gcPicture> fromKnown{answers.front()};
            EXPECT_TRUE(decide(clues, {}, fromKnown).finished);
            ASSERT_EQ(fromKnown.size(), static_cast<std::size_t>(counted));
            expectAnswersFit(fromKnown, clues);
        }
    }
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 10);
    EXPECT_GT(counts[2], 10);
}

TEST(SatSearch, DecidedCellsAreKeptAndNarrowTheAnswers) {
    // The whole board has two answers; with one corner decided only the matching one is left.
    const gcPicture board = checkerWhole(8);
    const gcClues clues = gcClues::fromPicture(board);
    std::vector<GECellState> cells(64, GECellState::Unknown);
    cells[0] = board.filled(0, 0) ? GECellState::Filled : GECellState::Empty;
    std::vector<gcPicture> answers;
    EXPECT_TRUE(decide(clues, cells, answers).finished);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], board);

    // A decided cell no answer has: nothing fits.
    cells[0] = board.filled(0, 0) ? GECellState::Empty : GECellState::Filled;
    cells[1] = cells[0];
    answers.clear();
    EXPECT_TRUE(decide(clues, cells, answers).finished);
    EXPECT_TRUE(answers.empty());
}

TEST(SatSearch, StopsAtTheWorkLimitAndSaysSo) {
    std::uint32_t state = 9;
    const gcPicture picture = randomPicture(state, 40, 40, 3);
    const gcClues clues = gcClues::fromPicture(picture);
    std::vector<gcPicture> answers;
    // Less than setting up the problem would cost: it does not start.
    GG_RESIDUE_OUTCOME outcome = decide(clues, {}, answers, 2'000'000);
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(outcome.work, 0);
    EXPECT_EQ(outcome.deadEnds, 0);
    EXPECT_TRUE(answers.empty());
    // Enough to set it up, not to find an answer from nothing.
    outcome = decide(clues, {}, answers, 20'000'000);
    EXPECT_GT(outcome.work, 2'000'000);
    EXPECT_LT(outcome.work, 25'000'000);
    EXPECT_FALSE(outcome.finished);
    EXPECT_GT(outcome.deadEnds, 0);
    answers.clear();
    EXPECT_FALSE(decide(clues, {}, answers, 0).finished);

    gcSatSearch search;
    gcSolver solver(clues);
    solver.useResidueSearch(&search);
    solver.knowAnswer(picture);
    GG_SOLVE_LIMITS limits;
    limits.maxWork = 1'000'000;
    EXPECT_EQ(solver.solve(limits).verdict, GESolveVerdict::Undecided);
}

TEST(SatSearch, TheSolverHandsItLargeSparsePicturesItsOwnSearchCannotWalkWithOrWithoutThePicture) {
    // A third of the cells filled at random: line logic decides nothing and the answers are
    // countless but far apart for guessing. From the drawn picture, the residue search finds
    // a second answer; the solver's own search alone gives up within the same work.
    std::uint32_t state = 1;
    const gcPicture picture = randomPicture(state, 40, 40, 3);
    const gcClues clues = gcClues::fromPicture(picture);
    GG_SOLVE_LIMITS limits;
    limits.maxWork = 60'000'000;

    gcSatSearch search;
    gcSolver solver(clues);
    solver.useResidueSearch(&search);
    solver.knowAnswer(picture);
    const GG_SOLVE_RESULT result = solver.solve(limits);
    EXPECT_EQ(result.verdict, GESolveVerdict::Multiple);
    ASSERT_EQ(result.solutions.size(), 2u);
    EXPECT_EQ(result.solutions[0], picture);
    expectAnswersFit(result.solutions, clues);

    EXPECT_EQ(gcSolver(clues).solve(limits).verdict, GESolveVerdict::Undecided);

    // From the clues alone (a `.non` file without its goal), the residue search finds a first
    // answer on the whole grid, then a second next to it, where the own search needs most of
    // the default limit.
    gcSolver fromClues(clues);
    fromClues.useResidueSearch(&search);
    limits.maxWork = 200'000'000;
    const GG_SOLVE_RESULT alone = fromClues.solve(limits);
    EXPECT_EQ(alone.verdict, GESolveVerdict::Multiple);
    ASSERT_EQ(alone.solutions.size(), 2u);
    expectAnswersFit(alone.solutions, clues);
    EXPECT_GT(alone.deadEnds, 0);
}

TEST(SatSearch, AKnownAnswerThatDoesNotFitIsIgnored) {
    const gcPicture board = checkerBroken(10, 3);
    gcPicture wrong = board;
    wrong.set(0, 0, !wrong.filled(0, 0));
    gcSatSearch search;
    gcSolver solver(gcClues::fromPicture(board));
    solver.useResidueSearch(&search);
    solver.knowAnswer(wrong);
    const GG_SOLVE_RESULT result = solver.solve();
    EXPECT_EQ(result.verdict, GESolveVerdict::Unique);
    ASSERT_EQ(result.solutions.size(), 1u);
    EXPECT_EQ(result.solutions[0], board);
}

// A residue search that claims what is not so.
class WrongSearch : public gcResidueSearch {
public:
    explicit WrongSearch(gcPicture claim) : claim_(std::move(claim)) {}
    GG_RESIDUE_OUTCOME decide(const GG_RESIDUE&, std::vector<gcPicture>& answers, long long) override {
        answers.push_back(claim_);
        return {true, 1, 0};
    }

private:
    gcPicture claim_;
};

TEST(SatSearch, TheSolverDoesNotTakeAnAnswerThatDoesNotFit) {
    // A large sparse picture goes to the residue search; a claimed second answer that breaks
    // the clues, or repeats the known one, must not make it "more than one answer".
    std::uint32_t state = 1;
    const gcPicture picture = randomPicture(state, 40, 40, 3);
    gcPicture broken = picture;
    broken.set(0, 0, !broken.filled(0, 0));
    for (const gcPicture& claim : {broken, picture}) {
        WrongSearch search(claim);
        gcSolver solver(gcClues::fromPicture(picture));
        solver.useResidueSearch(&search);
        solver.knowAnswer(picture);
        GG_SOLVE_LIMITS limits;
        limits.maxWork = 60'000'000;
        const GG_SOLVE_RESULT result = solver.solve(limits);
        EXPECT_NE(result.verdict, GESolveVerdict::Multiple);
        EXPECT_EQ(result.verdict, GESolveVerdict::Undecided);
        ASSERT_EQ(result.solutions.size(), 1u);
        EXPECT_EQ(result.solutions[0], picture);
    }
}

}  // namespace
