// Row and column clues of a nonogram, and the runs they come from.
//
// A line's clues are the lengths of its runs of filled cells, in order. A line without any
// filled cell has the single clue 0; `gcClues` keeps that 0 so that clue lists read the same
// as the numbers a player sees. The solver drops it (zero runs).
#pragma once

#include <string>
#include <vector>

#include "game/puzzle/nonogram/picture.h"

// One run of a line: cells first..last inclusive. The single run of an empty line has
// length 0 and spans the whole line (first 0, last = line length - 1).
struct GG_RUN {
    int first = 0;
    int last = 0;
    int length = 0;

    bool operator==(const GG_RUN& other) const = default;
};

// The runs of one line, left to right (top to bottom); never empty.
std::vector<GG_RUN> findRuns(const std::vector<bool>& line);

using gcClueLine = std::vector<int>;

class gcClues {
public:
    std::vector<gcClueLine> rows;     // top to bottom, each left to right
    std::vector<gcClueLine> columns;  // left to right, each top to bottom

    int width() const { return static_cast<int>(columns.size()); }
    int height() const { return static_cast<int>(rows.size()); }

    static gcClues fromPicture(const gcPicture& picture);

    // The smallest line length that holds the clues: runs plus one gap between neighbours
    // (0 for the single clue 0).
    static int minimumLength(const gcClueLine& line);

    // "3 1 2" style, for messages and tool output.
    static std::string format(const gcClueLine& line);

    bool operator==(const gcClues& other) const = default;
};
