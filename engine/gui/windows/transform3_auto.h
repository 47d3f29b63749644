// KS_TRANSFORM3_AUTO: a transform that also remembers where it sits as a fraction of the
// screen, so windows and controls authored in screen fractions can be placed on any size.
#pragma once

#include "engine/media/transform.h"

struct KS_TRANSFORM3_AUTO : KCTransform {
    float relX = 0.0f;
    float relY = 0.0f;
};
