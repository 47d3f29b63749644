/*
 * Keeps the clue numbers beside each row and column of the board, each with the span of cells its
 * run covers, and marks numbers done as the player opens cells. `build` derives the runs from
 * which elements are picture cells and keeps a pointer to the element list, so that list must
 * outlive these numbers and keep its layout until `clear` or the next `build`. `markRunsDone`
 * rechecks the row and column through a changed cell until neither changes, and `undoCell` clears
 * the done mark on every number whose span holds a cell.
 */
#include "game/puzzle/numbers.h"

#include <algorithm>

#include "game/puzzle/nonogram/clues.h"

void gcNumbers::build(int columns, int rows, const std::vector<gcElement*>& all) {
    clear();
    columns_ = columns;
    rows_ = rows;
    all_ = &all;
    const auto isPicture = [&](int column, int row) {
        // Elements are laid out row after row: cell (column, row) sits at column + columns * row.
        return all[static_cast<std::size_t>(column + columns * row)]->isPicture();
    };
    // A row run becomes a number spanning x from its first to its last cell on row r; column runs
    // below span y the same way.
    rowClues_.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<bool> line(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            line[static_cast<std::size_t>(c)] = isPicture(c, r);
        }
        for (const GG_RUN& run : findRuns(line)) {
            rowClues_[static_cast<std::size_t>(r)].push_back(
                {run.first, r, run.last, r, static_cast<unsigned>(run.length)});
        }
    }
    columnClues_.resize(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        std::vector<bool> line(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            line[static_cast<std::size_t>(r)] = isPicture(c, r);
        }
        for (const GG_RUN& run : findRuns(line)) {
            columnClues_[static_cast<std::size_t>(c)].push_back(
                {c, run.first, c, run.last, static_cast<unsigned>(run.length)});
        }
    }
}

void gcNumbers::clear() {
    rowClues_.clear();
    columnClues_.clear();
    columns_ = 0;
    rows_ = 0;
    all_ = nullptr;
}

// `line.index` must lie within the rows or columns of the last `build`.
std::vector<GG_NUMBER>& gcNumbers::clues(GG_LINE line) {
    return line.isRow ? rowClues_[static_cast<std::size_t>(line.index)]
                      : columnClues_[static_cast<std::size_t>(line.index)];
}

const std::vector<GG_NUMBER>& gcNumbers::clues(GG_LINE line) const {
    return line.isRow ? rowClues_[static_cast<std::size_t>(line.index)]
                      : columnClues_[static_cast<std::size_t>(line.index)];
}

const gcElement* gcNumbers::cell(GG_LINE line, int position) const {
    const int column = line.isRow ? position : line.index;
    const int row = line.isRow ? line.index : position;
    return (*all_)[static_cast<std::size_t>(column + columns_ * row)];
}

// True when every picture cell in from..to is opened and there is at least one; a stretch with no
// picture cell counts only when every cell in it is opened.
bool gcNumbers::lineComplete(GG_LINE line, int from, int to) const {
    bool sawPicture = false;
    bool allOpened = true;
    for (int i = from; i <= to; ++i) {
        const gcElement* c = cell(line, i);
        if (c->isPicture()) {
            if (!c->opened) {
                return false;
            }
            sawPicture = true;
        }
        allOpened = allOpened && c->opened;
    }
    return sawPicture || allOpened;
}

// Example: unopened, unopened, opened picture, then three unopened: the run reaches 2, the picture
// cell records 1 and restarts at -1, the last three bring it to 2, so the result is 2; an opened
// empty cell restarts the run at 0.
int gcNumbers::longestFreeStretch(GG_LINE line, int from, int to) const {
    int run = 0;
    int best = 0;
    for (int i = from; i <= to; ++i) {
        const gcElement* c = cell(line, i);
        if (!c->opened) {
            ++run;
        } else if (c->isPicture()) {
            // The cell beside an opened picture cell has to stay a gap.
            best = std::max(best, run - 1);
            run = -1;
        } else {
            best = std::max(best, run);
            run = 0;
        }
    }
    return std::max(best, run);
}

