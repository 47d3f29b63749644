#include "game/puzzle/nonogram/difficulty.h"

#include <algorithm>
#include <cmath>

GG_DIFFICULTY measureDifficulty(const GG_SOLVE_RESULT& result) {
    GG_DIFFICULTY difficulty;
    if (result.cells <= 0) {
        return difficulty;
    }
    const double cells = static_cast<double>(result.cells);
    difficulty.size = 2.0 * std::log2(cells);
    difficulty.start = 10.0 * (1.0 - std::clamp(result.firstSweepSolved, 0.0, 1.0));
    difficulty.passes = 1.5 * std::max(0, result.sweeps - 1);
    if (result.lineSteps > 0) {
        difficulty.lines = 15.0 * static_cast<double>(result.hardLineSteps) / static_cast<double>(result.lineSteps);
    }
    if (result.probedCells > 0) {
        difficulty.probing = 5.0 + 25.0 * static_cast<double>(result.probedCells) / cells;
    }
    // A residue search makes no guesses of ours; its dead ends stand for the wrong ones, when
    // probing could not finish the picture (a residue search run before probing may have met
    // dead ends on a puzzle probing then settles).
    const double deadEnds = result.decidedBeforeSearch < result.cells ? static_cast<double>(result.deadEnds) : 0.0;
    difficulty.guesses = 10.0 * std::log2(1.0 + static_cast<double>(result.branches) + deadEnds);
    return difficulty;
}
