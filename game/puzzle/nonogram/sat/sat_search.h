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
// Finding a first answer this way is slow on large sparse pictures; finding a second one next
// to a known answer is fast, so the solver's first choices follow the first answer known
// (the drawn picture, or one the cheap stages met).
//
// Kept out of the game (only the tool and its tests link it): players' puzzles are small
// enough for the plain search, and the game does not carry the solver library.
#pragma once

#include "game/puzzle/nonogram/solver.h"

class gcSatSearch : public gcResidueSearch {
public:
    // Work charged per conflict the solver meets, in line-solver steps: about what one costs
    // in time on large grids, so the one work limit means the same wall time for both kinds
    // of search.
    static constexpr long long kStepsPerConflict = 4'000;

    // Without the backward clauses the problem is half the size and still exact (the forward
    // ones alone accept only fitting lines), but the solver deduces less from each cell.
    explicit gcSatSearch(bool backwardClauses = true) : backwardClauses_(backwardClauses) {}

    GG_RESIDUE_OUTCOME decide(const GG_RESIDUE& residue, std::vector<gcPicture>& answers,
                              long long maxWork) override;

private:
    bool backwardClauses_;
};