// True only when a run of the clue's length could also fit, with a gap cell, both left and right
// of the clue's span. Example: a row of 10 with the clue on cells 2..4 (length 3) leaves only cell
// 0 on the left, so this is false and the run counts as fixed in `markLine`.
bool gcNumbers::roomOnBothSides(GG_LINE line, const GG_NUMBER& clue) const {
    const int first = line.isRow ? clue.x0 : clue.y0;
    const int last = line.isRow ? clue.x1 : clue.y1;
    const int length = static_cast<int>(clue.length);
    const int rightStart = last + 2;
    const int rightEnd = lineLength(line) - 1;
    if (rightStart > rightEnd || longestFreeStretch(line, rightStart, rightEnd) < length) {
        return false;
    }
    const int leftEnd = first - 2;
    return 0 <= leftEnd && longestFreeStretch(line, 0, leftEnd) >= length;
}

// A strictly longer run clears `shared`, so lengths 3, 3, 4 give index 2 while 2, 3, 3 give none.
std::optional<std::size_t> gcNumbers::uniqueLongest(GG_LINE line) const {
    const std::vector<GG_NUMBER>& list = clues(line);
    if (list.empty()) {
        return std::nullopt;
    }
    std::size_t best = 0;
    bool shared = false;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].length > list[best].length) {
            best = i;
            shared = false;
        } else if (list[i].length == list[best].length) {
            shared = true;
        }
    }
    if (shared) {
        return std::nullopt;
    }
    return best;
}

void gcNumbers::markDone(GG_NUMBER& clue) {
    clue.done = true;
    clue.animationPlaying = true;
}

bool gcNumbers::markLine(GG_LINE line) {
    std::vector<GG_NUMBER>& list = clues(line);
    // A complete line marks every number at once and returns false, since nothing further in this
    // line can change.
    if (lineComplete(line, 0, lineLength(line) - 1)) {
        for (GG_NUMBER& clue : list) {
            if (!clue.done) {
                markDone(clue);
            }
        }
        return false;
    }
    const std::optional<std::size_t> longest = uniqueLongest(line);
    bool marked = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        GG_NUMBER& clue = list[i];
        const int first = line.isRow ? clue.x0 : clue.y0;
        const int last = line.isRow ? clue.x1 : clue.y1;
        if (clue.done || !lineComplete(line, first, last)) {
            continue;
        }
        const bool fixed = !roomOnBothSides(line, clue);
        const GG_NUMBER* before = i > 0 ? &list[i - 1] : nullptr;
        const GG_NUMBER* after = i + 1 < list.size() ? &list[i + 1] : nullptr;
        // A number whose own span is complete is settled when it is the single longest run, when
        // it is the first or last number and cannot fit on one side, when a neighbour is done, or
        // when it is longer than a neighbour and cannot fit on one side. `before` may have been
        // marked earlier in this same loop, so marks chain forward within one pass.
        const bool settled = (longest && *longest == i) ||        //
                             (before == nullptr && fixed) ||      //
                             (after == nullptr && fixed) ||       //
                             (before != nullptr && before->done) ||  //
                             (after != nullptr && after->done) ||    //
                             (before != nullptr && before->length < clue.length && fixed) ||
                             (after != nullptr && after->length < clue.length && fixed);
        if (settled) {
            markDone(clue);
            marked = true;
        }
    }
    return marked;
}

void gcNumbers::markRunsDone(int row, int column) {
    // Does nothing before `build` or for a cell off the board.
    if (all_ == nullptr || row < 0 || row >= rows_ || column < 0 || column >= columns_) {
        return;
    }
    bool again = true;
    // Each pass that returns true marks at least one more number done and none are unmarked here,
    // so the loop ends once the row and the column add nothing.
    while (again) {
        const bool rowMarked = markLine({true, row});
        const bool columnMarked = markLine({false, column});
        again = rowMarked || columnMarked;
    }
}

void gcNumbers::undoCell(const gcElement& cell) {
    // Every number of every line is scanned, and both flags that `markDone` sets are cleared.
    for (auto* lines : {&rowClues_, &columnClues_}) {
        for (std::vector<GG_NUMBER>& list : *lines) {
            for (GG_NUMBER& clue : list) {
                if (clue.done && clue.holds(cell.column, cell.row)) {
                    clue.done = false;
                    clue.animationPlaying = false;
                }
            }
        }
    }
}
