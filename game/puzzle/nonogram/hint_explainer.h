// The next step a person can take on a half-solved nonogram, and why.
//
// Given the clues and the cells the player has settled, finds one deduction and names the
// reason in a few numbers, so that the game can say it in the player's language ("Row 7: the
// 8 must cover the middle 6 cells of these 10"). Rules are tried from the simplest a person
// uses to the least simple, and within a rule the line that settles the most cells wins:
//
//   empty line      the clue is 0, so every cell is empty
//   finished line   every block of the clue is filled in, so the rest is empty
//   overlap         a block pushed as far left and as far right as the crosses allow covers
//                   the same cells both times
//   completed block a run of filled cells that only a block of its own length can hold is
//                   complete: the cells at its ends are empty
//   edge            the first (last) filled cell is within the first (last) block's length
//                   of the border or cross where that block can start (end): the block
//                   reaches on from it
//   gap too small   a stretch between crosses is shorter than every block that could go there
//   both sides      the known cells pin a block between its leftmost and rightmost places,
//                   which share these cells
//   out of reach    no block can reach these cells
//   line forced     the clue forces these cells in a way none of the rules above names
//   probe           with this cell the other way, line logic runs into a broken line
//
// Every cell a rule names is also forced by the complete line solver, so a hint is never
// wrong while the player's cells are right. A mark the caller flags as wrong is reported
// before anything else: no deduction is ever made from one.
#pragma once

#include <span>
#include <vector>

#include "game/puzzle/nonogram/cell_state.h"
#include "game/puzzle/nonogram/clues.h"
#include "game/puzzle/nonogram/line_solver.h"

enum class GEHintReason {
    Solved,         // every cell is settled: nothing left to explain
    WrongMark,      // these marks of the player disagree with the answer
    MarksClash,     // the cells of this line fit no placement of its clue
    EmptyLine,
    FinishedLine,
    Overlap,
    CompletedBlock,
    Edge,
    GapTooSmall,
    OutOfReach,
    BothSides,
    LineForced,
    Probe,
    Stuck,          // neither line logic nor probing one cell settles anything more
};

// "solved", "wrong mark", ... for tool output and test messages; the game has its own words.
const char* hintReasonName(GEHintReason reason);

struct GG_HINT_CELL {
    int x = 0;
    int y = 0;
    GECellState value = GECellState::Unknown;

    bool operator==(const GG_HINT_CELL& other) const = default;
};

struct GG_HINT_STEP {
    GEHintReason reason = GEHintReason::Solved;

    // The line to highlight; `line` counts from 0 (the player reads line + 1). A probe names
    // the probed cell's row.
    bool row = true;
    int line = -1;

    // The cells the step settles, with their value; for `WrongMark` the wrong marks with the
    // value the player gave them. Left to right, top to bottom.
    std::vector<GG_HINT_CELL> cells;

    // The numbers the sentence needs; -1 where the reason has none.
    int block = -1;       // length of the block the reason is about (overlap, completed
                          // block, edge, both sides; the nearest block for out of reach;
                          // the shortest block that could go into the gap)
    int blockIndex = -1;  // which of the clue's blocks, from 0
    int first = -1;       // positions along the line, from 0: the cells the block can lie in
    int last = -1;        // (overlap, both sides), the gap (gap too small), or from the
                          // border or cross the block starts at (first) to the filled cell
                          // that anchors it (last) for an edge; last < first when the block
                          // runs towards the start of the line
    int length = -1;      // last - first + 1 as a count, or the gap's length

    // Probe: the cell tried, the value that fails, and the line that breaks with it.
    int probeX = -1;
    int probeY = -1;
    GECellState probeTried = GECellState::Unknown;
    bool breakRow = true;
    int breakLine = -1;
};

class gcHintExplainer {
public:
    explicit gcHintExplainer(const gcClues& clues);

    // `cells` holds the player's cells row-major (Filled, Empty for a cross, Unknown); `wrong`
    // is empty or flags the marks that disagree with the answer (the caller knows the answer;
    // a mistake the game has already shown as an error with the cell's true value is not
    // wrong any more and stays unflagged).
    GG_HINT_STEP next(std::span<const GECellState> cells, const std::vector<bool>& wrong = {});

    // The simplest rule that settles a cell of one line on its own: `runs` are the clue's
    // blocks (none for the clue 0), `line` the line's cells. The step names the line as row 0
    // and its cells by x. `Stuck` when the line alone settles nothing, `MarksClash` when its
    // cells fit no placement, `Solved` when it has no open cell.
    GG_HINT_STEP explainLine(std::span<const int> runs, std::span<const GECellState> line);

private:
    // One line as the rules see it: its cells, what the complete line solver makes of them,
    // and where each block can start, with the filled cells and with only the crosses.
    struct LineFacts {
        bool row = true;
        int index = 0;
        const std::vector<int>* runs = nullptr;
        std::vector<GECellState> cells;
        std::vector<GECellState> solved;
        bool fits = false;
        std::vector<int> earliest;
        std::vector<int> latest;
        bool crossesFit = false;
        std::vector<int> crossEarliest;
        std::vector<int> crossLatest;
    };
    struct Proposal;

    bool readLine(const std::vector<int>& runs, std::span<const GECellState> cells, LineFacts& facts);
    GG_HINT_STEP bestOfRule(GEHintReason reason, std::span<const LineFacts> lines) const;
    static void proposeFor(GEHintReason reason, const LineFacts& facts, std::vector<Proposal>& proposals);
    GG_HINT_STEP probe();
    enum class Spread { Fits, Breaks, Capped };
    Spread propagate(std::vector<GECellState>& grid, int cell, int maxLines, bool& breakRow, int& breakLine);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::vector<int>> rows_;
    std::vector<std::vector<int>> columns_;
    std::vector<GECellState> cells_;
    std::vector<LineFacts> facts_;
    std::vector<int> lineRuns_;  // explainLine's clue
    std::vector<GECellState> line_;
    gcLineSolver solver_;
    std::vector<GECellState> scratch_;
};
