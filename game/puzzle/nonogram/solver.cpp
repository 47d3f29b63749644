#include "game/puzzle/nonogram/solver.h"

#include <algorithm>
#include <map>

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Line-solver steps probing, draws and the own search may spend before a residue search
// takes over: about 70, 175 and 140 ms of an optimised build.
constexpr long long kProbeFirst = 10'000'000;
constexpr long long kDrawFirst = 25'000'000;
constexpr long long kOwnSearchFirst = 20'000'000;

GECellState opposite(GECellState value) {
    return value == GECellState::Filled ? GECellState::Empty : GECellState::Filled;
}

}  // namespace

const char* verdictName(GESolveVerdict verdict) {
    switch (verdict) {
        case GESolveVerdict::None: return "no answer";
        case GESolveVerdict::Unique: return "unique";
        case GESolveVerdict::Multiple: return "more than one answer";
        case GESolveVerdict::Undecided: return "gave up";
    }
    return "gave up";
}

gcSolver::gcSolver(const gcClues& clues) : width_(clues.width()), height_(clues.height()) {
    malformed_ = width_ == 0 || height_ == 0;
    // Equal clue lists share one id, so the cache serves them all.
    std::map<std::vector<int>, int> ids;
    auto lineOf = [&](const gcClueLine& clueLine) {
        Line line;
        for (int length : clueLine) {
            if (length > 0) {
                line.runs.push_back(length);
            } else if (length < 0) {
                malformed_ = true;
            }
        }
        line.clueId = ids.emplace(line.runs, static_cast<int>(ids.size())).first->second;
        return line;
    };
    for (const gcClueLine& line : clues.rows) {
        rows_.push_back(lineOf(line));
    }
    for (const gcClueLine& line : clues.columns) {
        columns_.push_back(lineOf(line));
    }
}

// What the clues show without solving: a line whose runs cannot fit, or row and column
// clues that disagree on the number of filled cells.
bool gcSolver::cluesFit(std::string& reason) const {
    if (malformed_) {
        reason = width_ == 0 || height_ == 0 ? "the puzzle has no cells" : "a clue is negative";
        return false;
    }
    long long rowTotal = 0;
    long long columnTotal = 0;
    auto fits = [&](const std::vector<Line>& lines, int length, const char* kind, long long& total) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            gcClueLine clues(lines[i].runs.begin(), lines[i].runs.end());
            const int needed = gcClues::minimumLength(clues);
            if (needed > length) {
                reason = std::string(kind) + " " + std::to_string(i + 1) + " (clues " + gcClues::format(clues) +
                         ") needs " + std::to_string(needed) + " cells but has " + std::to_string(length);
                return false;
            }
            for (int run : clues) {
                total += run;
            }
        }
        return true;
    };
    if (!fits(rows_, width_, "row", rowTotal) || !fits(columns_, height_, "column", columnTotal)) {
        return false;
    }
    if (rowTotal != columnTotal) {
        reason = "the row clues add up to " + std::to_string(rowTotal) + " filled cells, the column clues to " +
                 std::to_string(columnTotal);
        return false;
    }
    return true;
}

bool gcSolver::fitsClues(const gcPicture& picture) const {
    if (picture.width() != width_ || picture.height() != height_) {
        return false;
    }
    const gcClues clues = gcClues::fromPicture(picture);
    auto same = [](const std::vector<Line>& lines, const std::vector<gcClueLine>& drawn) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::vector<int> runs;
            for (int length : drawn[i]) {
                if (length > 0) {
                    runs.push_back(length);
                }
            }
            if (runs != lines[i].runs) {
                return false;
            }
        }
        return true;
    };
    return same(rows_, clues.rows) && same(columns_, clues.columns);
}

void gcSolver::reset() {
    const std::size_t count = at(width_) * at(height_);
    cells_.assign(count, GECellState::Unknown);
    unknown_ = static_cast<int>(count);
    trail_.clear();
    answers_.clear();
    rowDirty_.assign(at(height_), 1);
    columnDirty_.assign(at(width_), 1);
    rowQueue_.resize(at(height_));
    columnQueue_.resize(at(width_));
    for (int y = 0; y < height_; ++y) {
        rowQueue_[at(y)] = y;
    }
    for (int x = 0; x < width_; ++x) {
        columnQueue_[at(x)] = x;
    }
    probeStamp_.assign(count, 0);
    probeValue_.assign(count, GECellState::Unknown);
    fillReach_.assign(count, 0);
    emptyReach_.assign(count, 0);
    stamp_ = 0;
    clock_ = 1;
    rowChanged_.assign(at(height_), clock_);
    columnChanged_.assign(at(width_), clock_);
    probedAt_.assign(count, 0);
    work_ = 0;
    probes_ = 0;
}

