#include "game/puzzle/nonogram/line_solver.h"

#include <algorithm>

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// after[j * (n + 1) + i]: the summed weight of the placements of runs j and after into cells
// [i, n) that agree with the known cells. A placement weighs the product of the odds of the
// cells it fills, `oddsBefore[i]` being the product over cells [0, i); without odds every
// placement weighs 1 and the table counts them. The two ways to go on at a cell (leave it
// empty, or start run j there) never overlap, so every placement is counted once.
template <class Value>
void placementsAfter(std::span<const int> runs, std::span<const GECellState> line, std::span<const Value> oddsBefore,
                     std::vector<int>& emptyBefore, std::vector<Value>& after) {
    const int n = static_cast<int>(line.size());
    const int k = static_cast<int>(runs.size());
    const std::size_t stride = at(n) + 1;
    emptyBefore.assign(at(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        emptyBefore[at(i) + 1] = emptyBefore[at(i)] + (line[at(i)] == GECellState::Empty ? 1 : 0);
    }
    after.assign((at(k) + 1) * stride, Value(0));
    auto cell = [&](int j, int i) -> Value& { return after[at(j) * stride + at(i)]; };
    cell(k, n) = Value(1);
    for (int i = n - 1; i >= 0; --i) {
        cell(k, i) = line[at(i)] != GECellState::Filled ? cell(k, i + 1) : Value(0);
    }
    int needed = 0;  // cells runs j and after take at least
    for (int j = k - 1; j >= 0; --j) {
        const int length = runs[at(j)];
        needed += length + (j < k - 1 ? 1 : 0);
        for (int i = n - needed; i >= 0; --i) {
            Value ways = line[at(i)] != GECellState::Filled ? cell(j, i + 1) : Value(0);
            const int e = i + length;
            if (emptyBefore[at(e)] == emptyBefore[at(i)]) {
                const Value rest = j == k - 1 ? cell(k, e) : (e < n && line[at(e)] != GECellState::Filled ? cell(j + 1, e + 1) : Value(0));
                ways += oddsBefore.empty() ? rest : rest * (oddsBefore[at(e)] / oddsBefore[at(i)]);
            }
            cell(j, i) = ways;
        }
    }
}

}  // namespace

