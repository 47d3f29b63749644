// Solves a nonogram from its clues and says how hard it is.
//
// Three stages, each used only when the one before stalls:
// 1. line solving: every row and column is solved on its own (`gcLineSolver`) until nothing
//    changes; a puzzle finished here is "line-solvable", the fair kind players expect;
// 2. probing: each undecided cell is tried both ways with line solving; a value that leads
//    to a contradiction is ruled out, and cells both tries agree on are decided;
// 3. search: depth-first guessing with line solving at every step, stopping at the second
//    solution, so "unique" can be told from "several" and from "none".
// Changes are recorded on a trail and undone on backtrack, so no grid is ever copied.
#pragma once

#include <cstdint>
#include <vector>

#include "game/puzzle/nonogram/cell_state.h"
#include "game/puzzle/nonogram/clues.h"
#include "game/puzzle/nonogram/line_solver.h"
#include "game/puzzle/nonogram/picture.h"

enum class GESolveVerdict {
    None,       // no picture fits the clues
    Unique,     // exactly one picture fits
    Multiple,   // two or more pictures fit
    Undecided,  // the search hit its branch limit before it could tell
};

// "none", "unique", "multiple", "undecided".
const char* verdictName(GESolveVerdict verdict);

// Bounds on the effort, so that a puzzle with an astronomical number of answers (sparse
// random pictures) ends as `Undecided` instead of running for hours. Counted in steps, not
// time, so the verdict is the same on every machine.
struct GG_SOLVE_LIMITS {
    long maxBranches = 100'000;  // guesses made by the search
    // Line-solver work, all stages together, in cell x (runs + 1) steps; the default is
    // several seconds of an optimised build.
    long long maxWork = 500'000'000;
};

struct GG_SOLVE_RESULT {
    GESolveVerdict verdict = GESolveVerdict::None;
    bool lineSolvable = false;  // line solving alone finished the picture
    int sweeps = 0;             // line-solving passes (rows, then columns) until nothing changed
    int probedCells = 0;        // cells decided by probing once line solving stalled
    long branches = 0;          // guesses made by the search
    long long work = 0;         // line-solver steps spent (see `GG_SOLVE_LIMITS::maxWork`)
    std::vector<gcPicture> solutions;  // none, the one, or the first two found
};

class gcSolver {
public:
    explicit gcSolver(const gcClues& clues);

    GG_SOLVE_RESULT solve(const GG_SOLVE_LIMITS& limits = {});

private:
    struct Frame {
        int cell;
        std::size_t mark;
        int tried;
    };

    void reset();
    void assign(int cell, GECellState value);
    void undo(std::size_t mark);
    bool propagate(int* sweeps);
    void countWork(int length, std::size_t runs);
    bool solveLine(bool isRow, int index);
    bool probe(const GG_SOLVE_LIMITS& limits);
    void noteChanges(std::size_t from);
    void search(GG_SOLVE_RESULT& result, const GG_SOLVE_LIMITS& limits);
    int firstUnknown() const;
    int unknownCount() const;
    gcPicture picture() const;

    int width_ = 0;
    int height_ = 0;
    bool malformed_ = false;
    std::vector<std::vector<int>> rowRuns_;
    std::vector<std::vector<int>> columnRuns_;

    std::vector<GECellState> cells_;
    std::vector<int> trail_;
    std::vector<char> rowDirty_;
    std::vector<char> columnDirty_;
    std::vector<GECellState> line_;
    gcLineSolver lineSolver_;

    // Probing only retries a cell after its row or column changed since its last probe:
    // `rowChanged_`/`columnChanged_` hold the clock of a line's last change, `probedAt_` the
    // clock of a cell's last probe.
    std::uint64_t clock_ = 0;
    std::vector<std::uint64_t> rowChanged_;
    std::vector<std::uint64_t> columnChanged_;
    std::vector<std::uint64_t> probedAt_;
    long long work_ = 0;

    std::vector<unsigned> probeStamp_;
    std::vector<GECellState> probeValue_;
    unsigned stamp_ = 0;
};
