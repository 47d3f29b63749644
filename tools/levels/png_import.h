// Turning a small black-and-white image into a picture.
#pragma once

#include <string>

#include "game/puzzle/nonogram/parse_error.h"
#include "game/puzzle/nonogram/picture.h"

// The largest image side accepted: bigger images are photographs, not puzzles.
constexpr int kMaxImageSide = 50;

// A pixel is filled when it is mostly opaque (alpha >= 128) and its luminance
// (0.299 R + 0.587 G + 0.114 B, 0..255) is below `threshold`.
bool importImage(const std::string& path, int threshold, gcPicture& picture, GG_PARSE_ERROR* error);
