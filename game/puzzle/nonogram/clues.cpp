/*
 * Derives nonogram clues from a picture by finding the runs of filled cells in each row and
 * column, and measures and prints a clue line.
 */
#include "game/puzzle/nonogram/clues.h"

std::vector<GG_RUN> findRuns(const std::vector<bool>& line) {
    std::vector<GG_RUN> runs;
    const int n = static_cast<int>(line.size());
    for (int i = 0; i < n; ++i) {
        if (!line[static_cast<std::size_t>(i)]) {
            continue;
        }
        // A cell that follows a filled one extends the last run; otherwise a new run of length 1
        // starts at it.
        if (i > 0 && line[static_cast<std::size_t>(i - 1)]) {
            runs.back().last = i;
            ++runs.back().length;
        } else {
            runs.push_back({i, i, 1});
        }
    }
    if (runs.empty()) {
        // A line with no filled cell gets one zero-length run, so its clues read "0"; a line of
        // length zero gives {0, 0, 0}.
        runs.push_back({0, n > 0 ? n - 1 : 0, 0});
    }
    return runs;
}

namespace {

gcClueLine cluesOf(const std::vector<bool>& line) {
    gcClueLine clues;
    for (const GG_RUN& run : findRuns(line)) {
        clues.push_back(run.length);
    }
    return clues;
}

}  // namespace

gcClues gcClues::fromPicture(const gcPicture& picture) {
    gcClues clues;
    clues.rows.reserve(static_cast<std::size_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        clues.rows.push_back(cluesOf(picture.row(y)));
    }
    clues.columns.reserve(static_cast<std::size_t>(picture.width()));
    for (int x = 0; x < picture.width(); ++x) {
        clues.columns.push_back(cluesOf(picture.column(x)));
    }
    return clues;
}

int gcClues::minimumLength(const gcClueLine& line) {
    int total = 0;
    int runs = 0;
    for (int length : line) {
        if (length > 0) {
            total += length;
            ++runs;
        }
    }
    // A clue line needs its runs plus the one-cell gaps between them: clues 2 3 need 5 + 1 = 6
    // cells, and zero clues are skipped.
    return runs > 0 ? total + runs - 1 : 0;
}

std::string gcClues::format(const gcClueLine& line) {
    std::string text;
    for (int length : line) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(length);
    }
    return text.empty() ? "0" : text;
}
