// An exhaustive answer counter for small puzzles that shares nothing with the solvers: the
// referee of the checker tests.
#pragma once

#include <algorithm>
#include <vector>

#include "game/puzzle/nonogram/clues.h"

namespace hard_puzzles {

inline std::vector<int> runsOf(const gcClueLine& line) {
    std::vector<int> runs;
    for (int length : line) {
        if (length > 0) {
            runs.push_back(length);
        }
    }
    return runs;
}

// Counts the answers (up to `limit`) row by row: every placement of a row's runs, keeping for
// each column how many runs are done and how long the open one is, and dropping a row as soon
// as a column's rest no longer fits in the rows below.
inline int countAnswers(const gcClues& clues, int limit = 2) {
    const int width = clues.width();
    const int height = clues.height();
    std::vector<std::vector<std::vector<char>>> placements(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::vector<int> runs = runsOf(clues.rows[static_cast<std::size_t>(y)]);
        std::vector<char> row(static_cast<std::size_t>(width), 0);
        auto place = [&](auto& self, std::size_t run, int from) -> void {
            if (run == runs.size()) {
                placements[static_cast<std::size_t>(y)].push_back(row);
                return;
            }
            for (int start = from; start + runs[run] <= width; ++start) {
                std::fill_n(row.begin() + start, runs[run], 1);
                self(self, run + 1, start + runs[run] + 1);
                std::fill_n(row.begin() + start, runs[run], 0);
            }
        };
        place(place, 0, 0);
    }
    std::vector<std::vector<int>> columns;
    for (const gcClueLine& line : clues.columns) {
        columns.push_back(runsOf(line));
    }
    std::vector<std::size_t> done(static_cast<std::size_t>(width), 0);
    std::vector<int> open(static_cast<std::size_t>(width), 0);
    auto restFits = [&](std::size_t x, int rowsLeft) {
        const std::vector<int>& runs = columns[x];
        int needed = 0;
        std::size_t next = done[x];
        if (open[x] > 0) {
            needed += runs[next] - open[x] + (next + 1 < runs.size() ? 1 : 0);
            ++next;
        }
        for (std::size_t j = next; j < runs.size(); ++j) {
            needed += runs[j] + (j + 1 < runs.size() ? 1 : 0);
        }
        return needed <= rowsLeft;
    };
    int found = 0;
    auto step = [&](auto& self, int y) -> void {
        if (y == height) {
            for (std::size_t x = 0; x < columns.size(); ++x) {
                if (done[x] + (open[x] > 0 ? 1 : 0) != columns[x].size()) {
                    return;
                }
            }
            ++found;
            return;
        }
        for (const std::vector<char>& row : placements[static_cast<std::size_t>(y)]) {
            const std::vector<std::size_t> savedDone = done;
            const std::vector<int> savedOpen = open;
            bool fits = true;
            for (std::size_t x = 0; x < columns.size() && fits; ++x) {
                const std::vector<int>& runs = columns[x];
                if (row[x] != 0) {
                    fits = done[x] < runs.size() && ++open[x] <= runs[done[x]];
                } else if (open[x] > 0) {
                    fits = open[x] == runs[done[x]];
                    ++done[x];
                    open[x] = 0;
                }
                fits = fits && restFits(x, height - y - 1);
            }
            if (fits) {
                self(self, y + 1);
            }
            done = savedDone;
            open = savedOpen;
            if (found >= limit) {
                return;
            }
        }
    };
    step(step, 0);
    return found;
}

}  // namespace hard_puzzles
