#include "game/puzzle/nonogram/drawing_verdict.h"

#include <algorithm>

#include "game/puzzle/nonogram/clues.h"
#include "game/puzzle/nonogram/solver.h"

namespace {

// The checker on a drawing whose clues it was drawn with: the drawing is a known answer, so
// the work is to find a second one or show there is none.
GG_SOLVE_RESULT checkOnce(const gcPicture& drawing, long long maxWork, std::function<bool(long long)> keepGoing) {
    gcSolver solver(gcClues::fromPicture(drawing));
    solver.knowAnswer(drawing);
    GG_SOLVE_LIMITS limits;
    limits.maxWork = maxWork;
    limits.keepGoing = std::move(keepGoing);
    return solver.solve(limits);
}

bool logicReaches(const GG_SOLVE_RESULT& result) {
    return result.verdict == GESolveVerdict::Unique && result.decidedBeforeSearch == result.cells;
}

std::vector<GG_CELL_AT> openCells(const GG_SOLVE_RESULT& result, int width) {
    std::vector<GG_CELL_AT> cells;
    for (std::size_t i = 0; i < result.afterLogic.size(); ++i) {
        if (result.afterLogic[i] == GECellState::Unknown) {
            cells.push_back({static_cast<int>(i) % width, static_cast<int>(i) / width});
        }
    }
    return cells;
}

// Whether the two answers of a changed drawing differ somewhere outside `region` (one flag a
// cell, row-major): then the drawing holds a second ambiguity apart from the one the change
// was meant to settle, which no single change in `region` is likely to settle too.
bool differsElsewhere(const GG_SOLVE_RESULT& result, const std::vector<char>& region) {
    if (result.verdict != GESolveVerdict::Multiple || result.solutions.size() < 2) {
        return false;
    }
    const gcPicture& a = result.solutions[0];
    const gcPicture& b = result.solutions[1];
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.filled(x, y) != b.filled(x, y) && !region[static_cast<std::size_t>(x + y * a.width())]) {
                return true;
            }
        }
    }
    return false;
}

// Tries changing each candidate cell in turn until one makes the drawing unique and
// logic-solvable. False when cancelled.
bool suggest(const gcPicture& drawing, const std::vector<GG_CELL_AT>& candidates, const GG_VERDICT_OPTIONS& options,
             const GG_VERDICT_CONTROL& control, GG_DRAWING_VERDICT& verdict) {
    std::vector<char> region(static_cast<std::size_t>(drawing.width()) * static_cast<std::size_t>(drawing.height()), 0);
    for (const GG_CELL_AT& cell : candidates) {
        region[static_cast<std::size_t>(cell.x + cell.y * drawing.width())] = 1;
    }
    const int count = std::min(static_cast<int>(candidates.size()), std::max(0, options.suggestionCells));
    long long spent = 0;
    bool cancelled = false;
    auto keepGoing = [&](long long) {
        cancelled = cancelled || (control.cancelled && control.cancelled());
        return !cancelled;
    };
    gcPicture changed = drawing;
    for (int i = 0; i < count && spent < options.suggestionWork; ++i) {
        if (control.progress) {
            control.progress({GEVerdictStage::Suggesting, i, count});
        }
        if (!keepGoing(0)) {
            return false;
        }
        const GG_CELL_AT cell = candidates[static_cast<std::size_t>(i)];
        changed.set(cell.x, cell.y, !drawing.filled(cell.x, cell.y));
        const long long budget = std::min(options.workPerSuggestion, options.suggestionWork - spent);
        const GG_SOLVE_RESULT result = checkOnce(changed, budget, keepGoing);
        changed.set(cell.x, cell.y, drawing.filled(cell.x, cell.y));
        spent += result.work;
        if (cancelled) {
            return false;
        }
        if (logicReaches(result)) {
            verdict.hasSuggestion = true;
            verdict.suggestion = cell;
            verdict.suggestionScore = measureDifficulty(result).score();
            break;
        }
        if (differsElsewhere(result, region)) {
            break;
        }
    }
    verdict.work += spent;
    return true;
}

GG_DRAWING_VERDICT cancelledVerdict(long long work) {
    GG_DRAWING_VERDICT verdict;
    verdict.verdict = GEDrawingVerdict::Cancelled;
    verdict.work = work;
    return verdict;
}

}  // namespace

const char* drawingVerdictName(GEDrawingVerdict verdict) {
    switch (verdict) {
        case GEDrawingVerdict::LogicSolves: return "one answer, logic reaches it";
        case GEDrawingVerdict::Multiple: return "more than one answer";
        case GEDrawingVerdict::LogicStops: return "logic stops here";
        case GEDrawingVerdict::TooHard: return "too hard to tell";
        case GEDrawingVerdict::Cancelled: return "cancelled";
    }
    return "cancelled";
}

GG_DRAWING_VERDICT checkDrawing(const gcPicture& drawing, const GG_VERDICT_OPTIONS& options,
                                const GG_VERDICT_CONTROL& control) {
    bool cancelled = control.cancelled && control.cancelled();
    if (cancelled || drawing.empty()) {
        return cancelledVerdict(0);
    }
    auto keepGoing = [&](long long work) {
        if (control.progress) {
            control.progress({GEVerdictStage::Checking, work, options.maxWork});
        }
        cancelled = control.cancelled && control.cancelled();
        return !cancelled;
    };
    const GG_SOLVE_RESULT result = checkOnce(drawing, options.maxWork, keepGoing);
    if (cancelled) {
        return cancelledVerdict(result.work);
    }
    GG_DRAWING_VERDICT verdict;
    verdict.work = result.work;
    std::vector<GG_CELL_AT> candidates;
    switch (result.verdict) {
        case GESolveVerdict::Unique:
            if (logicReaches(result)) {
                verdict.verdict = GEDrawingVerdict::LogicSolves;
                verdict.score = measureDifficulty(result).score();
                bandOf(result, verdict.band);
                verdict.lineSolvable = result.lineSolvable;
            } else {
                verdict.verdict = GEDrawingVerdict::LogicStops;
                verdict.undecided = openCells(result, drawing.width());
                candidates = verdict.undecided;
            }
            break;
        case GESolveVerdict::Multiple: {
            verdict.verdict = GEDrawingVerdict::Multiple;
            // The drawing is one of the two answers (the checker starts from it).
            const gcPicture& other = result.solutions[0] == drawing ? result.solutions[1] : result.solutions[0];
            verdict.otherAnswer = other;
            for (int y = 0; y < drawing.height(); ++y) {
                for (int x = 0; x < drawing.width(); ++x) {
                    if (drawing.filled(x, y) != other.filled(x, y)) {
                        verdict.differing.push_back({x, y});
                    }
                }
            }
            candidates = verdict.differing;
            break;
        }
        case GESolveVerdict::Undecided:
        case GESolveVerdict::None:
            // None cannot come from clues taken from the drawing, which the drawing fits; were
            // it ever reported, the checker could not tell, and that is what the author sees.
            verdict.verdict = GEDrawingVerdict::TooHard;
            verdict.undecided = openCells(result, drawing.width());
            break;
    }
    if (control.verdictKnown) {
        control.verdictKnown(verdict);
    }
    if (!candidates.empty() && !suggest(drawing, candidates, options, control, verdict)) {
        return cancelledVerdict(verdict.work);
    }
    return verdict;
}
