/*
 * Builds a generated picture in three steps: a style-specific draw fills a Field of doubles, the
 * field is made symmetric under a weighted random choice of symmetry, and threshold() turns the
 * highest values into filled cells. The Cells style is symmetrized before its blurs, while the
 * other two styles are symmetrized after drawing. After thresholding, Cells gets a majority pass
 * and Sprite a lone-cell pass. Both passes read an untouched picture and write a separate one, and
 * both treat the symmetric images of a cell alike.
 */
#include "game/puzzle/nonogram/picture_sketch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Mirror is left-right, MirrorBoth is left-right plus top-bottom, and Turn is a half turn about
// the centre, as read off symmetrize().
enum class Symmetry { None, Mirror, MirrorBoth, Turn };

class Field {
public:
    // The field is row-major like gcPicture and starts at all zeros. Sizes are used as given;
    // sketchPicture passes at least 1.
    Field(int width, int height) : width_(width), height_(height), values_(at(width) * at(height), 0.0) {}

    double& operator()(int x, int y) { return values_[at(x + y * width_)]; }
    double operator()(int x, int y) const { return values_[at(x + y * width_)]; }

    // Every cell takes the value of its image in the part the symmetry keeps.
    void symmetrize(Symmetry symmetry) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                int sx = x;
                int sy = y;
                switch (symmetry) {
                    case Symmetry::None: break;
                    // The right half reads from the left half. With a width of 7, x = 5 reads x =
                    // 1 and the middle column 3 reads itself. Each source cell maps to itself, so
                    // copying in place never reads a value that was already overwritten.
                    case Symmetry::Mirror: sx = std::min(x, width_ - 1 - x); break;
                    case Symmetry::MirrorBoth:
                        sx = std::min(x, width_ - 1 - x);
                        sy = std::min(y, height_ - 1 - y);
                        break;
                    case Symmetry::Turn:
                        // Of each pair of cells swapped by a half turn, the one later in row-major
                        // order copies the earlier one, which maps to itself and so keeps its
                        // value. For example, in a 4 x 3 field, (3, 2) at index 11 takes (0, 0) at
                        // index 0.
                        if (x + y * width_ > (width_ - 1 - x) + (height_ - 1 - y) * width_) {
                            sx = width_ - 1 - x;
                            sy = height_ - 1 - y;
                        }
                        break;
                }
                (*this)(x, y) = (*this)(sx, sy);
            }
        }
    }

    // The mean over a (2r + 1)-square window, clipped at the border. Symmetric, so a
    // symmetric field stays symmetric.
    void blur(int radius) {
        std::vector<double> next(values_.size());
        // The square mean is computed as two one-dimensional passes, rows then columns, through
        // the buffer `next`. After the second swap, values_ holds the result.
        for (int pass = 0; pass < 2; ++pass) {
            const bool rows = pass == 0;
            for (int y = 0; y < height_; ++y) {
                for (int x = 0; x < width_; ++x) {
                    double sum = 0;
                    int count = 0;
                    for (int d = -radius; d <= radius; ++d) {
                        const int nx = rows ? x + d : x;
                        const int ny = rows ? y : y + d;
                        if (nx >= 0 && nx < width_ && ny >= 0 && ny < height_) {
                            sum += (*this)(nx, ny);
                            ++count;
                        }
                    }
                    // count is at least 1 because d = 0 is always inside the grid. Near a border
                    // fewer cells are averaged; with radius 2 at x = 0, the row pass averages 3
                    // cells.
                    next[at(x + y * width_)] = sum / count;
                }
            }
            values_.swap(next);
        }
    }

    // Fills the cells with the highest values, `fill` of them in share (ties all go in).
    gcPicture threshold(double fill) const {
        std::vector<double> sorted = values_;
        const std::size_t count = sorted.size();
        // The share is rounded to a cell count; for example, 0.3 of 100 cells gives 30.
        const auto filled = static_cast<std::size_t>(std::lround(std::clamp(fill, 0.0, 1.0) * static_cast<double>(count)));
        gcPicture picture(width_, height_);
        // A share that rounds to zero leaves every cell empty and skips the limit lookup,
        // including on a field with no cells.
        if (filled == 0) {
            return picture;
        }
        // nth_element puts the value of rank count - filled in its sorted place. With 100 cells
        // and 30 to fill, sorted[70] becomes the limit, and every value at or above it is filled.
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count - filled), sorted.end());
        const double limit = sorted[count - filled];
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                picture.set(x, y, (*this)(x, y) >= limit);
            }
        }
        return picture;
    }

private:
    int width_;
    int height_;
    std::vector<double> values_;
};

