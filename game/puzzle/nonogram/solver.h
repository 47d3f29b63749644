// Solves a nonogram from its clues, tells whether the answer is unique, and records how much
// reasoning it took (the difficulty measure reads those figures).
//
// Stages, each used only when the one before stalls:
// 1. the clues are checked on their own: every line's runs must fit and the row clues must
//    add up to as many filled cells as the column clues, else there is no answer at once;
// 2. line solving: every row and column is solved on its own (`gcLineSolver`) until nothing
//    changes; a puzzle finished here is "line-solvable", the fair kind players expect;
// 3. probing: each undecided cell is tried both ways with line solving to a standstill; a
//    value that leads to a contradiction is ruled out, and cells both tries agree on are
//    decided; repeated until no probe tells anything new;
// 4. search: first a few drawn answers: rows filled from the top with placements drawn at
//    random, each weighted by how likely the columns make its cells, with line solving
//    after every row and a step back when a row fails; on puzzles with countless answers
//    two draws land on two different answers at a cost of a few line passes over the grid.
//    Then two quick dives (guesses with line solving only, no going back): the first looks
//    for any answer, the second for one that differs from it in every cell it guesses.
//    Then depth-first guessing with stages 2 and 3 at every guess, on the cell whose probes
//    decided the most on both sides, until the space is exhausted or a second answer turns
//    up, so "unique" is told from "more than one" and from "none". Draws and dives only
//    ever add answers; the verdicts "unique" and "none" come from the search alone.
// Any try that completes the grid is an answer (every line was checked against its clues on
// the way), whether a probe, a dive or the search found it; two different ones end the work.
// Changes are recorded on a trail and undone on backtrack, so no grid is ever copied; line
// results are cached (`gcLineCache`) since probing solves the same lines again and again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/puzzle/nonogram/cell_state.h"
#include "game/puzzle/nonogram/clues.h"
#include "game/puzzle/nonogram/line_cache.h"
#include "game/puzzle/nonogram/line_solver.h"
#include "game/puzzle/nonogram/picture.h"

enum class GESolveVerdict {
    None,       // no picture fits the clues
    Unique,     // exactly one picture fits
    Multiple,   // two or more pictures fit
    Undecided,  // the work limit was reached before the search could tell
};

// "no answer", "unique", "more than one answer", "gave up".
const char* verdictName(GESolveVerdict verdict);

// The one bound on effort, so that a puzzle with an astronomical number of answers ends as
// `Undecided` instead of running for hours. Counted in line-solver steps (a line of n cells
// and k runs costs n x (k + 1)), not in time, so the verdict is the same on every machine.
struct GG_SOLVE_LIMITS {
    // About ten seconds of an optimised build (7 ns a step while searching); puzzles with
    // one answer up to 100 x 100 need far less.
    static constexpr long long kDefaultMaxWork = 1'500'000'000;
    long long maxWork = kDefaultMaxWork;

    // Asked every `kAskEvery` steps or so with the steps spent so far; false stops the solve,
    // which then ends `Undecided`. Lets a check running on a worker show its progress and be
    // cancelled when its picture changes.
    static constexpr long long kAskEvery = 100'000;
    std::function<bool(long long work)> keepGoing;
};

struct GG_SOLVE_RESULT {
    GESolveVerdict verdict = GESolveVerdict::None;
    std::string reason;  // why there is no answer, when the clues alone show it

    // Line solving from the empty grid.
    bool lineSolvable = false;     // line solving alone finished the picture
    int sweeps = 0;                // passes (all rows, then all columns) until nothing changed
    double firstSweepSolved = 0;   // fraction of the cells the first pass decided
    int lineSteps = 0;             // line solves that decided at least one cell
    int hardLineSteps = 0;         // of those, the ones that needed more than simple overlap

    // Probing and search.
    int probes = 0;                // cells tried both ways before the first guess
    int probedCells = 0;           // cells those probes decided
    int decidedBeforeSearch = 0;   // cells known when the first guess was made (or at the end)
    int cells = 0;                 // cells in the grid
    long branches = 0;             // guesses made by the search
    long long deadEnds = 0;        // contradictions met by a residue search (which makes no guesses of ours)
    int depth = 0;                 // deepest nesting of guesses
    long long work = 0;            // line-solver steps spent (see `GG_SOLVE_LIMITS`)

    // The grid as line solving and probing left it (row-major), Unknown where they could not
    // decide. Partial when probing stopped early (two answers known, the limit reached).
    std::vector<GECellState> afterLogic;

    std::vector<gcPicture> solutions;  // none, the one, or the first two found
};

// What line solving and probing leave open, handed to a `gcResidueSearch`.
struct GG_RESIDUE {
    int width = 0;
    int height = 0;
    const std::vector<std::vector<int>>* rows = nullptr;     // runs of each row, no zeros
    const std::vector<std::vector<int>>* columns = nullptr;  // runs of each column
    const std::vector<GECellState>* cells = nullptr;         // row-major, Unknown where open
};

struct GG_RESIDUE_OUTCOME {
    bool finished = false;  // false when the work limit ran out first
    long long work = 0;     // spent, in line-solver steps or their equivalent
    long long deadEnds = 0; // contradictions met on the way
};

// A stronger search than the solver's own guessing, for callers that carry one (the level
// tool). The solver hands it the grid after its cheap stages; every cell known then is
// known for certain, so the search only has to decide the open ones.
class gcResidueSearch {
public:
    virtual ~gcResidueSearch() = default;

