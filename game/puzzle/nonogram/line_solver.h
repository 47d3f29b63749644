// Everything a single line's clues force, given what is already known about its cells.
//
// Dynamic programming over the runs: `prefix[j][i]` says whether the first i cells can hold
// exactly the first j runs, `suffix[j][i]` whether the cells from i on can hold runs j and
// after. A cell can be empty when some split point agrees on both sides; it can be filled
// when some run has a valid start that covers it. A cell that can be only one of the two is
// forced. This is complete for one line (it finds every forced cell) and costs
// O(length x runs). The buffers are kept between calls, so reuse one solver per thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/puzzle/nonogram/cell_state.h"

class gcLineSolver {
public:
    // `runs` holds the run lengths, all positive (an empty line has no runs). Updates `line`
    // in place with every forced cell. Returns false when no placement agrees with the known
    // cells (the line is then left unchanged).
    //
    // When `beyondOverlap` is given it tells whether the line needed more than the simple
    // rule a person applies first: push every run as far left and as far right as the known
    // cells allow, fill where a run's two positions overlap, and clear what no run reaches.
    bool solve(std::span<const int> runs, std::span<GECellState> line, bool* beyondOverlap = nullptr);

    // The share of the placements agreeing with the known cells that fill the first cell:
    // 0 when none does, 1 when all do, -1 when no placement fits at all.
    double leadingFillShare(std::span<const int> runs, std::span<const GECellState> line);

    // Picks one placement at random among those that agree with the known cells, each
    // weighted by the product of `fillOdds` over the cells it fills (so odds of 1 everywhere
    // pick every placement alike), and writes it into `line`. `random` is the state of a
    // small generator, advanced on the way, so the same state picks the same placement.
    // False, with `line` unchanged, when no placement fits.
    bool samplePlacement(std::span<const int> runs, std::span<GECellState> line, std::span<const double> fillOdds,
                         std::uint32_t& random);

    // After `solve` found placements: the first and the last valid start of each run, so a
    // run lies within [earliest, latest + length) in every placement.
    std::span<const int> earliestStarts() const { return earliest_; }
    std::span<const int> latestStarts() const { return latest_; }

private:
    // Cell c may be empty: some split puts runs < j before it and runs >= j after it.
    bool splitAt(int c, int n, int k) const;
    bool overlapFinds(std::span<const int> runs, std::span<const GECellState> line);

    std::vector<int> emptyBefore_;   // known-empty cells in [0, i)
    std::vector<int> filledBefore_;  // known-filled cells in [0, i)
    std::vector<char> prefix_;
    std::vector<char> suffix_;
    std::vector<int> coverDelta_;
    std::vector<int> startLow_;   // first start each run's length and the runs before allow
    std::vector<int> startHigh_;  // last start the runs after allow
    std::vector<int> earliest_;  // first valid start of each run
    std::vector<int> latest_;    // last valid start of each run
    std::vector<int> simpleReach_;
    std::vector<int> simpleSure_;
    std::vector<double> ways_;            // leadingFillShare's placement counts
    std::vector<long double> weights_;    // samplePlacement's weighted counts
    std::vector<long double> fillOdds_;   // product of the odds over cells [0, i)
};
