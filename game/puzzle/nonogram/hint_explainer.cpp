/*
 * Finds one deduction a person could make next on a half-solved grid, with the numbers needed to
 * explain it. `next` first reports any flagged wrong marks. It then reads every row and column
 * into a `LineFacts` through `readLine`, which records the complete line solver's result and each
 * block's earliest and latest start, both with the filled cells and with only the crosses. Each
 * rule in `kRules` order is then passed to `bestOfRule`, which asks `proposeFor` for candidate
 * cells and keeps only those the solver also forces. When no rule settles a cell, `probe` tries
 * each open cell both ways through `propagate`. The members `cells_`, `facts_`, `line_`,
 * `scratch_` and `solver_` are working state that each call overwrites.
 */
#include "game/puzzle/nonogram/hint_explainer.h"

#include <algorithm>

namespace {

// Turns an int position into a container index for the vectors and spans below.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Any value other than Filled, Unknown included, maps to Filled; `probe` only passes Filled or
// Empty.
GECellState opposite(GECellState value) {
    return value == GECellState::Filled ? GECellState::Empty : GECellState::Filled;
}

// The rules in the order a person reaches for them.
constexpr GEHintReason kRules[] = {
    GEHintReason::EmptyLine,  GEHintReason::FinishedLine, GEHintReason::Overlap,
    GEHintReason::CompletedBlock, GEHintReason::Edge,     GEHintReason::GapTooSmall,
    GEHintReason::BothSides,  GEHintReason::OutOfReach,   GEHintReason::LineForced,
};

// A probe that breaks a line within this many line solves is one a person can follow; those
// are looked for first, the longer chains only when there is none.
constexpr int kShortChain = 6;

}  // namespace

const char* hintReasonName(GEHintReason reason) {
    switch (reason) {
        case GEHintReason::Solved: return "solved";
        case GEHintReason::WrongMark: return "wrong mark";
        case GEHintReason::MarksClash: return "marks clash";
        case GEHintReason::EmptyLine: return "empty line";
        case GEHintReason::FinishedLine: return "finished line";
        case GEHintReason::Overlap: return "overlap";
        case GEHintReason::CompletedBlock: return "completed block";
        case GEHintReason::Edge: return "edge";
        case GEHintReason::GapTooSmall: return "gap too small";
        case GEHintReason::OutOfReach: return "out of reach";
        case GEHintReason::BothSides: return "both sides";
        case GEHintReason::LineForced: return "line forced";
        case GEHintReason::Probe: return "probe";
        case GEHintReason::Stuck: return "stuck";
    }
    // Reached only for a value outside the enumerators, since the switch names every one of them.
    return "stuck";
}

// What one rule says about one line, in line positions; the numbers go to the step as they are.
struct gcHintExplainer::Proposal {
    // Line positions with the value the rule claims for them; `bestOfRule` keeps only those the
    // complete solver agrees with.
    std::vector<std::pair<int, GECellState>> cells;
    // These stay -1 when the rule has no such number; they are copied into the step unchanged.
    int block = -1;
    int blockIndex = -1;
    int first = -1;
    int last = -1;
    int length = -1;
};

// Clue lengths of zero or less are dropped, so the clue {0} becomes an empty run list, which is
// what `EmptyLine` tests for (k == 0).
gcHintExplainer::gcHintExplainer(const gcClues& clues) : width_(clues.width()), height_(clues.height()) {
    auto runsOf = [](const gcClueLine& line) {
        std::vector<int> runs;
        for (int length : line) {
            if (length > 0) {
                runs.push_back(length);
            }
        }
        return runs;
    };
    for (const gcClueLine& line : clues.rows) {
        rows_.push_back(runsOf(line));
    }
    for (const gcClueLine& line : clues.columns) {
        columns_.push_back(runsOf(line));
    }
}

