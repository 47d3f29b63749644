/*
 * Plans and replays a solve of the running level as pointer drags. autoplayDrags copies the opened
 * cells into a scratch board, repeats line solving over all rows and columns until a pass changes
 * nothing, then fills what is left from the answer; each drag covers newly proved picture cells.
 * gcAutoplay walks that list one action per step: press on the first cell, one cell per step
 * toward the last, release. plan must run before update; update pauses while level play blocks
 * input.
 */
#include "game/play/autoplay.h"

#include <cmath>

#include "engine/platform/input.h"
#include "game/play/gameplay.h"
#include "game/puzzle/nonogram/cell_state.h"
#include "game/puzzle/nonogram/line_solver.h"

// Until the engine's input object exists, pointer events are dropped.
void gcEnginePointerSink::move(int x, int y) {
    if (gInput != nullptr) gInput->pointerMoved(x, y);
}
void gcEnginePointerSink::press(int key) {
    if (gInput != nullptr) gInput->buttonDown(key);
}
void gcEnginePointerSink::release(int key) {
    if (gInput != nullptr) gInput->buttonUp(key);
}

namespace {

// Cells are stored row by row: with 5 columns, cell (2, 3) is at index 2 + 5 * 3 = 17.
struct Board {
    int columns = 0;
    int rows = 0;
    std::vector<GECellState> cells;

    GECellState& at(int column, int row) { return cells[static_cast<std::size_t>(column + columns * row)]; }
};

// Clues of length 0 are dropped, so a line whose only clue is 0 gives an empty run list.
std::vector<int> runsOf(const std::vector<GG_NUMBER>& clues) {
    std::vector<int> runs;
    for (const GG_NUMBER& clue : clues) {
        if (clue.length > 0) runs.push_back(static_cast<int>(clue.length));
    }
    return runs;
}

// Solves one line; appends a drag over each stretch of filled cells that holds a newly proved
// one, from its first new cell to its last (a press on a cell filled before would clear it).
// True when something changed.
bool settleLine(Board& board, const gcNumbers& numbers, bool isRow, int index, gcLineSolver& solver,
                std::vector<GG_AUTOPLAY_DRAG>& drags) {
    const int length = isRow ? board.columns : board.rows;
    const auto cellAt = [&](int i) -> GECellState& { return isRow ? board.at(i, index) : board.at(index, i); };
    std::vector<GECellState> line(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = cellAt(i);
    // The copy before solving is what tells newly proved cells from ones already known.
    const std::vector<GECellState> before = line;
    const std::vector<int> runs = runsOf(numbers.clues({isRow, index}));
    // When the solver fails or proves nothing new, the board is left as it was and no drag is
    // added.
    if (!solver.solve(runs, line) || line == before) return false;
    const auto point = [&](int i) { return isRow ? GG_POINT{i, index} : GG_POINT{index, i}; };
    // Example: before [F, U, U, E], after [F, F, F, E]; the stretch 0..2 has new cells 1 and 2, so
    // the drag goes from cell 1 to cell 2 and never presses cell 0.
    for (int i = 0; i < length;) {
        if (line[static_cast<std::size_t>(i)] != GECellState::Filled) {
            ++i;
            continue;
        }
        int end = i;
        int first = -1;
        int last = -1;
        while (end < length && line[static_cast<std::size_t>(end)] == GECellState::Filled) {
            if (before[static_cast<std::size_t>(end)] != GECellState::Filled) {
                if (first < 0) first = end;
                last = end;
            }
            ++end;
        }
        if (first >= 0) drags.push_back({point(first), point(last)});
        i = end;
    }
    // The solved line is written back only after its drags are taken, so the comparison above
    // still sees the old cells.
    for (int i = 0; i < length; ++i) cellAt(i) = line[static_cast<std::size_t>(i)];
    return true;
}

}  // namespace

std::vector<GG_AUTOPLAY_DRAG> autoplayDrags(const gcProcess& process) {
    std::vector<GG_AUTOPLAY_DRAG> drags;
    const gcNumbers& numbers = process.numbers();
    Board board;
    board.columns = numbers.columns();
    board.rows = numbers.rows();
    // A level without rows or columns yields no drags.
    if (board.columns <= 0 || board.rows <= 0) return drags;
    board.cells.assign(static_cast<std::size_t>(board.columns * board.rows), GECellState::Unknown);
    // What the player has opened already is known.
    for (const gcElement* cell : process.cells(GECellSet::All)) {
        // An opened cell is known: a picture cell counts as filled, any other as empty.
        if (cell->opened) board.at(cell->column, cell->row) = cell->isPicture() ? GECellState::Filled : GECellState::Empty;
    }
    gcLineSolver solver;
    // Rows and then columns are settled again until a full pass changes no line.
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = 0; r < board.rows; ++r) changed = settleLine(board, numbers, true, r, solver, drags) || changed;
        for (int c = 0; c < board.columns; ++c) changed = settleLine(board, numbers, false, c, solver, drags) || changed;
    }
    // Whatever line logic left open is taken from the answer, row by row.
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.columns;) {
            const gcElement* cell = process.cellAt(c, r);
            // Cells outside the answer and cells line logic has already filled are stepped over.
            if (cell == nullptr || !cell->isPicture() || board.at(c, r) == GECellState::Filled) {
                ++c;
                continue;
            }
            int end = c;
            while (end < board.columns && process.cellAt(end, r)->isPicture()) ++end;
            drags.push_back({{c, r}, {end - 1, r}});
            c = end;
        }
    }
    return drags;
}