bool gcLineSolver::solve(std::span<const int> runs, std::span<GECellState> line, bool* beyondOverlap) {
    const int n = static_cast<int>(line.size());
    const int k = static_cast<int>(runs.size());
    const std::size_t stride = static_cast<std::size_t>(n) + 2;

    emptyBefore_.assign(static_cast<std::size_t>(n) + 1, 0);
    filledBefore_.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        const GECellState cell = line[static_cast<std::size_t>(i)];
        emptyBefore_[static_cast<std::size_t>(i) + 1] =
            emptyBefore_[static_cast<std::size_t>(i)] + (cell == GECellState::Empty ? 1 : 0);
        filledBefore_[static_cast<std::size_t>(i) + 1] =
            filledBefore_[static_cast<std::size_t>(i)] + (cell == GECellState::Filled ? 1 : 0);
    }
    // [a, b) may all be filled / may all be empty.
    auto canFill = [&](int a, int b) {
        return emptyBefore_[static_cast<std::size_t>(b)] == emptyBefore_[static_cast<std::size_t>(a)];
    };
    auto canClear = [&](int a, int b) {
        return filledBefore_[static_cast<std::size_t>(b)] == filledBefore_[static_cast<std::size_t>(a)];
    };
    auto notFilled = [&](int i) { return line[static_cast<std::size_t>(i)] != GECellState::Filled; };

    prefix_.assign((static_cast<std::size_t>(k) + 1) * stride, 0);
    suffix_.assign((static_cast<std::size_t>(k) + 1) * stride, 0);
    auto pre = [&](int j, int i) -> char& { return prefix_[static_cast<std::size_t>(j) * stride + static_cast<std::size_t>(i)]; };
    auto suf = [&](int j, int i) -> char& { return suffix_[static_cast<std::size_t>(j) * stride + static_cast<std::size_t>(i)]; };

    // Run j may start at s as far as the cells before it are concerned: either it is the
    // first run at the very start, or a gap at s - 1 follows a valid placement of runs < j.
    auto leftOk = [&](int j, int s) { return s == 0 ? j == 0 : (notFilled(s - 1) && pre(j, s - 1)); };
    // Run j may end just before e as far as the cells after it are concerned.
    auto rightOk = [&](int j, int e) { return e == n ? j == k - 1 : (notFilled(e) && suf(j + 1, e + 1)); };

    // Run j can only start in [startLow_[j], startHigh_[j]]: the runs before it need their
    // cells and gaps on the left, the runs after it on the right. Entries of the tables
    // outside those bounds stay 0, which is their value, so only the band around each run's
    // possible places is computed: O(runs x slack) instead of O(runs x length).
    startLow_.assign(static_cast<std::size_t>(k) + 1, 0);
    startHigh_.assign(static_cast<std::size_t>(k) + 1, n + 1);
    for (int j = 0; j < k; ++j) {
        startLow_[static_cast<std::size_t>(j) + 1] = startLow_[static_cast<std::size_t>(j)] + runs[static_cast<std::size_t>(j)] + 1;
    }
    for (int j = k - 1; j >= 0; --j) {
        const int after = j == k - 1 ? n + 1 : startHigh_[static_cast<std::size_t>(j) + 1];
        startHigh_[static_cast<std::size_t>(j)] = after - 1 - runs[static_cast<std::size_t>(j)];
    }
    // Prefix j (runs < j placed) ends in [startLow_[j] - 1, startHigh_[j] - 1]; suffix j
    // (runs >= j placed) begins in [startLow_[j], startHigh_[j]].
    auto preLow = [&](int j) { return std::max(0, startLow_[static_cast<std::size_t>(j)] - 1); };
    auto preHigh = [&](int j) { return std::min(n, startHigh_[static_cast<std::size_t>(j)] - 1); };
    auto sufLow = [&](int j) { return startLow_[static_cast<std::size_t>(j)]; };
    auto sufHigh = [&](int j) { return std::min(n, startHigh_[static_cast<std::size_t>(j)]); };

    for (int i = 0; i <= preHigh(0); ++i) {
        pre(0, i) = canClear(0, i);
    }
    for (int j = 1; j <= k; ++j) {
        const int length = runs[static_cast<std::size_t>(j - 1)];
        for (int i = preLow(j); i <= preHigh(j); ++i) {
            bool ok = i > 0 && pre(j, i - 1) && notFilled(i - 1);
            const int s = i - length;
            if (!ok && s >= 0 && canFill(s, i)) {
                ok = leftOk(j - 1, s);
            }
            pre(j, i) = ok ? 1 : 0;
        }
    }
    if (!pre(k, n)) {
        return false;
    }

    for (int i = sufLow(k); i <= n; ++i) {
        suf(k, i) = canClear(i, n);
    }
    for (int j = k - 1; j >= 0; --j) {
        const int length = runs[static_cast<std::size_t>(j)];
        for (int i = sufHigh(j); i >= sufLow(j); --i) {
            bool ok = i < n && suf(j, i + 1) && notFilled(i);
            const int e = i + length;
            if (!ok && e <= n && canFill(i, e)) {
                ok = rightOk(j, e);
            }
            suf(j, i) = ok ? 1 : 0;
        }
    }

    // Cells some valid placement fills: mark every valid start's cover.
    coverDelta_.assign(static_cast<std::size_t>(n) + 1, 0);
    earliest_.assign(static_cast<std::size_t>(k), n);
    latest_.assign(static_cast<std::size_t>(k), -1);
    for (int j = 0; j < k; ++j) {
        const int length = runs[static_cast<std::size_t>(j)];
        for (int s = sufLow(j); s <= sufHigh(j) && s + length <= n; ++s) {
            if (canFill(s, s + length) && leftOk(j, s) && rightOk(j, s + length)) {
                ++coverDelta_[static_cast<std::size_t>(s)];
                --coverDelta_[static_cast<std::size_t>(s + length)];
                earliest_[static_cast<std::size_t>(j)] = std::min(earliest_[static_cast<std::size_t>(j)], s);
                latest_[static_cast<std::size_t>(j)] = s;
            }
        }
    }

    int covered = 0;
    for (int c = 0; c < n; ++c) {
        covered += coverDelta_[static_cast<std::size_t>(c)];
        coverDelta_[static_cast<std::size_t>(c)] = covered;
    }
    if (beyondOverlap != nullptr) {
        *beyondOverlap = !overlapFinds(runs, line);
    }
    // The tables are complete, so writing cells now cannot disturb them.
    for (int c = 0; c < n; ++c) {
        GECellState& cell = line[static_cast<std::size_t>(c)];
        if (cell != GECellState::Unknown) {
            continue;
        }
        const bool canBeEmpty = splitAt(c, n, k);
        const bool canBeFilled = coverDelta_[static_cast<std::size_t>(c)] > 0;
        if (canBeEmpty && !canBeFilled) {
            cell = GECellState::Empty;
        } else if (canBeFilled && !canBeEmpty) {
            cell = GECellState::Filled;
        }
    }
    return true;
}