// A cell takes the value most of its 3 x 3 neighbourhood has (itself included), which wipes
// out lone cells and one-cell notches.
gcPicture majority(const gcPicture& picture) {
    gcPicture smoothed(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            int filled = 0;
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && nx < picture.width() && ny >= 0 && ny < picture.height()) {
                        filled += picture.filled(nx, ny) ? 1 : 0;
                        ++count;
                    }
                }
            }
            // Interior cells see 9 cells, so they never tie. Edge cells see 6 and corners see 4,
            // and on a 3-to-3 or 2-to-2 split the cell keeps its own value.
            smoothed.set(x, y, 2 * filled == count ? picture.filled(x, y) : 2 * filled > count);
        }
    }
    return smoothed;
}

// Flips every cell whose neighbours across its four sides (those inside the grid) all differ
// from it: a lone dot or pinhole reads as noise. All at once, so symmetry is kept.
gcPicture withoutLoneCells(const gcPicture& picture) {
    // Checks read the original picture and flips go to the copy, so one flip cannot change a
    // neighbour's check.
    gcPicture cleaned = picture;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            bool lone = true;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && nx < picture.width() && ny >= 0 && ny < picture.height() &&
                    picture.filled(nx, ny) == picture.filled(x, y)) {
                    lone = false;
                }
            }
            if (lone) {
                cleaned.set(x, y, !picture.filled(x, y));
            }
        }
    }
    return cleaned;
}

Symmetry pickSymmetry(gcSeededRandom& random, int noneWeight, int mirrorWeight, int bothWeight, int turnWeight) {
    // The pick is cumulative. With weights 1, 6, 2, 2, a roll of 3 passes None (3 is not below 1,
    // leaving 2) and lands in Mirror (2 < 6).
    int roll = random.below(noneWeight + mirrorWeight + bothWeight + turnWeight);
    for (auto [symmetry, weight] : {std::pair{Symmetry::None, noneWeight}, std::pair{Symmetry::Mirror, mirrorWeight},
                                    std::pair{Symmetry::MirrorBoth, bothWeight}, std::pair{Symmetry::Turn, turnWeight}}) {
        if (roll < weight) {
            return symmetry;
        }
        roll -= weight;
    }
    // Reached only when the roll is not below the total of the weights.
    return Symmetry::Mirror;
}

// Soft elliptic bumps (a Gaussian each) placed anywhere; about one in three is negative.
void drawBlobs(Field& field, int width, int height, double feature, gcSeededRandom& random) {
    const double side = std::min(width, height);
    // The bump radius is the feature share of the shorter side, but never under one cell.
    const double radius = std::max(1.0, feature * side);
    const double area = static_cast<double>(width) * height;
    // There is roughly one bump per five squared radii of area, kept between 2 and 30. A 20 x 20
    // grid with feature 0.2 has radius 4 and 400 / 80 = 5 bumps.
    const int count = std::clamp(static_cast<int>(std::lround(area / (radius * radius * 5.0))), 2, 30);
    for (int i = 0; i < count; ++i) {
        // Centres range over the full extent of the cells, since cell x covers x - 0.5 to x + 0.5.
        const double cx = random.between(-0.5, width - 0.5);
        const double cy = random.between(-0.5, height - 0.5);
        // The first bump is never a hole, so at least one positive bump is drawn. Holes are 0.6
        // times the size and weigh -1.2, more than a positive bump's 0.8 to 1.2.
        const bool hole = i > 0 && random.chance(0.35);
        const double scale = hole ? 0.6 : 1.0;
        const double rx = radius * scale * random.between(0.6, 1.5);
        const double ry = radius * scale * random.between(0.6, 1.5);
        const double weight = hole ? -1.2 : random.between(0.8, 1.2);
        // Beyond three radii a bump adds less than a ten-thousandth.
        const int left = std::max(0, static_cast<int>(std::floor(cx - 3 * rx)));
        const int right = std::min(width - 1, static_cast<int>(std::ceil(cx + 3 * rx)));
        const int top = std::max(0, static_cast<int>(std::floor(cy - 3 * ry)));
        const int bottom = std::min(height - 1, static_cast<int>(std::ceil(cy + 3 * ry)));
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const double dx = (x - cx) / rx;
                const double dy = (y - cy) / ry;
                field(x, y) += weight * std::exp(-(dx * dx + dy * dy));
            }
        }
    }
    // A touch of noise roughens the outlines, so that they are not all perfect ellipses.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            field(x, y) += random.between(-0.04, 0.04);
        }
    }
}

