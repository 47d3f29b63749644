/*
 * Builds the camera's view matrix from an eye centred over the screen and three fixed axes; build
 * sets those values and then calls rebuildView, which can be called alone after the eye or axes
 * change.
 */
#include "engine/platform/camera.h"

#include <cmath>
#include <numbers>

namespace {
void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
float dot(const float a[3], float x, float y, float z) { return a[0] * x + a[1] * y + a[2] * z; }
}  // namespace

void KCCamera::build(int width, int height) {
    const float halfHeight = static_cast<float>(height) * 0.5f;
    eyeX = static_cast<float>(width) * 0.5f;
    eyeY = halfHeight;
    // pi / 8 is half of the 45 degree field. For height 600, halfHeight 300 / tan(22.5 degrees)
    // (about 0.4142) puts the eye about 724.3 away.
    eyeZ = halfHeight / std::tan(std::numbers::pi_v<float> / 8.0f);
    forward[0] = 0.0f, forward[1] = 0.0f, forward[2] = 1.0f;
    up[0] = 0.0f, up[1] = 1.0f, up[2] = 0.0f;
    // up (0, 1, 0) crossed with forward (0, 0, 1) gives right = (1, 0, 0).
    cross(up, forward, right);
    rebuildView();
}

void KCCamera::rebuildView() {
    // Look-along matrix for row vectors: the axes form the columns, the translation row
    // holds minus the eye projected on each axis.
    view = KS_MATRIX::identity();
    for (int i = 0; i < 3; ++i) {
        view.m[i][0] = right[i];
        view.m[i][1] = up[i];
        view.m[i][2] = forward[i];
    }
    // With the default axes and the eye at (400, 300, 724.3), the translation row becomes (-400,
    // -300, -724.3).
    view.m[3][0] = -dot(right, eyeX, eyeY, eyeZ);
    view.m[3][1] = -dot(up, eyeX, eyeY, eyeZ);
    view.m[3][2] = -dot(forward, eyeX, eyeY, eyeZ);
}
