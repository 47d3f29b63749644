// gcNumbers: the clue numbers of every row and column, and the rule that marks them done.
//
// Clues come from the runs of picture cells (the run finder is shared with the level tool and
// the solver). While the player opens cells, `markRunsDone` decides which clues may be shown
// as finished: a whole line once every picture cell in it is open, a single run as soon as its
// position in the line can no longer be doubted. Undoing an opening clears exactly the clues
// whose runs hold the cell. The model never opens or crosses cells itself.
#pragma once

#include <optional>
#include <vector>

#include "game/puzzle/element.h"

struct GG_NUMBER {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    unsigned length = 0;  // 0 for the single clue of a line without picture cells
    bool done = false;
    // Set when the clue turns done, cleared when it stops being done; the view starts and
    // stops the done animation from it.
    bool animationPlaying = false;

    bool holds(int column, int row) const { return x0 <= column && column <= x1 && y0 <= row && row <= y1; }
};

// A row (horizontal) or a column, by index.
struct GG_LINE {
    bool isRow = true;
    int index = 0;
};

class gcNumbers {
public:
    // Rebuilds every clue from the cells (row-major, exactly columns x rows of them).
    void build(int columns, int rows, const std::vector<gcElement*>& all);
    void clear();

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    std::vector<std::vector<GG_NUMBER>>& rowClues() { return rowClues_; }
    std::vector<std::vector<GG_NUMBER>>& columnClues() { return columnClues_; }
    std::vector<GG_NUMBER>& clues(GG_LINE line);
    const std::vector<GG_NUMBER>& clues(GG_LINE line) const;

    // Every picture cell of line[from..to] is open; a stretch without picture cells counts
    // only when all of its cells are open.
    bool lineComplete(GG_LINE line, int from, int to) const;
    // The longest run that could still be placed in line[from..to] without touching an opened
    // picture cell and without covering an opened empty cell.
    int longestFreeStretch(GG_LINE line, int from, int to) const;
    // A run of the clue's length would still fit both after and before it.
    bool roomOnBothSides(GG_LINE line, const GG_NUMBER& clue) const;
    // Index of the line's strictly longest clue (the only clue of a one-clue line).
    std::optional<std::size_t> uniqueLongest(GG_LINE line) const;

    // Runs after the cell at (column, row) opened: marks the clues of its row and column that
    // are now certainly finished, repeating while a pass marked a single run.
    void markRunsDone(int row, int column);
    // An opening of this cell was undone.
    void undoCell(const gcElement& cell);

private:
    const gcElement* cell(GG_LINE line, int position) const;
    int lineLength(GG_LINE line) const { return line.isRow ? columns_ : rows_; }
    // One pass over a line; true when a single run was marked (which asks for another pass).
    bool markLine(GG_LINE line);
    static void markDone(GG_NUMBER& clue);

    int columns_ = 0;
    int rows_ = 0;
    const std::vector<gcElement*>* all_ = nullptr;
    std::vector<std::vector<GG_NUMBER>> rowClues_;
    std::vector<std::vector<GG_NUMBER>> columnClues_;
};
