/*
 * Converts an RGBA pixel buffer into a filled/empty picture by testing each pixel's opacity and
 * luminance against a threshold.
 */
#include "game/puzzle/nonogram/image_picture.h"

#include <cstddef>

gcPicture pictureFromPixels(const std::uint8_t* rgba, int width, int height, int threshold) {
    gcPicture picture(width, height);
    // A null buffer or an empty picture is returned as built, and no pixel is read.
    if (rgba == nullptr || picture.empty()) {
        return picture;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rgba + 4 * (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
            const double luminance = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            picture.set(x, y, p[3] >= 128 && luminance < threshold);
        }
    }
    return picture;
}
