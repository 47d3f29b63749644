// What the checker says about a picture while its author draws it.
//
// The clues come from the drawing, so the drawing itself always fits them: a drawn picture
// has one answer or more, never none. The check tells which, and whether a person can get
// there by logic:
//
//   one answer, logic reaches it  line solving and probing finish the picture; with the
//                                 difficulty score and band
//   more than one answer          with another answer and the cells where the two differ
//   logic stops here              one answer, but line solving and probing leave these cells
//                                 open (only a search decides them)
//   too hard to tell              the work limit ran out first; the cells logic left open
//
// For the second and third it looks for one cell whose change makes the picture "one answer,
// logic reaches it", trying a few likely cells (where the answers differ, where logic stops)
// with a small budget each.
//
// Runs on the caller's thread with the game's checker (line solving, probing, the own
// search; no satisfiability search), bounded by work counted in line-solver steps so that
// the verdict is the same on every machine. A caller on a worker passes a cancel test and a
// progress callback; `gcVerdictWorker` does that for the game.
#pragma once

#include <functional>
#include <vector>

#include "game/puzzle/nonogram/difficulty.h"
#include "game/puzzle/nonogram/difficulty_band.h"
#include "game/puzzle/nonogram/picture.h"

enum class GEDrawingVerdict {
    LogicSolves,  // one answer, logic reaches it
    Multiple,     // more than one answer
    LogicStops,   // one answer, logic stops before it
    TooHard,      // the work limit ran out before the checker could tell
    Cancelled,    // the caller cancelled the check
};

// "one answer, logic reaches it", "more than one answer", "logic stops here", "too hard to
// tell", "cancelled": the tool's words; the game has its own.
const char* drawingVerdictName(GEDrawingVerdict verdict);

struct GG_CELL_AT {
    int x = 0;
    int y = 0;

    bool operator==(const GG_CELL_AT& other) const = default;
};

struct GG_DRAWING_VERDICT {
    GEDrawingVerdict verdict = GEDrawingVerdict::Cancelled;

    // LogicSolves.
    double score = 0;
    GEDifficultyBand band = GEDifficultyBand::Easy;
    bool lineSolvable = false;  // line solving alone does it (no probing)

    // Multiple: an answer other than the drawing, and the cells where it differs from it.
    gcPicture otherAnswer;
    std::vector<GG_CELL_AT> differing;

    // LogicStops, TooHard: the cells line solving and probing leave open.
    std::vector<GG_CELL_AT> undecided;

    // Multiple, LogicStops: a cell whose change (filled to empty or the other way)
    // makes the drawing one answer that logic reaches, when one was found.
    bool hasSuggestion = false;
    GG_CELL_AT suggestion;
    double suggestionScore = 0;  // the changed drawing's difficulty score

    long long work = 0;  // line-solver steps spent, suggestion included
};

// The stage a running check is in, for a progress display.
enum class GEVerdictStage { Checking, Suggesting };

struct GG_VERDICT_PROGRESS {
    GEVerdictStage stage = GEVerdictStage::Checking;
    long long done = 0;   // Checking: steps spent; Suggesting: cells tried
    long long total = 0;  // Checking: the step limit (most checks end far below it);
                          // Suggesting: cells to try
};

struct GG_VERDICT_OPTIONS {
    // Work for the verdict itself: about half a second of an optimised build, far more than
    // any drawing of up to 30 x 30 with one answer needs.
    long long maxWork = 80'000'000;
    // The suggestion: at most this many cells tried, each with its own small limit, and no
    // more than `suggestionWork` in all.
    int suggestionCells = 24;
    long long workPerSuggestion = 3'000'000;
    long long suggestionWork = 30'000'000;
};

struct GG_VERDICT_CONTROL {
    std::function<bool()> cancelled;  // asked now and then; true ends the check as Cancelled
    std::function<void(const GG_VERDICT_PROGRESS&)> progress;
    // Hears the verdict as soon as it is known, before the suggestion is looked for.
    std::function<void(const GG_DRAWING_VERDICT&)> verdictKnown;
};

// Checks `drawing` (not empty). Returns Cancelled as soon as `control.cancelled` says so.
GG_DRAWING_VERDICT checkDrawing(const gcPicture& drawing, const GG_VERDICT_OPTIONS& options = {},
                                const GG_VERDICT_CONTROL& control = {});