GG_HINT_STEP gcHintExplainer::next(std::span<const GECellState> cells, const std::vector<bool>& wrong) {
    GG_HINT_STEP step;
    const std::size_t count = at(width_) * at(height_);
    // A grid of the wrong size, or a `wrong` vector that is neither empty nor grid-sized, yields
    // `Stuck` with no line named.
    if (cells.size() != count || (!wrong.empty() && wrong.size() != count)) {
        step.reason = GEHintReason::Stuck;
        return step;
    }
    // A wrong mark first: everything deduced from it could be wrong too.
    for (std::size_t i = 0; i < wrong.size(); ++i) {
        // A flag on an Unknown cell is skipped: there is no mark there to report.
        if (!wrong[i] || cells[i] == GECellState::Unknown) {
            continue;
        }
        // The first flagged mark picks its row, and every flagged mark of that row is returned
        // left to right; marks in later rows are reported by later calls.
        const int y = static_cast<int>(i) / width_;
        step.reason = GEHintReason::WrongMark;
        step.line = y;
        for (int x = 0; x < width_; ++x) {
            const std::size_t cell = at(x + y * width_);
            if (wrong[cell] && cells[cell] != GECellState::Unknown) {
                step.cells.push_back({x, y, cells[cell]});
            }
        }
        return step;
    }
    // `probe` reads this copy, so it must be taken before any rule runs.
    cells_.assign(cells.begin(), cells.end());
    // With no Unknown cell left, the default step is returned, whose reason is Solved.
    if (std::find(cells_.begin(), cells_.end(), GECellState::Unknown) == cells_.end()) {
        return step;  // Solved
    }
    // Rows come first as ids 0..height-1, then columns as height + x, the same numbering
    // `propagate` uses for its queue.
    facts_.resize(at(height_ + width_));
    for (int i = 0; i < height_ + width_; ++i) {
        const bool row = i < height_;
        const int index = row ? i : i - height_;
        const int n = row ? width_ : height_;
        line_.resize(at(n));
        for (int c = 0; c < n; ++c) {
            // Cell c of row `index` sits at c + index * width; cell c of column `index` sits at
            // index + c * width.
            line_[at(c)] = cells_[row ? at(c + index * width_) : at(index + c * width_)];
        }
        LineFacts& facts = facts_[at(i)];
        facts.row = row;
        facts.index = index;
        // The first line whose marks fit no placement ends the search; rows are checked before
        // columns.
        if (!readLine(row ? rows_[at(index)] : columns_[at(index)], line_, facts)) {
            step.reason = GEHintReason::MarksClash;
            step.row = row;
            step.line = index;
            return step;
        }
    }
    // Each rule is tried on every line before the next rule, so a simpler rule settling one cell
    // wins over a later rule settling ten.
    for (GEHintReason rule : kRules) {
        step = bestOfRule(rule, facts_);
        if (step.reason != GEHintReason::Solved) {
            return step;
        }
    }
    // Probing runs only when no single-line rule settles anything anywhere.
    return probe();
}

GG_HINT_STEP gcHintExplainer::explainLine(std::span<const int> runs, std::span<const GECellState> line) {
    GG_HINT_STEP step;
    // `LineFacts` keeps a pointer to its runs, so the clue is copied into a member that outlives
    // this call rather than pointing into the span.
    lineRuns_.assign(runs.begin(), runs.end());
    facts_.resize(1);
    facts_[0].row = true;
    facts_[0].index = 0;
    // Marks are checked before completeness, so a full line that fits no placement reports
    // `MarksClash`, not `Solved`.
    if (!readLine(lineRuns_, line, facts_[0])) {
        step.reason = GEHintReason::MarksClash;
        step.line = 0;
        return step;
    }
    if (std::find(line.begin(), line.end(), GECellState::Unknown) == line.end()) {
        return step;  // Solved
    }
    for (GEHintReason rule : kRules) {
        step = bestOfRule(rule, facts_);
        if (step.reason != GEHintReason::Solved) {
            return step;
        }
    }
    // One line offers nothing to probe, so `Stuck` is returned where `next` would fall back to
    // `probe`.
    step.reason = GEHintReason::Stuck;
    return step;
}

