#include "game/puzzle/nonogram/hint_explainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nonogram_fixtures.h"

namespace {

// A line as the player sees it: '.' open, '#' filled, 'x' crossed.
std::vector<GECellState> lineOf(std::string_view text) {
    std::vector<GECellState> line;
    for (char c : text) {
        line.push_back(c == '#' ? GECellState::Filled : c == 'x' ? GECellState::Empty : GECellState::Unknown);
    }
    return line;
}

// The cells a step settles drawn over a line of `width` '.'.
std::string settled(const GG_HINT_STEP& step, int width) {
    std::string text(static_cast<std::size_t>(width), '.');
    for (const GG_HINT_CELL& cell : step.cells) {
        text[static_cast<std::size_t>(cell.x)] = cell.value == GECellState::Filled ? '#' : 'x';
    }
    return text;
}

std::vector<GECellState> gridOf(const gcPicture& picture, bool known) {
    std::vector<GECellState> grid;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            grid.push_back(!known ? GECellState::Unknown
                                  : picture.filled(x, y) ? GECellState::Filled : GECellState::Empty);
        }
    }
    return grid;
}

GECellState truth(const gcPicture& picture, int x, int y) {
    return picture.filled(x, y) ? GECellState::Filled : GECellState::Empty;
}

// ---- one line: clue and cells known -> reason and cells settled ----

struct LineCase {
    std::vector<int> runs;
    const char* line;
    GEHintReason reason;
    const char* settles;
    int block;  // the block length the sentence names
    int first;
    int last;
};

TEST(HintExplainer, EachRuleOnTheLineThatShowsIt) {
    const LineCase cases[] = {
        // The clue 0.
        {{}, ".....", GEHintReason::EmptyLine, "xxxxx", -1, -1, -1},
        // Both blocks are in: the rest is crossed.
        {{2, 1}, ".##..#..", GEHintReason::FinishedLine, "x..xx.xx", -1, -1, -1},
        // "the 8 must cover the middle 6 cells of these 10"
        {{8}, "..........", GEHintReason::Overlap, "..######..", 8, 0, 9},
        // The same between the crosses: the 4 lies in cells 1..5 (cells 8, 9 are too few).
        {{4}, "x.....xx..", GEHintReason::Overlap, "..###.....", 4, 1, 5},
        // Only the 3 can hold a run of three: its ends are crossed.
        {{3, 1}, "..###.....", GEHintReason::CompletedBlock, ".x...x....", 3, 2, 4},
        // A filled cell one from the border: the 3 reaches on to cell 2.
        {{3}, ".#........", GEHintReason::Edge, "..#.......", 3, 0, 1},
        // Right at the border the block is complete and crossed after it.
        {{3}, "#.........", GEHintReason::Edge, ".##x......", 3, 0, 0},
        // From the end, the last block: wall at cell 9, filled cell at 8.
        {{2, 3}, "........#.", GEHintReason::Edge, ".......#..", 3, 9, 8},
        // A gap of two before the cross: the 3s do not fit in it.
        {{3, 3}, "..x............", GEHintReason::GapTooSmall, "xx.............", 3, 0, 1},
        // Two filled cells of one 4 pin it: the cell between is filled.
        {{4}, "......#.#......", GEHintReason::BothSides, ".......#.......", 4, 5, 9},
        // The 2 holds cell 3: it cannot reach cells 5..9 (the longer of the two stretches).
        {{2}, "...#......", GEHintReason::OutOfReach, ".....xxxxx", 2, 5, 9},
        // Whichever block holds cell 5, cell 6 is crossed: no named rule says so.
        {{2, 1}, "x....#..", GEHintReason::LineForced, "......x.", -1, -1, -1},
        // Nothing to say from the line alone.
        {{1}, "...", GEHintReason::Stuck, "...", -1, -1, -1},
        {{2}, "x##", GEHintReason::Solved, "...", -1, -1, -1},
        {{2}, "#x#", GEHintReason::MarksClash, "...", -1, -1, -1},
    };
    gcHintExplainer explainer{gcClues{}};
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " " + hintReasonName(c.reason));
        const std::vector<GECellState> line = lineOf(c.line);
        const GG_HINT_STEP step = explainer.explainLine(c.runs, line);
        EXPECT_EQ(hintReasonName(step.reason), std::string(hintReasonName(c.reason)));
        EXPECT_EQ(settled(step, static_cast<int>(line.size())), c.settles);
        EXPECT_EQ(step.block, c.block);
        EXPECT_EQ(step.first, c.first);
        EXPECT_EQ(step.last, c.last);
    }
}

// ---- the grid ----