// ---- cells and the trail ----

void gcSolver::assign(int cell, GECellState value) {
    cells_[at(cell)] = value;
    --unknown_;
    trail_.push_back(cell);
    markRow(cell / width_);
    markColumn(cell % width_);
}

void gcSolver::undo(std::size_t mark) {
    while (trail_.size() > mark) {
        cells_[at(trail_.back())] = GECellState::Unknown;
        ++unknown_;
        trail_.pop_back();
    }
}

// Advances the clock and stamps the lines of the cells decided since `from`, so that
// probing looks at their cells again.
void gcSolver::noteChanges(std::size_t from) {
    ++clock_;
    for (std::size_t i = from; i < trail_.size(); ++i) {
        rowChanged_[at(trail_[i] / width_)] = clock_;
        columnChanged_[at(trail_[i] % width_)] = clock_;
    }
}

int gcSolver::unknownCount() const { return unknown_; }

bool gcSolver::spent() {
    if (!stopped_ && limits_ != nullptr && limits_->keepGoing && work_ >= nextAsk_) {
        nextAsk_ = work_ + GG_SOLVE_LIMITS::kAskEvery;
        stopped_ = !limits_->keepGoing(work_);
    }
    return stopped_ || work_ >= maxWork_;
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

// ---- line solving ----

// Row `index` (cells index * width .. , one apart) or column `index` (cells index, width
// apart). Changed cells mark the crossing lines for another look.
bool gcSolver::solveLine(bool isRow, int index, GG_SOLVE_RESULT* stats) {
    const int count = isRow ? width_ : height_;
    const int first = isRow ? index * width_ : index;
    const int step = isRow ? 1 : width_;
    const Line& clues = isRow ? rows_[at(index)] : columns_[at(index)];
    line_.resize(at(count));
    for (int i = 0; i < count; ++i) {
        line_[at(i)] = cells_[at(first + i * step)];
    }
    bool beyondOverlap = false;
    if (stats == nullptr && !useCache_) {
        if (!solveAfterKnownStart(clues.runs)) {
            return false;
        }
    } else if (stats != nullptr) {
        work_ += static_cast<long long>(count) * static_cast<long long>(clues.runs.size() + 1);
        if (!lineSolver_.solve(clues.runs, line_, &beyondOverlap)) {
            return false;
        }
    } else {
        // A cache hit costs a pass over the line; a miss the full solve.
        work_ += count;
        switch (cache_.find(clues.clueId, line_, cacheKey_)) {
            case gcLineCache::Lookup::Contradiction: return false;
            case gcLineCache::Lookup::Solved: break;
            case gcLineCache::Lookup::Miss: {
                work_ += static_cast<long long>(count) * static_cast<long long>(clues.runs.size());
                const bool fits = lineSolver_.solve(clues.runs, line_);
                cache_.store(cacheKey_, fits, line_);
                if (!fits) {
                    return false;
                }
                break;
            }
        }
    }
    bool decided = false;
    for (int i = 0; i < count; ++i) {
        const int cell = first + i * step;
        if (cells_[at(cell)] != line_[at(i)]) {
            cells_[at(cell)] = line_[at(i)];
            --unknown_;
            trail_.push_back(cell);
            if (isRow) {
                markColumn(i);
            } else {
                markRow(i);
            }
            decided = true;
        }
    }
    if (stats != nullptr && decided) {
        ++stats->lineSteps;
        stats->hardLineSteps += beyondOverlap ? 1 : 0;
    }
    return true;
}

// Solves `line_` for `runs`, leaving out the known cells it starts with up to their last
// empty one: those hold whole runs, which must be the clue's first ones, and only the rest
// of the line is solved. Drawn answers fill the grid from the top, so their columns start
// with more and more known cells; this keeps their line solves to the open part.
bool gcSolver::solveAfterKnownStart(const std::vector<int>& runs) {
    const int count = static_cast<int>(line_.size());
    int cut = 0;            // cells [0, cut) are known, the last of them empty
    std::size_t used = 0;   // runs those cells hold
    int run = 0;
    for (int i = 0; i < count && line_[at(i)] != GECellState::Unknown; ++i) {
        if (line_[at(i)] == GECellState::Filled) {
            ++run;
            continue;
        }
        if (run > 0) {
            if (used == runs.size() || runs[used] != run) {
                return false;
            }
            ++used;
            run = 0;
        }
        cut = i + 1;
    }
    work_ += cut + static_cast<long long>(count - cut) * static_cast<long long>(runs.size() - used + 1);
    if (cut == count) {
        return used == runs.size();
    }
    return lineSolver_.solve(std::span<const int>(runs).subspan(used), std::span<GECellState>(line_).subspan(at(cut)));
}

// A marked line is also queued, so that propagation visits the few marked lines instead of
// scanning every flag: probing propagates after every try, usually for a line or two. A
// line whose mark was cleared while it still waits in the queue is skipped there.
void gcSolver::markRow(int y) {
    if (!rowDirty_[at(y)]) {
        rowDirty_[at(y)] = 1;
        rowQueue_.push_back(y);
    }
}

void gcSolver::markColumn(int x) {
    if (!columnDirty_[at(x)]) {
        columnDirty_[at(x)] = 1;
        columnQueue_.push_back(x);
    }
}

void gcSolver::clearDirty() {
    for (int y : rowQueue_) {
        rowDirty_[at(y)] = 0;
    }
    for (int x : columnQueue_) {
        columnDirty_[at(x)] = 0;
    }
    rowQueue_.clear();
    columnQueue_.clear();
}

// Solves the marked lines, rows then columns, until none is marked. False on a
// contradiction (the marks are then cleared; the caller undoes the cells). Lines reach the
// same standstill in any order; the root's pass (`stats`) goes through them in order, since
// its passes are counted for the difficulty measure.
bool gcSolver::propagate(GG_SOLVE_RESULT* stats) {
    if (stats == nullptr) {
        while (!rowQueue_.empty() || !columnQueue_.empty()) {
            // Solving a row marks only columns and the other way round, so neither queue
            // grows while it is walked.
            for (std::size_t i = 0; i < rowQueue_.size(); ++i) {
                const int y = rowQueue_[i];
                if (rowDirty_[at(y)]) {
                    rowDirty_[at(y)] = 0;
                    if (!solveLine(true, y, nullptr)) {
                        clearDirty();
                        return false;
                    }
                }
            }
            rowQueue_.clear();
            for (std::size_t i = 0; i < columnQueue_.size(); ++i) {
                const int x = columnQueue_[i];
                if (columnDirty_[at(x)]) {
                    columnDirty_[at(x)] = 0;
                    if (!solveLine(false, x, nullptr)) {
                        clearDirty();
                        return false;
                    }
                }
            }
            columnQueue_.clear();
        }
        return true;
    }
    bool pending = true;
    while (pending) {
        for (int y = 0; y < height_; ++y) {
            if (rowDirty_[at(y)]) {
                rowDirty_[at(y)] = 0;
                if (!solveLine(true, y, stats)) {
                    clearDirty();
                    return false;
                }
            }
        }
        for (int x = 0; x < width_; ++x) {
            if (columnDirty_[at(x)]) {
                columnDirty_[at(x)] = 0;
                if (!solveLine(false, x, stats)) {
                    clearDirty();
                    return false;
                }
            }
        }
        if (stats != nullptr) {
            if (++stats->sweeps == 1) {
                stats->firstSweepSolved = 1.0 - static_cast<double>(unknownCount()) / static_cast<double>(cells_.size());
            }
        }
        pending = std::find(rowDirty_.begin(), rowDirty_.end(), 1) != rowDirty_.end() ||
                  std::find(columnDirty_.begin(), columnDirty_.end(), 1) != columnDirty_.end();
    }
    rowQueue_.clear();  // every mark is cleared; what is left queued is stale
    columnQueue_.clear();
    return true;
}

// ---- probing ----

bool gcSolver::tryValue(int cell, GECellState value) {
    assign(cell, value);
    return propagate();
}

// Stamps what the try since `mark` decided, to be compared with the other value's try.
void gcSolver::rememberBranch(std::size_t mark) {
    ++stamp_;
    for (std::size_t i = mark; i < trail_.size(); ++i) {
        const int decided = trail_[i];
        probeStamp_[at(decided)] = stamp_;
        probeValue_[at(decided)] = cells_[at(decided)];
    }
}

// Both values of the probed cell fit and the empty try is on the trail since `mark`: keeps
// the cells that the filled try decided alike.
gcSolver::ProbeOutcome gcSolver::keepAgreed(std::size_t mark) {
    agreed_.clear();
    for (std::size_t i = mark; i < trail_.size(); ++i) {
        const int decided = trail_[i];
        if (probeStamp_[at(decided)] == stamp_ && probeValue_[at(decided)] == cells_[at(decided)]) {
            agreed_.emplace_back(decided, cells_[at(decided)]);
        }
    }
    undo(mark);
    if (agreed_.empty()) {
        return ProbeOutcome::Nothing;
    }
    for (const auto& [decided, value] : agreed_) {
        assign(decided, value);
    }
    if (!propagate()) {
        return ProbeOutcome::Contradiction;
    }
    noteChanges(mark);
    return ProbeOutcome::Decided;
}

// Tries both values of `cell`. A value that contradicts leaves the other decided (with all
// it implies); when both fit, what they agree on is decided.
gcSolver::ProbeOutcome gcSolver::probeCell(int cell) {
    probedAt_[at(cell)] = clock_;
    ++probes_;
    const std::size_t mark = trail_.size();
    const bool fillFits = tryValue(cell, GECellState::Filled);
    fillReach_[at(cell)] = static_cast<int>(trail_.size() - mark);
    if (fillFits) {
        noteAnswer();
        rememberBranch(mark);
    }
    undo(mark);
    const bool emptyFits = tryValue(cell, GECellState::Empty);
    emptyReach_[at(cell)] = static_cast<int>(trail_.size() - mark);
    if (emptyFits) {
        noteAnswer();
    }
    if (!fillFits && !emptyFits) {
        undo(mark);
        return ProbeOutcome::Contradiction;
    }
    if (!fillFits) {
        noteChanges(mark);  // the cell is empty: keep everything the empty try decided
        return ProbeOutcome::Decided;
    }
    if (!emptyFits) {
        undo(mark);
        if (!tryValue(cell, GECellState::Filled)) {
            return ProbeOutcome::Contradiction;
        }
        noteChanges(mark);
        return ProbeOutcome::Decided;
    }
    return keepAgreed(mark);
}

// Sound but not exhaustive: a cell is retried only when its own row or column changed since
// its last probe, which skips most probes that could not tell anything new.
bool gcSolver::stale(int cell) const {
    const std::uint64_t lastChange = std::max(rowChanged_[at(cell / width_)], columnChanged_[at(cell % width_)]);
    return probedAt_[at(cell)] < lastChange;
}

// Probes until a whole round tells nothing new. False on a contradiction; stops early
// (returning true, nothing wrong found) when the work budget is spent or two answers are
// known.
bool gcSolver::probe() {
    const int count = width_ * height_;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int cell = 0; cell < count; ++cell) {
            if (cells_[at(cell)] != GECellState::Unknown || !stale(cell)) {
                continue;
            }
            if (spent() || !open()) {
                return true;
            }
            switch (probeCell(cell)) {
                case ProbeOutcome::Contradiction: return false;
                case ProbeOutcome::Decided: changed = true; break;
                case ProbeOutcome::Nothing: break;
            }
        }
    }
    return true;
}

