#include "game/puzzle/nonogram/solver.h"

#include <algorithm>

namespace {

std::vector<int> positiveRuns(const gcClueLine& line, bool& malformed) {
    std::vector<int> runs;
    for (int length : line) {
        if (length > 0) {
            runs.push_back(length);
        } else if (length < 0) {
            malformed = true;
        }
    }
    return runs;
}

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

const char* verdictName(GESolveVerdict verdict) {
    switch (verdict) {
        case GESolveVerdict::None: return "none";
        case GESolveVerdict::Unique: return "unique";
        case GESolveVerdict::Multiple: return "multiple";
        case GESolveVerdict::Undecided: return "undecided";
    }
    return "undecided";
}

gcSolver::gcSolver(const gcClues& clues) : width_(clues.width()), height_(clues.height()) {
    malformed_ = width_ == 0 || height_ == 0;
    for (const gcClueLine& line : clues.rows) {
        rowRuns_.push_back(positiveRuns(line, malformed_));
    }
    for (const gcClueLine& line : clues.columns) {
        columnRuns_.push_back(positiveRuns(line, malformed_));
    }
}

void gcSolver::reset() {
    const std::size_t count = at(width_) * at(height_);
    cells_.assign(count, GECellState::Unknown);
    trail_.clear();
    rowDirty_.assign(at(height_), 1);
    columnDirty_.assign(at(width_), 1);
    probeStamp_.assign(count, 0);
    probeValue_.assign(count, GECellState::Unknown);
    stamp_ = 0;
    clock_ = 1;
    rowChanged_.assign(at(height_), clock_);
    columnChanged_.assign(at(width_), clock_);
    probedAt_.assign(count, 0);
    work_ = 0;
}

void gcSolver::assign(int cell, GECellState value) {
    cells_[at(cell)] = value;
    trail_.push_back(cell);
    rowDirty_[at(cell / width_)] = 1;
    columnDirty_[at(cell % width_)] = 1;
}

void gcSolver::noteChanges(std::size_t from) {
    ++clock_;
    for (std::size_t i = from; i < trail_.size(); ++i) {
        rowChanged_[at(trail_[i] / width_)] = clock_;
        columnChanged_[at(trail_[i] % width_)] = clock_;
    }
}

void gcSolver::undo(std::size_t mark) {
    while (trail_.size() > mark) {
        cells_[at(trail_.back())] = GECellState::Unknown;
        trail_.pop_back();
    }
}

void gcSolver::countWork(int length, std::size_t runs) {
    work_ += static_cast<long long>(length) * static_cast<long long>(runs + 1);
}

// Row `index` (cells index * width .. , one apart) or column `index` (cells index, width
// apart). Changed cells mark the crossing lines for another look.
bool gcSolver::solveLine(bool isRow, int index) {
    const int count = isRow ? width_ : height_;
    const int first = isRow ? index * width_ : index;
    const int step = isRow ? 1 : width_;
    const std::vector<int>& runs = isRow ? rowRuns_[at(index)] : columnRuns_[at(index)];
    std::vector<char>& crossing = isRow ? columnDirty_ : rowDirty_;
    countWork(count, runs.size());
    line_.resize(at(count));
    for (int i = 0; i < count; ++i) {
        line_[at(i)] = cells_[at(first + i * step)];
    }
    if (!lineSolver_.solve(runs, line_)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const int cell = first + i * step;
        if (cells_[at(cell)] != line_[at(i)]) {
            cells_[at(cell)] = line_[at(i)];
            trail_.push_back(cell);
            crossing[at(i)] = 1;
        }
    }
    return true;
}

bool gcSolver::propagate(int* sweeps) {
    bool ok = true;
    bool pending = true;
    while (ok && pending) {
        if (sweeps != nullptr) {
            ++*sweeps;
        }
        for (int y = 0; ok && y < height_; ++y) {
            if (rowDirty_[at(y)]) {
                rowDirty_[at(y)] = 0;
                ok = solveLine(true, y);
            }
        }
        for (int x = 0; ok && x < width_; ++x) {
            if (columnDirty_[at(x)]) {
                columnDirty_[at(x)] = 0;
                ok = solveLine(false, x);
            }
        }
        pending = std::find(rowDirty_.begin(), rowDirty_.end(), 1) != rowDirty_.end() ||
                  std::find(columnDirty_.begin(), columnDirty_.end(), 1) != columnDirty_.end();
    }
    if (!ok) {
        std::fill(rowDirty_.begin(), rowDirty_.end(), 0);
        std::fill(columnDirty_.begin(), columnDirty_.end(), 0);
    }
    return ok;
}

// Sound but not exhaustive: a cell is retried only when its own row or column changed since
// its last probe, which skips most probes that could not tell anything new. Stops early
// (returning true, nothing wrong found) when the work budget is spent.
bool gcSolver::probe(const GG_SOLVE_LIMITS& limits) {
    const int count = width_ * height_;
    std::vector<std::pair<int, GECellState>> agreed;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int cell = 0; cell < count; ++cell) {
            if (cells_[at(cell)] != GECellState::Unknown) {
                continue;
            }
            const std::uint64_t lastChange =
                std::max(rowChanged_[at(cell / width_)], columnChanged_[at(cell % width_)]);
            if (probedAt_[at(cell)] >= lastChange) {
                continue;
            }
            if (work_ >= limits.maxWork) {
                return true;
            }
            probedAt_[at(cell)] = clock_;
            const std::size_t mark = trail_.size();
            assign(cell, GECellState::Filled);
            const bool fillFits = propagate(nullptr);
            if (fillFits) {
                ++stamp_;
                for (std::size_t i = mark; i < trail_.size(); ++i) {
                    const int decided = trail_[i];
                    probeStamp_[at(decided)] = stamp_;
                    probeValue_[at(decided)] = cells_[at(decided)];
                }
            }
            undo(mark);

            assign(cell, GECellState::Empty);
            const bool emptyFits = propagate(nullptr);
            if (!fillFits && !emptyFits) {
                return false;
            }
            if (!fillFits) {
                noteChanges(mark);  // the cell is empty: keep everything the empty try decided
                changed = true;
                continue;
            }
            if (!emptyFits) {
                undo(mark);
                assign(cell, GECellState::Filled);
                if (!propagate(nullptr)) {
                    return false;
                }
                noteChanges(mark);
                changed = true;
                continue;
            }
            // Both values fit: keep only what both tries decided alike.
            agreed.clear();
            for (std::size_t i = mark; i < trail_.size(); ++i) {
                const int decided = trail_[i];
                if (probeStamp_[at(decided)] == stamp_ && probeValue_[at(decided)] == cells_[at(decided)]) {
                    agreed.emplace_back(decided, cells_[at(decided)]);
                }
            }
            undo(mark);
            if (agreed.empty()) {
                continue;
            }
            for (const auto& [decided, value] : agreed) {
                assign(decided, value);
            }
            if (!propagate(nullptr)) {
                return false;
            }
            noteChanges(mark);
            changed = true;
        }
    }
    return true;
}

