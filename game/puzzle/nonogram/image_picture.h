// The one rule that turns an image into a nonogram picture, shared by the level tool's image
// import and the player's own puzzle folder, so that an image reads the same in both.
#pragma once

#include <cstdint>

#include "game/puzzle/nonogram/picture.h"

// The luminance below which an opaque pixel is ink when nothing else is asked for.
constexpr int kDefaultInkThreshold = 128;

// `rgba` holds width x height pixels of four bytes, top row first. A pixel is filled when it
// is mostly opaque (alpha >= 128) and its luminance (0.299 R + 0.587 G + 0.114 B, 0..255) is
// below `threshold`.
gcPicture pictureFromPixels(const std::uint8_t* rgba, int width, int height, int threshold = kDefaultInkThreshold);
