// Turning a small black-and-white image into a picture.
#pragma once

#include <string>

#include "game/puzzle/nonogram/parse_error.h"
#include "game/puzzle/nonogram/picture.h"

// The largest image side accepted: bigger images are photographs, not puzzles.
constexpr int kMaxImageSide = 50;

// Pixels become cells by `pictureFromPixels` (image_picture.h), the rule the game uses too.
// A file whose chunks claim more bytes than it holds is refused before anything is decoded.
bool importImage(const std::string& path, int threshold, gcPicture& picture, GG_PARSE_ERROR* error);