int gcSolver::firstUnknown() const {
    const auto found = std::find(cells_.begin(), cells_.end(), GECellState::Unknown);
    return found == cells_.end() ? -1 : static_cast<int>(found - cells_.begin());
}

int gcSolver::unknownCount() const {
    return static_cast<int>(std::count(cells_.begin(), cells_.end(), GECellState::Unknown));
}

gcPicture gcSolver::picture() const {
    gcPicture picture(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            picture.set(x, y, cells_[at(x + y * width_)] == GECellState::Filled);
        }
    }
    return picture;
}

// Depth-first over guesses with an explicit stack: a guess decides at least one cell, so the
// depth can reach the cell count, too deep for recursion on large grids.
void gcSolver::search(GG_SOLVE_RESULT& result, const GG_SOLVE_LIMITS& limits) {
    std::vector<Frame> stack;
    bool descend = true;
    while (true) {
        if (descend) {
            const int cell = firstUnknown();
            if (cell < 0) {
                result.solutions.push_back(picture());
                if (result.solutions.size() >= 2) {
                    return;
                }
            } else {
                if (result.branches >= limits.maxBranches || work_ >= limits.maxWork) {
                    result.verdict = GESolveVerdict::Undecided;
                    return;
                }
                ++result.branches;
                stack.push_back({cell, trail_.size(), 0});
            }
        }
        descend = false;
        while (!stack.empty() && !descend) {
            Frame& frame = stack.back();
            noteChanges(frame.mark);  // the cells about to be undone change their lines too
            undo(frame.mark);
            if (frame.tried == 2) {
                stack.pop_back();
                continue;
            }
            assign(frame.cell, frame.tried == 0 ? GECellState::Filled : GECellState::Empty);
            ++frame.tried;
            descend = propagate(nullptr);
            if (descend) {
                // Probing at every guess finds wrong guesses while they are shallow; without
                // it, sparse puzzles thrash in deep subtrees that cannot hold an answer.
                noteChanges(frame.mark);
                descend = probe(limits);
            }
        }
        if (!descend) {
            return;
        }
    }
}

GG_SOLVE_RESULT gcSolver::solve(const GG_SOLVE_LIMITS& limits) {
    GG_SOLVE_RESULT result;
    if (malformed_) {
        return result;
    }
    reset();
    if (!propagate(&result.sweeps)) {
        result.work = work_;
        return result;
    }
    const int unknownAfterLines = unknownCount();
    result.lineSolvable = unknownAfterLines == 0;
    if (!result.lineSolvable) {
        if (!probe(limits)) {
            result.work = work_;
            return result;
        }
        result.probedCells = unknownAfterLines - unknownCount();
    }
    result.verdict = GESolveVerdict::None;
    search(result, limits);
    result.work = work_;
    if (result.verdict == GESolveVerdict::Undecided && result.solutions.size() < 2) {
        return result;
    }
    switch (result.solutions.size()) {
        case 0: result.verdict = GESolveVerdict::None; break;
        case 1: result.verdict = GESolveVerdict::Unique; break;
        default: result.verdict = GESolveVerdict::Multiple; break;
    }
    return result;
}
