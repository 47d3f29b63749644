// A camera looking along +z at a w x h logical screen from the distance at which the z = 0
// plane fills a 45 degree vertical field of view, so 2-D drawing at z = 0 is pixel-exact.
#pragma once

#include "engine/platform/matrix.h"

class KCCamera {
public:
    KS_MATRIX view = KS_MATRIX::identity();
    float eyeX = 0.0f, eyeY = 0.0f, eyeZ = 0.0f;
    float forward[3] = {0.0f, 0.0f, 1.0f};
    float up[3] = {0.0f, 1.0f, 0.0f};
    float right[3] = {1.0f, 0.0f, 0.0f};

    // Places the eye over the centre of a w x h screen and rebuilds the view matrix.
    void build(int width, int height);
    // Rebuilds `view` from the eye and the three axes (after moving the camera).
    void rebuildView();
};
