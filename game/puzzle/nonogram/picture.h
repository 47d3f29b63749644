// A nonogram picture: a rectangle of cells, each filled or empty.
//
// Plain data with no drawing or engine dependency, so the solver, the level tool and the
// in-game grid model share it. Cells are stored row-major (index = x + width * y), the same
// order as the level file's cell list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class gcPicture {
public:
    // The largest side the readers accept; the community's big puzzles stay well below it.
    static constexpr int kMaxSide = 200;

    gcPicture() = default;
    gcPicture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    bool filled(int x, int y) const { return cells_[index(x, y)] != 0; }
    void set(int x, int y, bool filled) { cells_[index(x, y)] = filled ? 1 : 0; }

    // One row or column as a line of booleans, for run extraction.
    std::vector<bool> row(int y) const;
    std::vector<bool> column(int x) const;

    int filledCount() const;

    // Text art: one line per row, '#' filled and '.' empty, each line ending in '\n'.
    std::string toText() const;

    bool operator==(const gcPicture& other) const = default;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(x + width_ * y); }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> cells_;
};
