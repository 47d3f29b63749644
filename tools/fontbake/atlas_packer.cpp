/*
 * Places glyph rectangles on one page by shelf packing. pack sorts them tallest first, wider first
 * among equal heights, with a stable sort so full ties keep their input order. It lays them left
 * to right and opens a new shelf below the tallest on the current one when the next would
 * overflow. packSmallest tries power-of-two pages in growing area and keeps the first that pack
 * fills. Positions are written into the caller's rectangles.
 */
#include "tools/fontbake/atlas_packer.h"

#include <algorithm>
#include <numeric>

namespace fontbake {

bool AtlasPacker::pack(std::vector<PackRect>& rects, int width, int height) const {
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first keeps shelves tight; the index makes the layout reproducible.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (rects[a].height != rects[b].height) return rects[a].height > rects[b].height;
        return rects[a].width > rects[b].width;
    });

    int x = 0, y = 0, shelfHeight = 0;
    for (size_t i : order) {
        PackRect& r = rects[i];
        // Empty rectangles take no room and are parked at the origin.
        if (r.width == 0 || r.height == 0) {
            r.x = r.y = 0;
            continue;
        }
        if (r.width > width) return false;
        // x > 0 stops a rectangle as wide as the page from opening a needless empty shelf.
        if (x > 0 && x + r.width > width) {
            y += shelfHeight + spacing_;
            x = 0;
            shelfHeight = 0;
        }
        if (y + r.height > height) return false;
        r.x = x;
        r.y = y;
        x += r.width + spacing_;
        shelfHeight = std::max(shelfHeight, r.height);
    }
    return true;
}

bool AtlasPacker::packSmallest(std::vector<PackRect>& rects, int maxSide, int& width,
                               int& height) const {
    long long area = 0;
    for (const PackRect& r : rects) {
        // Lower bound on the page area. For example, two 10 x 10 glyphs with spacing 1 need 2 * 11
        // * 11 = 242, and a 16 x 16 page (17 * 17 = 289) is still tried.
        area += static_cast<long long>(r.width + spacing_) * (r.height + spacing_);
    }
    // 16x16, 32x16, 32x32, 64x32, ...: ascending area.
    for (int h = kMinSide; h <= maxSide; h *= 2) {
        for (int w : {h, 2 * h}) {
            if (w > maxSide) continue;
            // Each rectangle claims its spacing to the right and below; the page edge needs none.
            if (static_cast<long long>(w + spacing_) * (h + spacing_) < area) continue;
            if (pack(rects, w, h)) {
                width = w;
                height = h;
                return true;
            }
        }
    }
    return false;
}

}  // namespace fontbake
