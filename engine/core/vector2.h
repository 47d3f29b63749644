// KS_VECTOR2: two floats, the engine's 2-D point, size and pair value.
#pragma once

struct KS_VECTOR2 {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const KS_VECTOR2&, const KS_VECTOR2&) = default;
};
