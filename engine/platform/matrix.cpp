/*
 * Builds 4 x 4 row-vector matrices (identity, translation, axis scaling, single-axis rotations, a
 * yaw/pitch/roll rotation and a left-handed perspective projection), and multiplies and compares
 * them. Each builder starts from identity or from all zeros and overwrites only the cells it
 * needs. Products compose left to right in the order the transforms apply, which is how
 * rotationYawPitchRoll chains its three rotations. Equality is exact per element with no
 * tolerance, and isIdentity rests on it.
 */
#include "engine/platform/matrix.h"

#include <cmath>

KS_MATRIX KS_MATRIX::identity() {
    return KS_MATRIX{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

KS_MATRIX KS_MATRIX::translation(float x, float y, float z) {
    KS_MATRIX r = identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

KS_MATRIX KS_MATRIX::scaling(float x, float y, float z) {
    KS_MATRIX r = identity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

KS_MATRIX KS_MATRIX::rotationX(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    KS_MATRIX r = identity();
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

KS_MATRIX KS_MATRIX::rotationY(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    KS_MATRIX r = identity();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

KS_MATRIX KS_MATRIX::rotationZ(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    KS_MATRIX r = identity();
    r.m[0][0] = c;
    // For angle pi/2, c is near 0 and s is 1, so the point (1, 0, 0) lands at about (0, 1, 0): x
    // turns toward y.
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

KS_MATRIX KS_MATRIX::rotationYawPitchRoll(float yaw, float pitch, float roll) {
    return rotationZ(roll) * rotationX(pitch) * rotationY(yaw);
}

KS_MATRIX KS_MATRIX::perspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    const float yScale = 1.0f / std::tan(fovY * 0.5f);
    const float xScale = yScale / aspect;
    KS_MATRIX r{};
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    // With zNear 1 and zFar 11, m[2][2] is 1.1 and m[3][2] is -1.1, so z = 1 gives 0 and z = 11
    // gives 11, which the w of 11 copied through m[2][3] divides down to 1.
    r.m[2][2] = zFar / (zFar - zNear);
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    return r;
}

KS_MATRIX KS_MATRIX::operator*(const KS_MATRIX& other) const {
    KS_MATRIX r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m[i][k] * other.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

bool KS_MATRIX::operator==(const KS_MATRIX& other) const {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m[i][j] != other.m[i][j]) {
                return false;
            }
        }
    }
    return true;
}

bool KS_MATRIX::isIdentity() const { return *this == identity(); }
