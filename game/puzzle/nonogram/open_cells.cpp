/*
 * Finds the cells of a known picture that logic cannot decide from the picture's own clues. setUp
 * builds each row's and column's run list from the picture, keeps the picture as answer_, sets
 * every cell to Unknown and queues every line. propagate solves queued lines through the line
 * cache, running the solver only on a miss, until no line changes. Every change goes on trail_, so
 * undo can roll back to a mark. probe tries each open cell with the value the picture lacks and
 * sets the picture's value when that fails. find runs line solving, then probing if asked, and
 * collects what stays open.
 */
#include "game/puzzle/nonogram/open_cells.h"

#include "game/puzzle/nonogram/clues.h"

namespace {

// Turns a non-negative int index into a vector subscript.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Anything other than Filled maps to Filled; it is called only with answer_ values, which are
// Filled or Empty.
GECellState opposite(GECellState value) {
    return value == GECellState::Filled ? GECellState::Empty : GECellState::Filled;
}

}  // namespace

gcOpenCells::Line gcOpenCells::lineOf(const std::vector<bool>& cells) {
    Line line;
    for (const GG_RUN& run : findRuns(cells)) {
        if (run.length > 0) {
            line.runs.push_back(run.length);
        }
    }
    const auto key = std::make_pair(line.runs, static_cast<int>(cells.size()));
    // emplace keeps the id already stored for a known key, so the same runs and length always get
    // the same id, and a new key gets the next number. ids_ survives setUp, so cache entries stay
    // valid from one find to the next.
    line.clueId = ids_.emplace(key, static_cast<int>(ids_.size())).first->second;
    return line;
}

void gcOpenCells::setUp(const gcPicture& picture) {
    width_ = picture.width();
    height_ = picture.height();
    const std::size_t count = at(width_) * at(height_);
    rows_.clear();
    columns_.clear();
    for (int y = 0; y < height_; ++y) {
        rows_.push_back(lineOf(picture.row(y)));
    }
    for (int x = 0; x < width_; ++x) {
        columns_.push_back(lineOf(picture.column(x)));
    }
    answer_.resize(count);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            answer_[at(x + y * width_)] = picture.filled(x, y) ? GECellState::Filled : GECellState::Empty;
        }
    }
    cells_.assign(count, GECellState::Unknown);
    trail_.clear();
    rowMarked_.assign(at(height_), 0);
    columnMarked_.assign(at(width_), 0);
    rowQueue_.clear();
    columnQueue_.clear();
    // Every line is queued, so the first propagate solves each line once.
    for (int y = 0; y < height_; ++y) {
        markRow(y);
    }
    for (int x = 0; x < width_; ++x) {
        markColumn(x);
    }
    // probedAt_ starts at 0 and the clocks at 1, so every open cell is eligible for its first
    // probe.
    clock_ = 1;
    rowChanged_.assign(at(height_), clock_);
    columnChanged_.assign(at(width_), clock_);
    probedAt_.assign(count, 0);
    work_ = 0;
}

void gcOpenCells::assign(int cell, GECellState value) {
    cells_[at(cell)] = value;
    trail_.push_back(cell);
    // Row is cell / width_ and column is cell % width_; with width 5, cell 12 is row 2, column 2.
    markRow(cell / width_);
    markColumn(cell % width_);
}

void gcOpenCells::undo(std::size_t mark) {
    while (trail_.size() > mark) {
        cells_[at(trail_.back())] = GECellState::Unknown;
        trail_.pop_back();
    }
}

void gcOpenCells::markRow(int y) {
    // The flag keeps a line in its queue at most once, however many of its cells change.
    if (!rowMarked_[at(y)]) {
        rowMarked_[at(y)] = 1;
        rowQueue_.push_back(y);
    }
}

void gcOpenCells::markColumn(int x) {
    if (!columnMarked_[at(x)]) {
        columnMarked_[at(x)] = 1;
        columnQueue_.push_back(x);
    }
}

void gcOpenCells::clearMarks() {
    for (int y : rowQueue_) {
        rowMarked_[at(y)] = 0;
    }
    for (int x : columnQueue_) {
        columnMarked_[at(x)] = 0;
    }
    rowQueue_.clear();
    columnQueue_.clear();
}