// Whether the simple rule decides every cell the full solver is about to decide (the forced
// cells are in `coverDelta_` and the tables; `line` still holds the cells as given).
bool gcLineSolver::overlapFinds(std::span<const int> runs, std::span<const GECellState> line) {
    const int n = static_cast<int>(line.size());
    const int k = static_cast<int>(runs.size());
    // reach[c] > 0: some run's span from earliest start to latest end covers c;
    // sure[c] > 0: some run covers c in both its left-most and right-most positions.
    std::vector<int>& reach = simpleReach_;
    std::vector<int>& sure = simpleSure_;
    reach.assign(static_cast<std::size_t>(n) + 1, 0);
    sure.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int j = 0; j < k; ++j) {
        const int length = runs[static_cast<std::size_t>(j)];
        const int first = earliest_[static_cast<std::size_t>(j)];
        const int last = latest_[static_cast<std::size_t>(j)];
        ++reach[static_cast<std::size_t>(first)];
        --reach[static_cast<std::size_t>(last + length)];
        if (last < first + length) {
            ++sure[static_cast<std::size_t>(last)];
            --sure[static_cast<std::size_t>(first + length)];
        }
    }
    int reached = 0;
    int covered = 0;
    for (int c = 0; c < n; ++c) {
        reached += reach[static_cast<std::size_t>(c)];
        covered += sure[static_cast<std::size_t>(c)];
        if (line[static_cast<std::size_t>(c)] != GECellState::Unknown) {
            continue;
        }
        const bool canBeEmpty = splitAt(c, n, k);
        const bool canBeFilled = coverDelta_[static_cast<std::size_t>(c)] > 0;
        if (canBeEmpty && !canBeFilled && reached > 0) {
            return false;  // forced empty, but the simple rule sees a run that might reach it
        }
        if (canBeFilled && !canBeEmpty && covered == 0) {
            return false;  // forced filled, but no run surely covers it
        }
    }
    return true;
}

bool gcLineSolver::splitAt(int c, int n, int k) const {
    const std::size_t stride = static_cast<std::size_t>(n) + 2;
    for (int j = 0; j <= k; ++j) {
        const std::size_t row = static_cast<std::size_t>(j) * stride;
        if (prefix_[row + static_cast<std::size_t>(c)] && suffix_[row + static_cast<std::size_t>(c) + 1]) {
            return true;
        }
    }
    return false;
}

double gcLineSolver::leadingFillShare(std::span<const int> runs, std::span<const GECellState> line) {
    if (line.empty()) {
        return runs.empty() ? 0.0 : -1.0;
    }
    placementsAfter<double>(runs, line, {}, emptyBefore_, ways_);
    const double total = ways_[0];
    if (!(total > 0.0)) {
        return -1.0;
    }
    if (runs.empty()) {
        return 0.0;
    }
    // Placements whose first run starts at cell 0: those of the later runs after its gap.
    const int n = static_cast<int>(line.size());
    const int k = static_cast<int>(runs.size());
    const std::size_t stride = at(n) + 1;
    const int e = runs[0];
    double leading = 0.0;
    if (e <= n && emptyBefore_[at(e)] == 0) {
        leading = k == 1 ? ways_[at(k) * stride + at(e)]
                         : (e < n && line[at(e)] != GECellState::Filled ? ways_[stride + at(e) + 1] : 0.0);
    }
    return std::clamp(leading / total, 0.0, 1.0);
}

bool gcLineSolver::samplePlacement(std::span<const int> runs, std::span<GECellState> line,
                                   std::span<const double> fillOdds, std::uint32_t& random) {
    const int n = static_cast<int>(line.size());
    const int k = static_cast<int>(runs.size());
    const std::size_t stride = at(n) + 1;
    fillOdds_.assign(at(n) + 1, 1.0L);
    for (int i = 0; i < n; ++i) {
        const bool open = line[at(i)] == GECellState::Unknown;
        fillOdds_[at(i) + 1] = fillOdds_[at(i)] * (open ? static_cast<long double>(fillOdds[at(i)]) : 1.0L);
    }
    placementsAfter<long double>(runs, line, fillOdds_, emptyBefore_, weights_);
    auto after = [&](int j, int i) { return weights_[at(j) * stride + at(i)]; };
    if (!(after(0, 0) > 0.0L)) {
        return false;
    }
    // Walks left to right, choosing at each cell between a gap and the next run in
    // proportion to the weight of what can follow either choice.
    int i = 0;
    int j = 0;
    while (i < n) {
        if (j == k) {
            line[at(i++)] = GECellState::Empty;
            continue;
        }
        const int e = i + runs[at(j)];
        const long double gap = line[at(i)] != GECellState::Filled ? after(j, i + 1) : 0.0L;
        long double start = 0.0L;
        if (e <= n && emptyBefore_[at(e)] == emptyBefore_[at(i)]) {
            const long double rest = j == k - 1 ? after(k, e) : (e < n && line[at(e)] != GECellState::Filled ? after(j + 1, e + 1) : 0.0L);
            start = rest * (fillOdds_[at(e)] / fillOdds_[at(i)]);
        }
        random = random * 1664525u + 1013904223u;
        const long double draw = static_cast<long double>(random >> 8) / 16777216.0L * (gap + start);
        if (start > 0.0L && (draw < start || !(gap > 0.0L))) {
            std::fill(line.begin() + i, line.begin() + e, GECellState::Filled);
            if (e < n) {
                line[at(e)] = GECellState::Empty;
            }
            i = e + 1;
            ++j;
        } else {
            line[at(i++)] = GECellState::Empty;
        }
    }
    return true;
}
