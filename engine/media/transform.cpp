/*
 * Resolves a transform against its parent chain, recursing to the root first, and turns the result
 * into one world matrix for drawing.
 */
#include "engine/media/transform.h"

#include <cmath>

KCTransform KCTransform::flattened() const {
    KCTransform flat = *this;
    flat.parent = nullptr;
    if (parent == nullptr) return flat;

    const KCTransform up = parent->flattened();
    flat.scaleX *= up.scaleX;
    flat.scaleY *= up.scaleY;
    flat.scaleZ *= up.scaleZ;
    // A child's position is scaled by the parent's scale, then offset by the parent's position.
    // For example, parent (100, 50) with scale 2 and child (10, 0) give (120, 50).
    flat.posX = flat.posX * up.scaleX + up.posX;
    flat.posY = flat.posY * up.scaleY + up.posY;
    if (up.rotZ != 0.0f) {
        // A child follows its parent's spin around the parent's position.
        const float c = std::cos(up.rotZ);
        const float s = std::sin(up.rotZ);
        const float dx = flat.posX - up.posX;
        const float dy = flat.posY - up.posY;
        // With a parent rotZ of pi/2 that child gives dx = 20 and dy = 0, so c = 0 and s = 1 move
        // it to (100, 70).
        flat.posX = up.posX + dx * c - dy * s;
        flat.posY = up.posY + dy * c + dx * s;
    }
    flat.rotX += up.rotX;
    flat.rotY += up.rotY;
    flat.rotZ += up.rotZ;
    return flat;
}

KS_MATRIX KCTransform::worldMatrix() const {
    const KCTransform t = flattened();
    // With row vectors the leftmost factor applies first, so the hot spot moves to the origin
    // before any scaling.
    return KS_MATRIX::translation(-t.hotX, -t.hotY, 0.0f) *
           KS_MATRIX::scaling(t.scaleX, t.scaleY, t.scaleZ) * KS_MATRIX::rotationZ(t.rotZ) *
           KS_MATRIX::rotationY(t.rotY) * KS_MATRIX::rotationX(t.rotX) *
           KS_MATRIX::translation(t.posX, t.posY, t.posZ);
}
