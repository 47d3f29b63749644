// KCTransform: where a drawable sits. A pivot (hot spot) in the drawable's own pixels, then
// scale, rotation and position, optionally relative to a parent transform, which is how GUI
// objects, bots and effects move and nest what they draw.
#pragma once

#include "engine/platform/matrix.h"

struct KCTransform {
    float hotX = 0.0f, hotY = 0.0f, hotZ = 0.0f;  // hotZ is carried but not used when drawing
    float rotX = 0.0f, rotY = 0.0f, rotZ = 0.0f;  // radians
    float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
    float posX = 0.0f, posY = 0.0f, posZ = 0.0f;
    KCTransform* parent = nullptr;  // not owned

    // The values in screen terms: scale, position and rotation combined with every parent up
    // the chain (the root first). The hot spot stays this transform's own; the result has no
    // parent.
    KCTransform flattened() const;

    // The row-vector matrix of the flattened transform: move the hot spot to the origin,
    // scale, rotate about z, y, then x, and move to the position.
    KS_MATRIX worldMatrix() const;
};