// ---- answers ----

// Keeps the grid when it is complete and not yet known. A complete grid that line solving
// accepted is an answer: every line changed on the way was solved again and fits its clues.
void gcSolver::noteAnswer() {
    if (unknown_ != 0 || !open()) {
        return;
    }
    gcPicture found = picture();
    if (std::find(answers_.begin(), answers_.end(), found) == answers_.end()) {
        answers_.push_back(std::move(found));
    }
}

// ---- search ----

// Guesses every undecided cell in turn with line solving only, taking the other value when
// a guess contradicts and giving up when both do; never goes back further. Cheap next to the
// search, and on puzzles with many answers it lands on one almost every time. With `avoid`,
// each guess is the value that answer does not have, to land on a different answer. The grid
// is left as it was; an answer found is kept. False when it got stuck.
bool gcSolver::dive(const gcPicture* avoid) {
    const std::size_t start = trail_.size();
    bool stuck = false;
    for (int cell = 0; cell < width_ * height_ && !stuck; ++cell) {
        if (cells_[at(cell)] != GECellState::Unknown) {
            continue;
        }
        if (spent()) {
            stuck = true;
            break;
        }
        GECellState value = fillReach_[at(cell)] >= emptyReach_[at(cell)] ? GECellState::Empty : GECellState::Filled;
        if (avoid != nullptr) {
            value = avoid->filled(cell % width_, cell / width_) ? GECellState::Empty : GECellState::Filled;
        }
        const std::size_t mark = trail_.size();
        if (!tryValue(cell, value)) {
            undo(mark);
            if (!tryValue(cell, opposite(value))) {
                undo(mark);
                stuck = true;
            }
        }
    }
    if (!stuck) {
        noteAnswer();
    }
    undo(start);
    return !stuck;
}

