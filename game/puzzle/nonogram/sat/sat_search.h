// The level tool's search for what line solving and probing leave open: the open part of the
// grid becomes a satisfiability problem for CaDiCaL, whose learning from dead ends decides
// large puzzles with many answers that guessing cell by cell cannot walk through in time.
//
// Each line is the automaton of its clue: states 0..L over the pattern 1^a 0 1^b 0 ... 1^z,
// a state variable per (cell, state) that can still lie on an accepted path given the cells
// already known, clauses for every step forwards and every way into a state backwards. A
// model is exactly a picture whose every line fits its clue. After an answer the search
// forbids it (one clause over the open cells) and asks again: a second model is a second
// answer, none proves the first unique.
//
// Only the stretch of a line from its first to its last open cell is encoded, so a problem
// shrinks with every cell known. Finding a first answer this way is slow on large sparse
// pictures; finding a second one next to a known answer (the drawn picture, or one the cheap
// stages met) is fast. So with a known answer the search first tries small windows, each with
// every open cell outside it set as in the known answer: on pictures with countless answers
// some window nearly always holds a local change, found in a tiny problem. Only then the
// whole grid, its first choices following the known answer.
//
// Kept out of the game (only the tool and its tests link it): players' puzzles are small
// enough for the plain search, and the game does not carry the solver library.
#pragma once

#include "game/puzzle/nonogram/solver.h"

class gcSatSearch : public gcResidueSearch {
public:
    // Work charged per conflict the solver meets, in line-solver steps, so that the one work
    // limit means about the same time for both kinds of search. A conflict costs more the
    // larger the problem (about 75 us with 150 thousand clauses, 0.7 ms with 2.3 million,
    // against 7 ns a line-solver step): one step per `kClausesPerStep` clauses, at least
    // `kMinStepsPerConflict`.
    static constexpr long long kClausesPerStep = 10;
    static constexpr long long kMinStepsPerConflict = 1'000;
    // Setting the problem up costs about 0.7 us a clause, most of it the solver's memory.
    static constexpr long long kStepsPerClause = 100;

    // The forward clauses alone are exact (they accept only fitting lines); the backward ones
    // let the solver deduce more from each cell but double the problem, and on large open
    // pictures cost more time and memory than they save (100 x 100, a third filled: 1.25 s
    // and 200 MB without, 2.5 s and 320 MB with, the same conflicts).
    explicit gcSatSearch(bool backwardClauses = false) : backwardClauses_(backwardClauses) {}

    GG_RESIDUE_OUTCOME decide(const GG_RESIDUE& residue, std::vector<gcPicture>& answers,
                              long long maxWork) override;

private:
    bool backwardClauses_;
};