bool gcHintExplainer::readLine(const std::vector<int>& runs, std::span<const GECellState> cells, LineFacts& facts) {
    facts.runs = &runs;
    facts.cells.assign(cells.begin(), cells.end());
    facts.solved = facts.cells;
    // `solved` is the complete solver's verdict for this line and the ground truth that
    // `bestOfRule` filters every proposal against.
    facts.fits = solver_.solve(*facts.runs, facts.solved);
    if (!facts.fits) {
        return false;
    }
    // The starts are copied here, before `solver_` runs again on `scratch_` below.
    facts.earliest.assign(solver_.earliestStarts().begin(), solver_.earliestStarts().end());
    facts.latest.assign(solver_.latestStarts().begin(), solver_.latestStarts().end());
    // Only the crosses and the borders: where a person pushes a block before looking at the
    // filled cells.
    scratch_ = facts.cells;
    // Turning filled cells back into Unknown leaves only the crosses and borders as constraints,
    // so `crossEarliest` and `crossLatest` are the extremes a person finds by pushing each block
    // against the crosses.
    std::replace(scratch_.begin(), scratch_.end(), GECellState::Filled, GECellState::Unknown);
    facts.crossesFit = solver_.solve(*facts.runs, scratch_);
    if (facts.crossesFit) {
        facts.crossEarliest.assign(solver_.earliestStarts().begin(), solver_.earliestStarts().end());
        facts.crossLatest.assign(solver_.latestStarts().begin(), solver_.latestStarts().end());
    }
    return true;
}