// The share of column `x`'s placements that fill cell `y`, when the rows above are decided:
// counted on the cells from `y` down with the runs not yet used above. Line solving has
// settled the cell after a filled one, so `y` starts a run or a gap.
double gcSolver::columnShare(int x, int y) {
    int used = 0;
    for (int above = 0; above < y; ++above) {
        const bool filled = cells_[at(x + above * width_)] == GECellState::Filled;
        used += filled && (above == 0 || cells_[at(x + (above - 1) * width_)] != GECellState::Filled) ? 1 : 0;
    }
    const std::vector<int>& runs = columns_[at(x)].runs;
    line_.resize(at(height_ - y));
    for (int below = y; below < height_; ++below) {
        line_[at(below - y)] = cells_[at(x + below * width_)];
    }
    const std::size_t rest = runs.size() - std::min(runs.size(), at(used));
    work_ += static_cast<long long>(height_ - y) * static_cast<long long>(rest + 1);
    const double share = lineSolver_.leadingFillShare(std::span<const int>(runs).last(rest), line_);
    return share < 0 ? 0.5 : share;
}

// Fills the open cells of row `y` with a placement of its runs drawn at random, each
// weighted by how likely the columns make its filled cells, and line-solves from there.
// False (the row then as it was) when that meets a contradiction.
bool gcSolver::sampleRow(int y, std::uint32_t& random) {
    odds_.assign(at(width_), 1.0);
    sampled_.resize(at(width_));
    for (int x = 0; x < width_; ++x) {
        sampled_[at(x)] = cells_[at(x + y * width_)];
        if (sampled_[at(x)] == GECellState::Unknown) {
            const double share = std::clamp(columnShare(x, y), 1e-6, 1 - 1e-6);
            odds_[at(x)] = share / (1 - share);
        }
    }
    work_ += static_cast<long long>(width_) * static_cast<long long>(rows_[at(y)].runs.size() + 1);
    if (!lineSolver_.samplePlacement(rows_[at(y)].runs, sampled_, odds_, random)) {
        return false;
    }
    const std::size_t mark = trail_.size();
    for (int x = 0; x < width_; ++x) {
        if (cells_[at(x + y * width_)] == GECellState::Unknown) {
            assign(x + y * width_, sampled_[at(x)]);
        }
    }
    if (!propagate()) {
        undo(mark);
        return false;
    }
    return true;
}

