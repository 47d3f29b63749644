// The cells of a picture that logic cannot decide from the picture's own clues: what the
// generator's uniqueness repair works on.
//
// It knows the picture, which makes probing cheap: a cell is tried only with the value the
// picture does not have, and when line solving then meets a contradiction, the picture's
// value is the only one left. That is the part of the checker's probing that matters for a
// puzzle with one answer (the checker also keeps what both values of a cell agree on, which
// rarely adds much). Line results are cached from call to call, since the repair changes a
// few cells and asks again: most lines come back unchanged.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "game/puzzle/nonogram/cell_state.h"
#include "game/puzzle/nonogram/line_cache.h"
#include "game/puzzle/nonogram/line_solver.h"
#include "game/puzzle/nonogram/picture.h"

class gcOpenCells {
public:
    enum class Logic { Lines, Probing };
    enum class Outcome { Done, OutOfWork, Cancelled };

    // Decides what `logic` decides of `picture` from its clues; `open()` then lists the rest.
    // Stops early (the open cells then unknown) when `maxWork` line-solver steps are spent
    // or `cancel` is set.
    Outcome find(const gcPicture& picture, Logic logic, long long maxWork, const std::atomic<bool>* cancel = nullptr);

    // Row-major indices (x + width * y) of the cells left open by the last `find`.
    const std::vector<int>& open() const { return open_; }
    // How many cells line solving alone left open in the last `find`.
    int openAfterLines() const { return openAfterLines_; }
    // Line-solver steps the last `find` spent (counted as the checker counts them).
    long long work() const { return work_; }

private:
    struct Line {
        std::vector<int> runs;
        int clueId = 0;
    };

    void setUp(const gcPicture& picture);
    Line lineOf(const std::vector<bool>& cells);
    void assign(int cell, GECellState value);
    void undo(std::size_t mark);
    bool solveLine(bool isRow, int index);
    bool propagate();
    void markRow(int y);
    void markColumn(int x);
    void clearMarks();
    bool probe(long long maxWork, const std::atomic<bool>* cancel, bool& stopped);

    int width_ = 0;
    int height_ = 0;
    std::vector<Line> rows_;
    std::vector<Line> columns_;
    std::vector<GECellState> answer_;
    std::vector<GECellState> cells_;
    std::vector<int> trail_;
    std::vector<char> rowMarked_;
    std::vector<char> columnMarked_;
    std::vector<int> rowQueue_;
    std::vector<int> columnQueue_;
    std::vector<GECellState> line_;
    std::vector<int> open_;
    int openAfterLines_ = 0;
    long long work_ = 0;

    // Probing retries a cell only after its row or column changed since its last try.
    std::uint64_t clock_ = 0;
    std::vector<std::uint64_t> rowChanged_;
    std::vector<std::uint64_t> columnChanged_;
    std::vector<std::uint64_t> probedAt_;

    // Ids name a clue list and a line length together, so that the cache never hands a
    // row's result to a column of another length.
    std::map<std::pair<std::vector<int>, int>, int> ids_;
    gcLineSolver solver_;
    gcLineCache cache_{16u << 20};
    std::string key_;
};
