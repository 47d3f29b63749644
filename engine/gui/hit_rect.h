// KSHitRect: a rectangle hit area centred on its own transform (which usually hangs from a
// widget's transform). Tests ignore rotation: the rectangle is scaled by the world scale.
#pragma once

#include "engine/media/transform.h"

namespace KEZ {

struct KSHitRect {
    KCTransform transform;
    float width = 0.0f;
    float height = 0.0f;

    bool contains(float x, float y) const {
        const KCTransform world = transform.flattened();
        const float halfW = width * 0.5f * world.scaleX;
        const float halfH = height * 0.5f * world.scaleY;
        return world.posX - halfW <= x && x <= world.posX + halfW && world.posY - halfH <= y &&
               y <= world.posY + halfH;
    }
};

}  // namespace KEZ