// Draws an answer row by row from the top, each row from its own placements weighted by the
// columns (`sampleRow`); a row that fails a few draws sends it back to the row drawn last. Puzzles with
// more answers than the search could walk through are where this pays: a few draws land on
// different answers. Bounded draws; the grid is left as it was and an answer found is kept.
// False when it got stuck.
bool gcSolver::sampleRows(std::uint32_t seed) {
    constexpr int kDrawsPerRow = 4;
    const std::size_t start = trail_.size();
    rowMarks_.assign(at(height_), start);
    std::uint32_t random = seed;
    // The grids drawn here are all new, so remembering their lines would only fill the cache.
    useCache_ = false;
    int drawsLeft = 3 * height_ + kDrawsPerRow;
    drawnRows_.clear();
    int y = 0;
    bool stuck = false;
    while (y < height_ && !stuck) {
        rowMarks_[at(y)] = trail_.size();
        bool hasOpenCell = false;
        for (int x = 0; x < width_ && !hasOpenCell; ++x) {
            hasOpenCell = cells_[at(x + y * width_)] == GECellState::Unknown;
        }
        bool placed = !hasOpenCell;
        for (int draw = 0; draw < kDrawsPerRow && !placed && drawsLeft > 0 && !spent(); ++draw) {
            --drawsLeft;
            placed = sampleRow(y, random);
        }
        if (placed) {
            if (hasOpenCell) {
                drawnRows_.push_back(y);
            }
            ++y;
        } else if (drawsLeft <= 0 || spent()) {
            stuck = true;
        } else if (!drawnRows_.empty()) {
            // Back to the last row that was drawn (rows between were settled by it), to be
            // drawn anew; with none drawn yet this row is simply drawn again.
            y = drawnRows_.back();
            drawnRows_.pop_back();
            undo(rowMarks_[at(y)]);
        }
    }
    if (!stuck) {
        noteAnswer();
    }
    useCache_ = true;
    noteChanges(start);  // the cells about to be undone change their lines too
    undo(start);
    return !stuck;
}