    // Adds answers to `answers` (which holds those found so far) until there are two or no
    // other answer exists, within `maxWork`.
    virtual GG_RESIDUE_OUTCOME decide(const GG_RESIDUE& residue, std::vector<gcPicture>& answers,
                                      long long maxWork) = 0;
};

class gcSolver {
public:
    explicit gcSolver(const gcClues& clues);

    // A picture known to be an answer (the one a puzzle was drawn from): the work is then to
    // find a second one or show there is none. Ignored unless it fits the clues.
    void knowAnswer(const gcPicture& answer) { known_ = answer; }

    // With a residue search, the open cells after draws go to it instead of the dives and the
    // guessing search. Not owned; must outlive `solve`.
    void useResidueSearch(gcResidueSearch* search) { residueSearch_ = search; }

    GG_SOLVE_RESULT solve(const GG_SOLVE_LIMITS& limits = {});

private:
    enum class ProbeOutcome { Nothing, Decided, Contradiction };

    struct Frame {
        int cell;
        std::size_t mark;
        int tried;
        GECellState first;
    };

    struct Line {
        std::vector<int> runs;
        int clueId;
    };

    bool cluesFit(std::string& reason) const;
    bool fitsClues(const gcPicture& picture) const;
    void reset();

    // Cells and the trail.
    void assign(int cell, GECellState value);
    void undo(std::size_t mark);
    void noteChanges(std::size_t from);
    int unknownCount() const;
    gcPicture picture() const;

    // Line solving. With `stats`, the root's line stage: no cache, and the figures recorded.
    bool solveLine(bool isRow, int index, GG_SOLVE_RESULT* stats);
    bool solveAfterKnownStart(const std::vector<int>& runs);
    bool propagate(GG_SOLVE_RESULT* stats = nullptr);
    void markRow(int y);
    void markColumn(int x);
    void clearDirty();

    // Probing.
    bool tryValue(int cell, GECellState value);
    void rememberBranch(std::size_t mark);
    ProbeOutcome keepAgreed(std::size_t mark);
    ProbeOutcome probeCell(int cell);
    bool stale(int cell) const;
    bool probe();

    // Answers found by any stage; false once two different ones are known.
    void noteAnswer();
    bool open() const { return answers_.size() < 2; }

    // Search.
    bool dive(const gcPicture* avoid);
    double columnShare(int x, int y);
    bool sampleRow(int y, std::uint32_t& random);
    bool sampleRows(std::uint32_t seed);
    void drawAnswers();
    int chooseBranchCell(GECellState& first) const;
    void search(GG_SOLVE_RESULT& result);
    bool searchResidue(GG_SOLVE_RESULT& result, long long maxWork);

    // Runs `stage` with at most `share` more steps (never past the limit); true when the share
    // ran out.
    template <typename Stage>
    bool withShare(long long share, Stage&& stage) {
        const long long limit = maxWork_;
        maxWork_ = std::min(limit, work_ + share);
        stage();
        const bool shareSpent = spent();
        maxWork_ = limit;
        return shareSpent;
    }

    // The work limit is reached or the caller asked to stop.
    bool spent();

    int width_ = 0;
    int height_ = 0;
    bool malformed_ = false;
    std::vector<Line> rows_;
    std::vector<Line> columns_;

    std::vector<GECellState> cells_;
    int unknown_ = 0;  // cells still Unknown
    std::vector<int> trail_;
    std::vector<gcPicture> answers_;
    std::vector<char> rowDirty_;
    std::vector<char> columnDirty_;
    std::vector<int> rowQueue_;
    std::vector<int> columnQueue_;
    std::vector<GECellState> line_;
    std::string cacheKey_;
    std::vector<double> odds_;
    std::vector<GECellState> sampled_;
    std::vector<std::size_t> rowMarks_;
    std::vector<int> drawnRows_;
    gcLineSolver lineSolver_;
    gcLineCache cache_;
    bool useCache_ = true;

    // Probing only retries a cell after its row or column changed since its last probe:
    // `rowChanged_`/`columnChanged_` hold the clock of a line's last change, `probedAt_` the
    // clock of a cell's last probe.
    std::uint64_t clock_ = 0;
    std::vector<std::uint64_t> rowChanged_;
    std::vector<std::uint64_t> columnChanged_;
    std::vector<std::uint64_t> probedAt_;

    // The cells the last filled try decided (`probeStamp_` equal to `stamp_`), and how many
    // cells each value of a cell decided when it was last probed (the branching heuristic).
    std::vector<unsigned> probeStamp_;
    std::vector<GECellState> probeValue_;
    unsigned stamp_ = 0;
    std::vector<int> fillReach_;
    std::vector<int> emptyReach_;
    std::vector<std::pair<int, GECellState>> agreed_;

    gcResidueSearch* residueSearch_ = nullptr;
    gcPicture known_;
    long long work_ = 0;
    long long maxWork_ = GG_SOLVE_LIMITS::kDefaultMaxWork;
    const GG_SOLVE_LIMITS* limits_ = nullptr;  // during `solve`
    long long nextAsk_ = 0;                    // work at which `keepGoing` is asked next
    bool stopped_ = false;                     // `keepGoing` said no
    int probes_ = 0;
};
