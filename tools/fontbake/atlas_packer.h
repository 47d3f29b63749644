// Places glyph rectangles on one atlas page: shelves filled left to right, tallest first.
// Glyph sets are small (a few hundred) and mostly of one height, where shelves waste little.
#pragma once

#include <vector>

namespace fontbake {

struct PackRect {
    int width = 0;
    int height = 0;
    int x = 0;  // set by packing; empty rectangles stay at (0, 0)
    int y = 0;
};

class AtlasPacker {
public:
    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 8192;

    explicit AtlasPacker(int spacing) : spacing_(spacing) {}

    // Packs into exactly width x height; false (positions unspecified) if they do not fit.
    bool pack(std::vector<PackRect>& rects, int width, int height) const;

    // Packs into the smallest power-of-two page (square, or twice as wide as high) up to
    // `maxSide` on a side; reports the size chosen.
    bool packSmallest(std::vector<PackRect>& rects, int maxSide, int& width, int& height) const;

private:
    int spacing_;
};

}  // namespace fontbake
