// Pictures that look drawn rather than random: the starting point of a generated puzzle,
// before its uniqueness repair.
//
// Every style builds a smooth field of numbers over the grid, made symmetric by reading each
// cell's value at its mirror image, and fills the cells with the highest values until the
// asked share is filled (so the share is met whatever the style):
//   blobs   a sum of soft elliptic bumps, a few of them negative to carve holes and waists;
//   cells   noise averaged over a window a few times: the smoothed cellular patterns of
//           caves, coasts and lichen, with one majority pass over the filled picture;
//   sprite  a coarse mirrored grid of random blocks that lean towards their neighbours,
//           fainter towards the border, like the little creatures of old games, drawn at
//           a scale that fills the grid, lone cells wiped out.
#pragma once

#include <cstdint>

#include "game/puzzle/nonogram/picture.h"
#include "game/puzzle/nonogram/seeded_random.h"

enum class GESketchStyle : std::uint8_t { Blobs, Cells, Sprite };

struct GG_SKETCH {
    GESketchStyle style = GESketchStyle::Blobs;
    double fill = 0.5;     // share of the cells filled, 0 to 1
    double feature = 0.2;  // size of the shapes as a share of the shorter side
};

// "blobs", "cells", "sprite".
const char* sketchStyleName(GESketchStyle style);

// A picture of `width` x `height` cells (both at least 1) in the sketch's style; the
// symmetry and the shapes come from `random`.
gcPicture sketchPicture(int width, int height, const GG_SKETCH& sketch, gcSeededRandom& random);
