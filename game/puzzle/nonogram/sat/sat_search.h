// The level tool's search for what line solving and probing leave open: the open part of the
// grid becomes a satisfiability problem for CaDiCaL, whose learning from dead ends decides
// large puzzles with many answers that guessing cell by cell cannot walk through in time.
//
// Each line is encoded by the starts of its runs (see the encoder in sat_search.cpp): unit
// propagation then moves each run's earliest and latest start as line solving does, which
// decides far more per guess than an automaton over the line's cells encoded forwards only
// (from the clues alone, a random 40 x 40 picture a third filled: 1-12 thousand conflicts
// instead of 110-220 thousand). A model is exactly a picture whose every line fits its clue.
// After an answer the search forbids it (one clause over the open cells) and asks again: a
// second model is a second answer, none proves the first unique.
//
// Known cells are constants, and lines without open cells are left out, so a problem shrinks
// with every cell known. Finding a first answer this way is slow on large sparse
// pictures; finding a second one next to a known answer (the drawn picture, or one the cheap
// stages met) is fast. So with a known answer the search first tries small windows, each with
// every open cell outside it set as in the known answer: on pictures with countless answers
// some window nearly always holds a local change, found in a tiny problem. Only then the
// whole grid, its first choices following the known answer. From the clues alone the whole
// grid gives a first answer, and the second is then sought the same way.
//
// Kept out of the game (only the tool and its tests link it): players' puzzles are small
// enough for the plain search, and the game does not carry the solver library.
#pragma once

#include "game/puzzle/nonogram/solver.h"

class gcSatSearch : public gcResidueSearch {
public:
    // Work charged per conflict the solver meets, in line-solver steps, so that the one work
    // limit means about the same time for both kinds of search. A conflict costs more the
    // larger the problem: one step per `kClausesPerStep` clauses, at least
    // `kMinStepsPerConflict`. Set for the automaton encoding this search first had (75 us
    // with 150 thousand clauses); the run starts' conflicts cost about 2.5 times that per
    // clause (0.1 ms with 52 thousand clauses, 0.3 ms with 180 thousand, from the clues
    // alone), so a search that runs to the limit takes up to about twice its time.
    static constexpr long long kClausesPerStep = 10;
    static constexpr long long kMinStepsPerConflict = 1'000;
    // Setting the problem up costs about 0.7 us a clause, most of it the solver's memory.
    static constexpr long long kStepsPerClause = 100;

    GG_RESIDUE_OUTCOME decide(const GG_RESIDUE& residue, std::vector<gcPicture>& answers,
                              long long maxWork) override;
};
