// 4 x 4 float matrices for row vectors (p' = p * M), the convention the engine's transforms,
// cameras and projection are written in. Translation lives in the bottom row.
//
// Only the renderer converts these into OpenGL's clip space (see renderer.cpp); everything
// else stays in this convention.
#pragma once

struct KS_MATRIX {
    float m[4][4];

    static KS_MATRIX identity();
    static KS_MATRIX translation(float x, float y, float z);
    static KS_MATRIX scaling(float x, float y, float z);
    // Rotations about one axis, angle in radians, in the Direct3D sense (left-handed).
    static KS_MATRIX rotationX(float angle);
    static KS_MATRIX rotationY(float angle);
    static KS_MATRIX rotationZ(float angle);
    // Roll about z, then pitch about x, then yaw about y.
    static KS_MATRIX rotationYawPitchRoll(float yaw, float pitch, float roll);
    // Left-handed perspective: vertical field of view, width / height, near and far planes;
    // depth maps to [0, 1] over [near, far].
    static KS_MATRIX perspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

    // this * other: first this transform, then other.
    KS_MATRIX operator*(const KS_MATRIX& other) const;
    bool operator==(const KS_MATRIX& other) const;

    // Row vector (x, y, z, 1) times this matrix, keeping x, y, z (affine use).
    void transformPoint(float& x, float& y, float& z) const {
        const float ox = x, oy = y, oz = z;
        x = ox * m[0][0] + oy * m[1][0] + oz * m[2][0] + m[3][0];
        y = ox * m[0][1] + oy * m[1][1] + oz * m[2][1] + m[3][1];
        z = ox * m[0][2] + oy * m[1][2] + oz * m[2][2] + m[3][2];
    }
    bool isIdentity() const;
};