// Solves one line through the cache; decided cells mark the crossing lines.
bool gcOpenCells::solveLine(bool isRow, int index) {
    // A row y starts at y * width_ and steps by 1; a column x starts at x and steps by width_.
    const int count = isRow ? width_ : height_;
    const int first = isRow ? index * width_ : index;
    const int step = isRow ? 1 : width_;
    const Line& clues = isRow ? rows_[at(index)] : columns_[at(index)];
    line_.resize(at(count));
    for (int i = 0; i < count; ++i) {
        line_[at(i)] = cells_[at(first + i * step)];
    }
    // Each visit costs the line length, and a cache miss adds length times runs.
    work_ += count;
    switch (cache_.find(clues.clueId, line_, key_)) {
        case gcLineCache::Lookup::Contradiction: return false;
        case gcLineCache::Lookup::Solved: break;
        case gcLineCache::Lookup::Miss: {
            work_ += static_cast<long long>(count) * static_cast<long long>(clues.runs.size());
            const bool fits = solver_.solve(clues.runs, line_);
            // The verdict and the solved line are stored under key_, so a later identical lookup
            // skips the solver.
            cache_.store(key_, fits, line_);
            if (!fits) {
                return false;
            }
            break;
        }
    }
    for (int i = 0; i < count; ++i) {
        const int cell = first + i * step;
        // Only cells that changed go on the trail and mark their crossing line; changed cell i of
        // a row lies in column i.
        if (cells_[at(cell)] != line_[at(i)]) {
            cells_[at(cell)] = line_[at(i)];
            trail_.push_back(cell);
            if (isRow) {
                markColumn(i);
            } else {
                markRow(i);
            }
        }
    }
    return true;
}

// The marked lines until none is marked; false on a contradiction (marks cleared).
bool gcOpenCells::propagate() {
    while (!rowQueue_.empty() || !columnQueue_.empty()) {
        // Solving a row marks only columns and the other way round.
        for (std::size_t i = 0; i < rowQueue_.size(); ++i) {
            const int y = rowQueue_[i];
            if (rowMarked_[at(y)]) {
                rowMarked_[at(y)] = 0;
                if (!solveLine(true, y)) {
                    // Drops the rest of both queues so the next propagate starts clean; changed
                    // cells stay for the caller to undo.
                    clearMarks();
                    return false;
                }
            }
        }
        rowQueue_.clear();
        for (std::size_t i = 0; i < columnQueue_.size(); ++i) {
            const int x = columnQueue_[i];
            if (columnMarked_[at(x)]) {
                columnMarked_[at(x)] = 0;
                if (!solveLine(false, x)) {
                    clearMarks();
                    return false;
                }
            }
        }
        columnQueue_.clear();
    }
    return true;
}

// Tries every open cell with the value the picture does not have, until a whole round
// decides nothing. `stopped` tells whether work or a cancel ended it early.
bool gcOpenCells::probe(long long maxWork, const std::atomic<bool>* cancel, bool& stopped) {
    const int count = width_ * height_;
    bool changed = true;
    int sinceCancelCheck = 0;
    while (changed) {
        changed = false;
        for (int cell = 0; cell < count; ++cell) {
            // A cell already tried since its row and column last changed would give the same
            // result, so it is skipped.
            if (cells_[at(cell)] != GECellState::Unknown ||
                probedAt_[at(cell)] >= std::max(rowChanged_[at(cell / width_)], columnChanged_[at(cell % width_)])) {
                continue;
            }
            // The cancel flag is read only on every 16th tried cell, to keep the atomic load off
            // the hot path.
            if (work_ >= maxWork ||
                (++sinceCancelCheck % 16 == 0 && cancel != nullptr && cancel->load(std::memory_order_relaxed))) {
                stopped = true;
                return true;
            }
            probedAt_[at(cell)] = clock_;
            const std::size_t mark = trail_.size();
            assign(cell, opposite(answer_[at(cell)]));
            const bool fits = propagate();
            // The trial is rolled back either way; if it fit, both values survive line logic and
            // the cell stays open.
            undo(mark);
            clearMarks();
            if (fits) {
                continue;
            }
            // The opposite value led to a contradiction, so the picture's value is forced, and its
            // consequences are kept.
            assign(cell, answer_[at(cell)]);
            if (!propagate()) {
                return false;  // cannot happen: the picture fits its own clues
            }
            // Every line that gained a cell since the mark gets the new clock, so open cells in
            // those lines become eligible again, and another round runs.
            ++clock_;
            for (std::size_t i = mark; i < trail_.size(); ++i) {
                rowChanged_[at(trail_[i] / width_)] = clock_;
                columnChanged_[at(trail_[i] % width_)] = clock_;
            }
            changed = true;
        }
    }
    return true;
}

gcOpenCells::Outcome gcOpenCells::find(const gcPicture& picture, Logic logic, long long maxWork,
                                       const std::atomic<bool>* cancel) {
    setUp(picture);
    Outcome outcome = Outcome::Done;
    // The result is ignored because the picture fits its own clues.
    propagate();
    auto countOpen = [&] {
        open_.clear();
        for (int cell = 0; cell < width_ * height_; ++cell) {
            if (cells_[at(cell)] == GECellState::Unknown) {
                open_.push_back(cell);
            }
        }
    };
    countOpen();
    openAfterLines_ = static_cast<int>(open_.size());
    if (logic == Logic::Probing && !open_.empty()) {
        bool stopped = false;
        probe(maxWork, cancel, stopped);
        if (stopped) {
            // Both limits set stopped; the work count tells which one ended the run.
            outcome = work_ >= maxWork ? Outcome::OutOfWork : Outcome::Cancelled;
        }
        countOpen();
    }
    return outcome;
}
