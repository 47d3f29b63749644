// KSHitRect: a rectangle hit area centred on its own transform (which usually hangs from a
// widget's transform), for widgets whose input area is not their picture.
#pragma once

#include "engine/gui/widgets/widget_support.h"
#include "engine/media/transform.h"

namespace KEZ {

struct KSHitRect {
    KCTransform transform;
    float width = 0.0f;
    float height = 0.0f;

    bool contains(float x, float y) const {
        return pointInside(transform, x, y, KS_HIT_RECT::centred(width, height));
    }
};

}  // namespace KEZ