// Runs `sampleRows` a few times with different seeds until two answers are known. Stops
// early when draws get stuck twice in a row (the answers, if any, are too few to hit by
// chance) or land on an answer already known (likely one of very few): the search tells
// those apart better.
void gcSolver::drawAnswers() {
    constexpr std::uint32_t kDraws = 6;
    int stuckInARow = 0;
    for (std::uint32_t draw = 1; draw <= kDraws && open() && !spent(); ++draw) {
        const std::size_t known = answers_.size();
        if (!sampleRows(draw * 2654435761u)) {
            if (++stuckInARow == 2) {
                return;
            }
            continue;
        }
        stuckInARow = 0;
        if (answers_.size() == known) {
            return;
        }
    }
}

// The undecided cell whose probes decided the most on both sides: guessing it shrinks both
// subtrees. `first` is the value whose try decided less: it constrains the rest least, so it
// is the likelier way to an answer, and on puzzles with many answers the search meets two of
// them without wrong turns. -1 when no cell is left.
int gcSolver::chooseBranchCell(GECellState& first) const {
    int best = -1;
    long long bestScore = -1;
    for (int cell = 0; cell < width_ * height_; ++cell) {
        if (cells_[at(cell)] != GECellState::Unknown) {
            continue;
        }
        const long long score = static_cast<long long>(fillReach_[at(cell)] + 1) * (emptyReach_[at(cell)] + 1);
        if (score > bestScore) {
            bestScore = score;
            best = cell;
        }
    }
    if (best >= 0) {
        first = fillReach_[at(best)] >= emptyReach_[at(best)] ? GECellState::Empty : GECellState::Filled;
    }
    return best;
}