// From an empty grid, taking every step as given, each settled cell is the answer's and the
// picture is finished; line-solvable pictures need no probe.
TEST(HintExplainer, StepsAreRightAndFinishThePicture) {
    struct Case {
        std::string_view art;
        bool needsProbe;
    };
    const Case cases[] = {
        {kHouse, false},
        {kNeedsProbing, true},
        {"..##....\n"
         ".####...\n"
         "##..##.#\n"
         "#....###\n"
         "##..##.#\n"
         ".####...\n",
         false},
    };
    for (const Case& c : cases) {
        const gcPicture answer = pictureFromArt(c.art);
        SCOPED_TRACE(answer.toText());
        gcHintExplainer explainer(gcClues::fromPicture(answer));
        std::vector<GECellState> grid = gridOf(answer, false);
        bool probed = false;
        int steps = 0;
        for (; steps < answer.width() * answer.height(); ++steps) {
            const GG_HINT_STEP step = explainer.next(grid);
            if (step.reason == GEHintReason::Solved) {
                break;
            }
            ASSERT_FALSE(step.cells.empty()) << hintReasonName(step.reason);
            probed = probed || step.reason == GEHintReason::Probe;
            for (const GG_HINT_CELL& cell : step.cells) {
                ASSERT_EQ(cell.value, truth(answer, cell.x, cell.y)) << hintReasonName(step.reason);
                // The cells lie on the line the step names (a probe names the probed cell's row).
                EXPECT_EQ(step.row ? cell.y : cell.x, step.line);
                grid[static_cast<std::size_t>(cell.x + cell.y * answer.width())] = cell.value;
            }
        }
        EXPECT_EQ(grid, gridOf(answer, true));
        EXPECT_EQ(probed, c.needsProbe);
    }
}

TEST(HintExplainer, FirstStepIsTheSimplestRuleOnTheLineItHelpsMost) {
    // Row 2 of the house is "#####": the 5 fills all of it, the biggest overlap of the grid.
    gcHintExplainer explainer(gcClues::fromPicture(pictureFromArt(kHouse)));
    const GG_HINT_STEP step = explainer.next(gridOf(pictureFromArt(kHouse), false));
    EXPECT_EQ(step.reason, GEHintReason::Overlap);
    EXPECT_TRUE(step.row);
    EXPECT_EQ(step.line, 2);
    EXPECT_EQ(step.cells.size(), 5u);
    EXPECT_EQ(step.block, 5);
}

TEST(HintExplainer, ProbeNamesTheCellTheValueThatFailsAndTheLineThatBreaks) {
    const gcPicture answer = pictureFromArt(kNeedsProbing);
    gcHintExplainer explainer(gcClues::fromPicture(answer));
    std::vector<GECellState> grid = gridOf(answer, false);
    GG_HINT_STEP step;
    for (int guard = 0; guard < 25; ++guard) {
        step = explainer.next(grid);
        if (step.reason == GEHintReason::Probe || step.cells.empty()) {
            break;
        }
        for (const GG_HINT_CELL& cell : step.cells) {
            grid[static_cast<std::size_t>(cell.x + cell.y * answer.width())] = cell.value;
        }
    }
    ASSERT_EQ(step.reason, GEHintReason::Probe);
    ASSERT_EQ(step.cells.size(), 1u);
    EXPECT_EQ(step.cells[0].x, step.probeX);
    EXPECT_EQ(step.cells[0].y, step.probeY);
    EXPECT_NE(step.probeTried, step.cells[0].value);
    EXPECT_EQ(step.cells[0].value, truth(answer, step.probeX, step.probeY));
    EXPECT_GE(step.breakLine, 0);
    EXPECT_LT(step.breakLine, step.breakRow ? answer.height() : answer.width());
}

TEST(HintExplainer, WrongMarksComeFirstAndNothingIsDeducedFromThem) {
    const gcPicture answer = pictureFromArt(kHouse);
    gcHintExplainer explainer(gcClues::fromPicture(answer));
    std::vector<GECellState> grid = gridOf(answer, false);
    std::vector<bool> wrong(grid.size(), false);
    auto mark = [&](int x, int y, GECellState value) {
        const std::size_t i = static_cast<std::size_t>(x + y * answer.width());
        grid[i] = value;
        wrong[i] = value != truth(answer, x, y);
    };
    mark(0, 0, GECellState::Empty);   // right
    mark(1, 3, GECellState::Filled);  // wrong: row 3 is "#...#"
    mark(3, 3, GECellState::Empty);   // right
    mark(2, 4, GECellState::Empty);   // wrong, but in a later row
    const GG_HINT_STEP step = explainer.next(grid, wrong);
    EXPECT_EQ(step.reason, GEHintReason::WrongMark);
    EXPECT_TRUE(step.row);
    EXPECT_EQ(step.line, 3);
    EXPECT_EQ(step.cells, (std::vector<GG_HINT_CELL>{{1, 3, GECellState::Filled}}));

    // The same marks unflagged: the row with the filled cell fits no placement of "1 1"
    // next to it in the grid, and the explainer says the marks clash rather than build on them.
    mark(2, 4, GECellState::Unknown);
    grid[static_cast<std::size_t>(2 + 3 * answer.width())] = GECellState::Filled;
    const GG_HINT_STEP clash = explainer.next(grid);
    EXPECT_EQ(clash.reason, GEHintReason::MarksClash);
    EXPECT_TRUE(clash.row);
    EXPECT_EQ(clash.line, 3);
}

TEST(HintExplainer, TwoAnswersLeaveNothingToDeduce) {
    const gcPicture diagonal = pictureFromArt("#.\n.#\n");
    gcHintExplainer explainer(gcClues::fromPicture(diagonal));
    EXPECT_EQ(explainer.next(gridOf(diagonal, false)).reason, GEHintReason::Stuck);
    EXPECT_EQ(explainer.next(gridOf(diagonal, true)).reason, GEHintReason::Solved);
}

}  // namespace
