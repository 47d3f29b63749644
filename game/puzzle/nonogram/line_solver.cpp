#include "game/puzzle/nonogram/line_solver.h"

bool gcLineSolver::solve(std::span<const int> runs, std::span<GECellState> line) {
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

    for (int i = 0; i <= n; ++i) {
        pre(0, i) = canClear(0, i);
    }
    for (int j = 1; j <= k; ++j) {
        const int length = runs[static_cast<std::size_t>(j - 1)];
        for (int i = 0; i <= n; ++i) {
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

    for (int i = 0; i <= n; ++i) {
        suf(k, i) = canClear(i, n);
    }
    for (int j = k - 1; j >= 0; --j) {
        const int length = runs[static_cast<std::size_t>(j)];
        for (int i = n; i >= 0; --i) {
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
    for (int j = 0; j < k; ++j) {
        const int length = runs[static_cast<std::size_t>(j)];
        for (int s = 0; s + length <= n; ++s) {
            if (canFill(s, s + length) && leftOk(j, s) && rightOk(j, s + length)) {
                ++coverDelta_[static_cast<std::size_t>(s)];
                --coverDelta_[static_cast<std::size_t>(s + length)];
            }
        }
    }

    int covered = 0;
    for (int c = 0; c < n; ++c) {
        covered += coverDelta_[static_cast<std::size_t>(c)];
        coverDelta_[static_cast<std::size_t>(c)] = covered;
    }
    // The tables are complete, so writing cells now cannot disturb them.
    for (int c = 0; c < n; ++c) {
        GECellState& cell = line[static_cast<std::size_t>(c)];
        if (cell != GECellState::Unknown) {
            continue;
        }
        bool canBeEmpty = false;
        for (int j = 0; j <= k && !canBeEmpty; ++j) {
            canBeEmpty = pre(j, c) && suf(j, c + 1);
        }
        const bool canBeFilled = coverDelta_[static_cast<std::size_t>(c)] > 0;
        if (canBeEmpty && !canBeFilled) {
            cell = GECellState::Empty;
        } else if (canBeFilled && !canBeEmpty) {
            cell = GECellState::Filled;
        }
    }
    return true;
}