// Depth-first over guesses with an explicit stack: a guess decides at least one cell, so the
// depth can reach the cell count, too deep for recursion on large grids.
void gcSolver::search(GG_SOLVE_RESULT& result) {
    std::vector<Frame> stack;
    bool descend = true;
    while (true) {
        if (descend) {
            GECellState first = GECellState::Filled;
            const int cell = chooseBranchCell(first);
            if (cell < 0) {
                noteAnswer();
                if (!open()) {
                    return;
                }
            } else {
                if (spent()) {
                    result.verdict = GESolveVerdict::Undecided;
                    return;
                }
                ++result.branches;
                stack.push_back({cell, trail_.size(), 0, first});
                result.depth = std::max(result.depth, static_cast<int>(stack.size()));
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
            const GECellState value = frame.tried == 0 ? frame.first : opposite(frame.first);
            ++frame.tried;
            descend = tryValue(frame.cell, value);
            if (descend) {
                // Probing at every guess finds wrong guesses while they are shallow; without
                // it, sparse puzzles thrash in deep subtrees that cannot hold an answer.
                noteChanges(frame.mark);
                descend = probe();
                if (!open()) {
                    return;
                }
            }
        }
        if (!descend) {
            return;
        }
    }
}

bool gcSolver::searchResidue(GG_SOLVE_RESULT& result, long long maxWork) {
    std::vector<std::vector<int>> rows;
    std::vector<std::vector<int>> columns;
    for (const Line& line : rows_) {
        rows.push_back(line.runs);
    }
    for (const Line& line : columns_) {
        columns.push_back(line.runs);
    }
    const GG_RESIDUE residue{width_, height_, &rows, &columns, &cells_};
    const std::size_t before = answers_.size();
    const GG_RESIDUE_OUTCOME outcome = residueSearch_->decide(residue, answers_, maxWork);
    work_ += outcome.work;
    result.deadEnds += outcome.deadEnds;
    // Its answers are checked like every other: one that does not fit the clues, or repeats
    // one already known, is dropped, and the verdict does not rest on that search.
    bool sound = answers_.size() >= before && answers_.size() <= 2;
    for (std::size_t i = before; sound && i < answers_.size(); ++i) {
        sound = fitsClues(answers_[i]) &&
                std::find(answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(i), answers_[i]) ==
                    answers_.begin() + static_cast<std::ptrdiff_t>(i);
    }
    if (!sound) {
        answers_.resize(std::min(before, answers_.size()));
        return false;
    }
    return outcome.finished;
}

GG_SOLVE_RESULT gcSolver::solve(const GG_SOLVE_LIMITS& limits) {
    GG_SOLVE_RESULT result;
    result.cells = width_ * height_;
    if (!cluesFit(result.reason)) {
        return result;
    }
    maxWork_ = limits.maxWork;
    limits_ = &limits;
    nextAsk_ = 0;
    stopped_ = false;
    reset();
    if (!known_.empty() && fitsClues(known_)) {
        answers_.push_back(known_);
    }
    const bool linesFit = propagate(&result);
    result.work = work_;
    if (!linesFit) {
        result.reason = "line solving alone meets a contradiction";
        limits_ = nullptr;
        return result;
    }
    const int unknownAfterLines = unknownCount();
    result.lineSolvable = unknownAfterLines == 0;
    // With a residue search, probing first gets a share of the work only. Where it runs out,
    // the picture is large and open, and probing it can spend most of the work deciding
    // nothing: draws and the residue search then tell far sooner whether there is another
    // answer (or, from the clues alone, a first one), the residue search with half the work
    // left. Probing goes on after it when the puzzle has one answer or the residue search did
    // not finish, for the figures the difficulty measure reads.
    bool settled = false;
    if (!result.lineSolvable) {
        bool probesFit = true;
        if (residueSearch_ == nullptr) {
            probesFit = probe();
        } else {
            const bool cutShort = withShare(kProbeFirst, [&] { probesFit = probe(); });
            if (probesFit && cutShort && unknownCount() > 0) {
                // Draws first, with a share of their own: a few line passes settle the pictures of
                // countless answers spread evenly (single cells) without setting up the
                // residue search; on others they get stuck and step back at length.
                withShare(kDrawFirst, [&] { drawAnswers(); });
                if (open()) {
                    settled = searchResidue(result, (maxWork_ - work_) / 2);
                }
                if (open()) {
                    probesFit = probe();
                }
            }
        }
        result.probes = probes_;
        result.probedCells = unknownAfterLines - unknownCount();
        if (!probesFit) {
            result.work = work_;
            result.reason = "every value of some cell leads to a contradiction";
            result.decidedBeforeSearch = result.cells - unknownCount();
            result.afterLogic = cells_;
            limits_ = nullptr;
            return result;
        }
    }
    result.decidedBeforeSearch = result.cells - unknownCount();
    result.afterLogic = cells_;
    // The residue search, when there is one, decides everything still open after the draws.
    bool handedOver = settled;
    if (!settled && open() && unknownCount() > 0) {
        drawAnswers();
        if (open()) {
            // Both dives run even when the first gets stuck: the second still tries the
            // opposite of any answer met so far.
            dive(nullptr);
            if (answers_.size() == 1) {
                dive(&answers_.front());
            }
        }
        if (open() && residueSearch_ != nullptr) {
            handedOver = true;
            // The own search first, briefly: it settles most puzzles probing leaves a little
            // open faster than setting up the residue search would.
            const std::size_t root = trail_.size();
            withShare(kOwnSearchFirst, [&] { search(result); });
            if (open() && result.verdict == GESolveVerdict::Undecided) {
                result.verdict = GESolveVerdict::None;
                undo(root);
                if (!searchResidue(result, maxWork_ - work_)) {
                    result.verdict = GESolveVerdict::Undecided;
                }
            }
        }
    }
    if (open() && !handedOver) {
        search(result);
    }
    result.work = work_;
    result.solutions = answers_;
    limits_ = nullptr;
    if (stopped_) {
        result.verdict = GESolveVerdict::Undecided;
    }
    if (result.verdict == GESolveVerdict::Undecided) {
        return result;
    }
    switch (result.solutions.size()) {
        case 0: result.verdict = GESolveVerdict::None; break;
        case 1: result.verdict = GESolveVerdict::Unique; break;
        default: result.verdict = GESolveVerdict::Multiple; break;
    }
    return result;
}