// The line where `reason` settles the most cells (rows before columns on a tie); `Solved`
// when it settles none anywhere. Only cells the complete line solver forces the same way
// are kept, so a rule can never hand out a wrong cell.
GG_HINT_STEP gcHintExplainer::bestOfRule(GEHintReason reason, std::span<const LineFacts> lines) const {
    // The step starts with the reason Solved and no cells, which is what callers test to mean
    // "this rule settles nothing".
    GG_HINT_STEP best;
    std::vector<Proposal> proposals;
    for (const LineFacts& facts : lines) {
        proposals.clear();
        proposeFor(reason, facts, proposals);
        for (const Proposal& proposal : proposals) {
            std::vector<GG_HINT_CELL> settled;
            for (const auto& [position, value] : proposal.cells) {
                // A cell is kept only when it is still open and the complete solver forces it to
                // the same value, so a rule that over-claims, like the counting in `GapTooSmall`,
                // never hands out a wrong cell.
                if (facts.cells[at(position)] == GECellState::Unknown && facts.solved[at(position)] == value) {
                    // Line positions map back to the grid: a row's position is x, a column's
                    // position is y.
                    const int x = facts.row ? position : facts.index;
                    const int y = facts.row ? facts.index : position;
                    settled.push_back({x, y, value});
                }
            }
            // The comparison is strict, so on a tie the earlier line and the earlier proposal keep
            // the win, and a proposal settling nothing never replaces the empty default.
            if (settled.size() <= best.cells.size()) {
                continue;
            }
            // Settled cells are sorted row-major, top to bottom then left to right, as
            // `GG_HINT_STEP::cells` promises.
            std::sort(settled.begin(), settled.end(),
                      [](const GG_HINT_CELL& a, const GG_HINT_CELL& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
            best = GG_HINT_STEP{};
            best.reason = reason;
            best.row = facts.row;
            best.line = facts.index;
            best.cells = std::move(settled);
            best.block = proposal.block;
            best.blockIndex = proposal.blockIndex;
            best.first = proposal.first;
            best.last = proposal.last;
            best.length = proposal.length;
        }
    }
    return best;
}

// ---- the rules ----

void gcHintExplainer::proposeFor(GEHintReason reason, const LineFacts& facts, std::vector<Proposal>& proposals) {
    const std::vector<int>& runs = *facts.runs;
    const std::vector<GECellState>& cells = facts.cells;
    const int n = static_cast<int>(cells.size());
    const int k = static_cast<int>(runs.size());
    auto lengthOf = [&](int j) { return runs[at(j)]; };
    // The range is inclusive, and from > to adds nothing.
    auto fill = [](Proposal& proposal, int from, int to, GECellState value) {
        for (int c = from; c <= to; ++c) {
            proposal.cells.emplace_back(c, value);
        }
    };
    // Block j lies within [earliest, latest + length) in every placement.
    auto reachEnd = [&](int j) { return facts.latest[at(j)] + lengthOf(j) - 1; };

    switch (reason) {
        case GEHintReason::EmptyLine: {
            // k == 0 only for a clue of all zeros, since the runs had zero lengths removed.
            if (k == 0) {
                Proposal& proposal = proposals.emplace_back();
                fill(proposal, 0, n - 1, GECellState::Empty);
            }
            break;
        }
        case GEHintReason::FinishedLine: {
            int clueSum = 0;
            for (int length : runs) {
                clueSum += length;
            }
            // When the filled count already equals the clue's sum, every cell is proposed Empty;
            // `bestOfRule` drops the filled ones because they are not open. Example: clue 2 1 with
            // three cells filled leaves every open cell empty.
            if (k > 0 && std::count(cells.begin(), cells.end(), GECellState::Filled) == clueSum) {
                Proposal& proposal = proposals.emplace_back();
                fill(proposal, 0, n - 1, GECellState::Empty);
                proposal.length = clueSum;
            }
            break;
        }
        case GEHintReason::Overlap:
        case GEHintReason::BothSides: {
            // `Overlap` uses the crosses-only starts and `BothSides` the starts that also respect
            // filled cells; since `Overlap` comes first, `BothSides` only wins cells the crosses
            // alone do not give.
            const bool crossesOnly = reason == GEHintReason::Overlap;
            if (crossesOnly && !facts.crossesFit) {
                break;
            }
            const std::vector<int>& earliest = crossesOnly ? facts.crossEarliest : facts.earliest;
            const std::vector<int>& latest = crossesOnly ? facts.crossLatest : facts.latest;
            for (int j = 0; j < k; ++j) {
                // The cells shared by the leftmost and rightmost placements run from the latest
                // start to the earliest end. Example: n = 10 and a single 8 with no marks give
                // earliest 0 and latest 2, so cells 2..7 are filled, with first 0, last 9 and
                // length 10.
                const int sureFrom = latest[at(j)];
                const int sureTo = earliest[at(j)] + lengthOf(j) - 1;
                if (sureFrom > sureTo) {
                    continue;
                }
                Proposal& proposal = proposals.emplace_back();
                fill(proposal, sureFrom, sureTo, GECellState::Filled);
                proposal.block = lengthOf(j);
                proposal.blockIndex = j;
                proposal.first = earliest[at(j)];
                proposal.last = latest[at(j)] + lengthOf(j) - 1;
                proposal.length = proposal.last - proposal.first + 1;
            }
            break;
        }
        case GEHintReason::CompletedBlock: {
            // The loop walks maximal runs of Filled cells [a, b] and jumps past each one.
            for (int a = 0; a < n;) {
                if (cells[at(a)] != GECellState::Filled) {
                    ++a;
                    continue;
                }
                int b = a;
                while (b + 1 < n && cells[at(b + 1)] == GECellState::Filled) {
                    ++b;
                }
                // Every block that can hold the run has the run's length: the run is that block.
                int holders = 0;
                int holder = -1;
                bool allSame = true;
                for (int j = 0; j < k; ++j) {
                    // Block j can hold the run when it is long enough and its range from
                    // `earliest` to `reachEnd` covers the run.
                    if (lengthOf(j) >= b - a + 1 && facts.earliest[at(j)] <= a && reachEnd(j) >= b) {
                        ++holders;
                        holder = j;
                        allSame = allSame && lengthOf(j) == b - a + 1;
                    }
                }
                // When every possible holder has exactly the run's length, the run is a whole
                // block, so the cells on either side are empty. Example: a run at 4..6 that only
                // blocks of 3 can reach makes cells 3 and 7 empty. `blockIndex` is set only when a
                // single block qualifies.
                if (holders > 0 && allSame) {
                    Proposal& proposal = proposals.emplace_back();
                    if (a > 0) {
                        proposal.cells.emplace_back(a - 1, GECellState::Empty);
                    }
                    if (b + 1 < n) {
                        proposal.cells.emplace_back(b + 1, GECellState::Empty);
                    }
                    proposal.block = b - a + 1;
                    proposal.blockIndex = holders == 1 ? holder : -1;
                    proposal.first = a;
                    proposal.last = b;
                    proposal.length = b - a + 1;
                }
                a = b + 1;
            }
            break;
        }
        case GEHintReason::Edge: {
            const auto firstFilled = std::find(cells.begin(), cells.end(), GECellState::Filled);
            if (k == 0 || !facts.crossesFit || firstFilled == cells.end()) {
                break;
            }
            // From the start: the first filled cell belongs to the first block when the second
            // cannot reach it. The block starts at the wall (the border, or the first place
            // the crosses leave it) at the earliest, so it covers the cells from the filled
            // one to the wall + its length; starting right at the wall it is complete.
            const int p = static_cast<int>(firstFilled - cells.begin());
            // `wall` is the leftmost start the crosses allow for the first block.
            const int wall = facts.crossEarliest[0];
            // Cell p belongs to block 0 when block 1 cannot start at or before p. The block then
            // starts between `wall` and p, so it covers p through wall + len - 1. Example: wall 0,
            // len 4 and p = 2 fill cells 2..3. When p equals `wall`, the block is fixed and the
            // cell just after it is empty.
            if ((k == 1 || p < facts.earliest[1]) && p <= wall + lengthOf(0) - 1) {
                Proposal& proposal = proposals.emplace_back();
                fill(proposal, p, wall + lengthOf(0) - 1, GECellState::Filled);
                if (p == wall && p + lengthOf(0) < n) {
                    proposal.cells.emplace_back(p + lengthOf(0), GECellState::Empty);
                }
                proposal.block = lengthOf(0);
                proposal.blockIndex = 0;
                proposal.first = wall;
                proposal.last = p;
                proposal.length = p - wall + 1;
            }
            // From the end, the same with the last block.
            const auto lastFilled = std::find(cells.rbegin(), cells.rend(), GECellState::Filled);
            // The search cannot miss here, because a filled cell was already found above.
            const int q = n - 1 - static_cast<int>(lastFilled - cells.rbegin());
            // `latestStart..end` is the last block's rightmost placement the crosses allow.
            const int latestStart = facts.crossLatest[at(k - 1)];
            const int end = latestStart + lengthOf(k - 1) - 1;
            // Cell q belongs to the last block when the block before it cannot reach q, so the
            // block covers latestStart through q. When q equals `end`, the block lies exactly at
            // its rightmost placement and the cell before it is empty. `first` is then greater
            // than `last`, as the header describes for a block running towards the start.
            if ((k == 1 || q > reachEnd(k - 2)) && q >= latestStart) {
                Proposal& proposal = proposals.emplace_back();
                fill(proposal, latestStart, q, GECellState::Filled);
                if (q == end && latestStart > 0) {
                    proposal.cells.emplace_back(latestStart - 1, GECellState::Empty);
                }
                proposal.block = lengthOf(k - 1);
                proposal.blockIndex = k - 1;
                proposal.first = end;
                proposal.last = q;
                proposal.length = end - q + 1;
            }
            break;
        }
        case GEHintReason::GapTooSmall: {
            std::vector<int> countedEarliest(at(k), 0);
            std::vector<int> countedLatestEnd(at(k), n - 1);
            // `countedEarliest[j]` packs the earlier blocks from position 0 with one gap each;
            // `countedLatestEnd[j]` packs the later blocks against n - 1. Example: clue 2 3 with n
            // = 10 gives {0, 3} and {5, 9}.
            for (int j = 1; j < k; ++j) {
                countedEarliest[at(j)] = countedEarliest[at(j - 1)] + lengthOf(j - 1) + 1;
            }
            for (int j = k - 2; j >= 0; --j) {
                countedLatestEnd[at(j)] = countedLatestEnd[at(j + 1)] - lengthOf(j + 1) - 1;
            }
            // The loop walks maximal stretches [a, b] with no cross in them.
            for (int a = 0; a < n;) {
                if (cells[at(a)] == GECellState::Empty) {
                    ++a;
                    continue;
                }
                int b = a;
                bool holdsFilled = cells[at(a)] == GECellState::Filled;
                while (b + 1 < n && cells[at(b + 1)] != GECellState::Empty) {
                    ++b;
                    holdsFilled = holdsFilled || cells[at(b)] == GECellState::Filled;
                }
                // The blocks that could go there by counting alone (the clue's blocks before
                // and after each one need their room), as a person reckons; when all are
                // longer than the gap, none fits in it.
                int shortest = -1;
                bool fitsOne = false;
                // A stretch holding a filled cell is never claimed empty, so the candidate loop
                // does not run for it.
                for (int j = 0; j < k && !holdsFilled; ++j) {
                    if (countedEarliest[at(j)] <= b && countedLatestEnd[at(j)] >= a) {
                        fitsOne = fitsOne || lengthOf(j) <= b - a + 1;
                        shortest = shortest < 0 ? lengthOf(j) : std::min(shortest, lengthOf(j));
                    }
                }
                // At least one block must reach the gap by counting (shortest > 0), and none of
                // those may fit. Example: a 2-cell gap that only the 3 can reach is proposed
                // empty, with block 3.
                if (!holdsFilled && shortest > 0 && !fitsOne) {
                    Proposal& proposal = proposals.emplace_back();
                    fill(proposal, a, b, GECellState::Empty);
                    proposal.block = shortest;
                    proposal.first = a;
                    proposal.last = b;
                    proposal.length = b - a + 1;
                }
                a = b + 1;
            }
            break;
        }
        case GEHintReason::OutOfReach: {
            if (k == 0) {
                break;
            }
            // A cell counts as reached when any block's full range, from `earliest` to `reachEnd`,
            // covers it.
            auto reached = [&](int c) {
                for (int j = 0; j < k; ++j) {
                    if (facts.earliest[at(j)] <= c && c <= reachEnd(j)) {
                        return true;
                    }
                }
                return false;
            };
            for (int a = 0; a < n;) {
                if (reached(a)) {
                    ++a;
                    continue;
                }
                int b = a;
                while (b + 1 < n && !reached(b + 1)) {
                    ++b;
                }
                // The block that comes nearest, which the sentence names.
                int nearest = 0;
                int distance = n;
                for (int j = 0; j < k; ++j) {
                    // Each block's range lies wholly before or wholly after the unreached stretch,
                    // so the distance is measured from its nearer end; on a tie the lower j is
                    // kept.
                    const int d = reachEnd(j) < a ? a - reachEnd(j) : facts.earliest[at(j)] - b;
                    if (d < distance) {
                        distance = d;
                        nearest = j;
                    }
                }
                Proposal& proposal = proposals.emplace_back();
                fill(proposal, a, b, GECellState::Empty);
                proposal.block = lengthOf(nearest);
                proposal.blockIndex = nearest;
                proposal.first = a;
                proposal.last = b;
                proposal.length = b - a + 1;
                a = b + 1;
            }
            break;
        }
        case GEHintReason::LineForced: {
            // A single proposal holds every open cell the solver forces, so the line with the most
            // forced cells wins.
            Proposal& proposal = proposals.emplace_back();
            for (int c = 0; c < n; ++c) {
                if (cells[at(c)] == GECellState::Unknown && facts.solved[at(c)] != GECellState::Unknown) {
                    proposal.cells.emplace_back(c, facts.solved[at(c)]);
                }
            }
            break;
        }
        default: break;
    }
}

// ---- probing ----

// Line-solves the lines through `cell` and on from every line that changes, until nothing
// changes, a line breaks (`breakRow`/`breakLine` name it) or `maxLines` solves were spent.
gcHintExplainer::Spread gcHintExplainer::propagate(std::vector<GECellState>& grid, int cell, int maxLines,
                                                   bool& breakRow, int& breakLine) {
    // A line's flag is cleared when it is taken from the queue, so a line that changes again can
    // be queued again. `next` counts the solves done so far.
    std::vector<char> queued(at(width_ + height_), 0);
    std::vector<int> queue;
    auto push = [&](int line) {
        if (!queued[at(line)]) {
            queued[at(line)] = 1;
            queue.push_back(line);
        }
    };
    // The changed cell's row and column seed the queue.
    push(cell / width_);
    push(height_ + cell % width_);
    std::vector<GECellState> line;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // `maxLines` counts every solve, re-queued lines included. `Capped` means undecided, and
        // `probe` treats it like `Fits`.
        if (static_cast<int>(next) >= maxLines) {
            return Spread::Capped;
        }
        const int id = queue[next];
        queued[at(id)] = 0;
        const bool row = id < height_;
        const int index = row ? id : id - height_;
        const int n = row ? width_ : height_;
        auto gridAt = [&](int i) -> GECellState& {
            return grid[row ? at(i + index * width_) : at(index + i * width_)];
        };
        line.resize(at(n));
        for (int i = 0; i < n; ++i) {
            line[at(i)] = gridAt(i);
        }
        // When the line fits no placement, the search stops and that line is recorded through the
        // out-parameters.
        if (!solver_.solve(row ? rows_[at(index)] : columns_[at(index)], line)) {
            breakRow = row;
            breakLine = index;
            return Spread::Breaks;
        }
        for (int i = 0; i < n; ++i) {
            // A changed cell queues the line that crosses it: cell i of a row lies in column id
            // height + i, and cell i of a column lies in row i.
            if (gridAt(i) != line[at(i)]) {
                gridAt(i) = line[at(i)];
                push(row ? height_ + i : i);
            }
        }
    }
    return Spread::Fits;
}

// The first cell (short chains first, then top to bottom) one of whose values makes line
// logic break a line: it has the other value.
GG_HINT_STEP gcHintExplainer::probe() {
    GG_HINT_STEP step;
    // The step stays `Stuck` unless some open cell breaks a line with one of its values.
    step.reason = GEHintReason::Stuck;
    const int count = width_ * height_;
    std::vector<GECellState> grid;
    // The first pass allows only `kShortChain` solves per probe; the second pass, allowing 2 *
    // count, finds longer chains. Cells are tried in row-major order, Filled before Empty.
    for (int maxLines : {kShortChain, 2 * count}) {
        for (int cell = 0; cell < count; ++cell) {
            if (cells_[at(cell)] != GECellState::Unknown) {
                continue;
            }
            for (GECellState tried : {GECellState::Filled, GECellState::Empty}) {
                grid = cells_;
                grid[at(cell)] = tried;
                bool breakRow = true;
                int breakLine = -1;
                // A probe that is capped or that fits proves nothing, so the next value or cell is
                // tried.
                if (propagate(grid, cell, maxLines, breakRow, breakLine) != Spread::Breaks) {
                    continue;
                }
                const int x = cell % width_;
                const int y = cell / width_;
                // Both values breaking means the marks already contradict the clues, only not
                // within one line.
                grid = cells_;
                grid[at(cell)] = opposite(tried);
                bool otherRow = true;
                int otherLine = -1;
                // The other value is checked with the full budget. If it breaks too, the marks
                // contradict the clues, and the line that the other value breaks is reported.
                if (propagate(grid, cell, 2 * count, otherRow, otherLine) == Spread::Breaks) {
                    step.reason = GEHintReason::MarksClash;
                    step.row = otherRow;
                    step.line = otherLine;
                    return step;
                }
                step.reason = GEHintReason::Probe;
                // The step names the probed cell's row and sets that cell to the value that did
                // not break.
                step.row = true;
                step.line = y;
                step.cells = {{x, y, opposite(tried)}};
                step.probeX = x;
                step.probeY = y;
                step.probeTried = tried;
                step.breakRow = breakRow;
                step.breakLine = breakLine;
                return step;
            }
        }
    }
    return step;
}
