// How hard a puzzle feels, from the solver's own work.
//
// A person solving a nonogram works line by line: the first pass over the clues, then pass
// after pass using what the crossing lines gave. What makes it harder is, in rising order:
// a bigger grid; less found on the first pass; more passes; lines that need more than the
// simple overlap of a run pushed left and pushed right; cells that only trial and error
// (probing: "if this were filled, some line would break") decides; and guessing. The score
// adds one term for each, so it orders puzzles the way they feel:
//
//   size     2 x log2(cells)                          5x5: 9.3, 10x10: 13.3, 20x20: 17.3
//   start    10 x (fraction NOT decided by the first pass)
//   passes   1.5 x (passes - 1)
//   lines    15 x (share of the line deductions that need more than simple overlap)
//   probing  25 x (share of the cells decided by probing) + 5 if any
//   guesses  10 x log2(1 + guesses)
//
// A small line-solvable picture scores about 10 to 20, a large one with long chains of
// deductions 25 to 40; anything above 40 needs probing or guesses. Puzzles that are not
// unique get no score.
#pragma once

#include "game/puzzle/nonogram/solver.h"

struct GG_DIFFICULTY {
    double size = 0;
    double start = 0;
    double passes = 0;
    double lines = 0;
    double probing = 0;
    double guesses = 0;

    double score() const { return size + start + passes + lines + probing + guesses; }
};

GG_DIFFICULTY measureDifficulty(const GG_SOLVE_RESULT& result);