void drawCells(Field& field, int width, int height, double feature, gcSeededRandom& random, Symmetry symmetry) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            field(x, y) = random.unit();
        }
    }
    // Symmetry is applied to the raw noise. The blur window is symmetric, so the blurred field
    // keeps that symmetry.
    field.symmetrize(symmetry);
    // For example, 30 x 20 with feature 0.2 gives 0.2 * 20 * 0.5 = 2, so the radius is 2; it is
    // never less than 1.
    const int radius = std::max(1, static_cast<int>(std::lround(feature * std::min(width, height) * 0.5)));
    field.blur(radius);
    // Applying the box mean twice weighs nearer cells more than farther ones within twice the
    // radius.
    field.blur(radius);
}

// Blocks of `scale` cells, each a random value, weaker near the border so that the figure
// sits inside the frame.
void drawSprite(Field& field, int width, int height, gcSeededRandom& random) {
    const int side = std::min(width, height);
    // The block size is the shorter side divided, in integers, by a draw from between(7, 12). A
    // side of 20 with a draw of 8 gives blocks of 2 cells, and small grids fall back to 1.
    const int scale = std::max(1, side / random.between(7, 12));
    // Rounding up lets a last partial block still cover the cells at the right and bottom edges.
    const int columns = (width + scale - 1) / scale;
    const int rows = (height + scale - 1) / scale;
    std::vector<double> blocks(at(columns) * at(rows));
    for (double& value : blocks) {
        value = random.unit();
    }
    // Each block leans towards its neighbours, so the blocks clump into limbs and bodies
    // instead of a scatter of single pixels.
    std::vector<double> leaning(blocks.size());
    for (int by = 0; by < rows; ++by) {
        for (int bx = 0; bx < columns; ++bx) {
            double sum = 0;
            int count = 0;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                if (bx + dx >= 0 && bx + dx < columns && by + dy >= 0 && by + dy < rows) {
                    sum += blocks[at(bx + dx + (by + dy) * columns)];
                    ++count;
                }
            }
            // A block keeps 40% of its own value and takes 60% of the mean of its in-grid
            // neighbour blocks.
            leaning[at(bx + by * columns)] = 0.4 * blocks[at(bx + by * columns)] + 0.6 * sum / count;
        }
    }
    blocks.swap(leaning);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // edge is the distance from the cell centre to the nearest border, as a share of half
            // the shorter side. The factor is reduced near the border and reaches 1 once edge is
            // 0.4. With side 20, cell x = 4 (edge 0.45) keeps its full value, while a border cell
            // (edge 0.05) gets 0.55 + 0.45 * 0.125, about 0.61.
            const double edge = std::min({x + 0.5, width - 0.5 - x, y + 0.5, height - 0.5 - y}) / (0.5 * side);
            // Integer division by scale picks the block holding the cell.
            field(x, y) = blocks[at(x / scale + (y / scale) * columns)] * (0.55 + 0.45 * std::min(1.0, 2.5 * edge));
        }
    }
}

}  // namespace

const char* sketchStyleName(GESketchStyle style) {
    switch (style) {
        case GESketchStyle::Blobs: return "blobs";
        case GESketchStyle::Cells: return "cells";
        case GESketchStyle::Sprite: return "sprite";
    }
    // Returned for a value outside the three enumerators.
    return "blobs";
}

gcPicture sketchPicture(int width, int height, const GG_SKETCH& sketch, gcSeededRandom& random) {
    // Sizes below 1 are raised to 1, so the field and the picture always have cells.
    width = std::max(1, width);
    height = std::max(1, height);
    Field field(width, height);
    switch (sketch.style) {
        case GESketchStyle::Blobs: {
            // The weights are for None, Mirror, MirrorBoth and Turn in that order. Blobs get a
            // left-right mirror on 6 of the 11 weight.
            const Symmetry symmetry = pickSymmetry(random, 1, 6, 2, 2);
            drawBlobs(field, width, height, sketch.feature, random);
            field.symmetrize(symmetry);
            return field.threshold(sketch.fill);
        }
        case GESketchStyle::Cells: {
            // Cells favour no symmetry or a left-right mirror equally, 4 each of 11.
            const Symmetry symmetry = pickSymmetry(random, 4, 4, 1, 2);
            drawCells(field, width, height, sketch.feature, random, symmetry);
            return majority(field.threshold(sketch.fill));
        }
        case GESketchStyle::Sprite: {
            // Sprite weights give None and Turn no share of the total of 5, leaving Mirror 4 and
            // MirrorBoth 1.
            const Symmetry symmetry = pickSymmetry(random, 0, 4, 1, 0);
            drawSprite(field, width, height, random);
            field.symmetrize(symmetry);
            return withoutLoneCells(field.threshold(sketch.fill));
        }
    }
    // For a style outside the enum the field is still all zero. Every value then ties at limit 0,
    // so any positive share fills the whole grid.
    return field.threshold(sketch.fill);
}