// step_ is seconds per cell: 10 cells per second gives 0.1; a rate of zero or less falls back to
// 0.1.
gcAutoplay::gcAutoplay(gcGameplay& gameplay, KIPointerSink& sink, float cellsPerSecond)
    : gameplay_(gameplay), sink_(sink), step_(cellsPerSecond > 0.0f ? 1.0f / cellsPerSecond : 0.1f) {}

void gcAutoplay::plan() {
    drags_ = autoplayDrags(gameplay_.process());
    next_ = 0;
    dragging_ = false;
    // The first press comes one step after planning.
    wait_ = step_;
}

// at_ follows the planned cell even when no cell exists there, in which case no move event is
// sent.
void gcAutoplay::moveTo(GG_POINT point) {
    at_ = point;
    // On a zoomed grid the view scrolls the cell into sight first, as a player would.
    gameplay_.view().reveal(point.column, point.row);
    if (const gcElement* cell = gameplay_.process().cellAt(point.column, point.row)) {
        // The pointer goes to the cell's position, rounded down to whole pixels.
        sink_.move(static_cast<int>(std::floor(cell->position.x)), static_cast<int>(std::floor(cell->position.y)));
    }
}

void gcAutoplay::update(float delta) {
    // While level play refuses input the timer does not run, so no step is lost or bunched up.
    if (!gameplay_.running || gameplay_.ended || gameplay_.paused || gameplay_.inputBlocked) return;
    wait_ -= delta;
    if (wait_ > 0.0f) return;
    // Adding the step rather than resetting keeps the average rate when a frame overshoots: with
    // step 0.1 and wait -0.03, the next action comes after 0.07.
    wait_ += step_;
    // Each step does one action: a press, one move, or a release.
    if (!dragging_) {
        if (next_ >= drags_.size()) return;
        moveTo(drags_[next_].from);
        sink_.press(1);
        dragging_ = true;
        return;
    }
    const GG_POINT to = drags_[next_].to;
    if (at_.column != to.column || at_.row != to.row) {
        // Each move goes one cell toward the target on each axis: from (2, 4) toward (5, 4) the
        // next cell is (3, 4).
        moveTo({at_.column + (to.column > at_.column) - (to.column < at_.column),
                at_.row + (to.row > at_.row) - (to.row < at_.row)});
        return;
    }
    // Reaching the last cell ends the drag with a release, and the next drag starts on a later
    // step.
    sink_.release(1);
    dragging_ = false;
    ++next_;
}
