/*
 * Size-checked construction plus read-outs of a picture: rows and columns copied out through
 * filled(), a count of filled cells, and a '#'/'.' text dump.
 */
#include "game/puzzle/nonogram/picture.h"

// Negative sizes become 0, which gives an empty picture with no cells, and every cell starts
// empty.
gcPicture::gcPicture(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

std::vector<bool> gcPicture::row(int y) const {
    std::vector<bool> line(static_cast<std::size_t>(width_));
    for (int x = 0; x < width_; ++x) {
        line[static_cast<std::size_t>(x)] = filled(x, y);
    }
    return line;
}

std::vector<bool> gcPicture::column(int x) const {
    std::vector<bool> line(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        line[static_cast<std::size_t>(y)] = filled(x, y);
    }
    return line;
}

int gcPicture::filledCount() const {
    int count = 0;
    // set() only ever stores 0 or 1, so this sum is the number of filled cells.
    for (std::uint8_t cell : cells_) {
        count += cell;
    }
    return count;
}

std::string gcPicture::toText() const {
    std::string text;
    // Each row needs one extra character for its '\n'; for example, 10 x 4 reserves 44.
    text.reserve(static_cast<std::size_t>((width_ + 1) * height_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            text += filled(x, y) ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}
