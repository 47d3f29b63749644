/*
 * Implements the shared widget helpers. The button queries read the global input object and give
 * false when it is null. pointInside undoes a transform's world placement to test a point in local
 * pixels. The alpha helpers turn opacity into a byte and write it into vertex colours, and the
 * texture helpers swap a quad between a named texture and the renderer's empty texture.
 */
#include "engine/gui/widgets/widget_support.h"

#include <cmath>

#include "engine/media/mesh.h"
#include "engine/media/quad.h"
#include "engine/media/texture_resource.h"
#include "engine/platform/input.h"

namespace KEZ {

namespace {
constexpr int kLeftButton = 1;
}

bool leftWentDown() { return gInput != nullptr && gInput->wentDown(kLeftButton); }
bool leftWentUp() { return gInput != nullptr && gInput->wentUp(kLeftButton); }
bool leftHeld() { return gInput != nullptr && gInput->isDown(kLeftButton); }

bool pointInside(const KCTransform& transform, float x, float y, const KS_HIT_RECT& rect) {
    const KCTransform world = transform.flattened();
    // A zero world scale would mean dividing by zero, so such a transform contains no point.
    if (world.scaleX == 0.0f || world.scaleY == 0.0f) {
        return false;
    }
    const float dx = x - world.posX;
    const float dy = y - world.posY;
    const float c = std::cos(world.rotZ);
    const float s = std::sin(world.rotZ);
    // The offset is rotated by -rotZ and then unscaled. A point 10 pixels right of an anchor
    // rotated a quarter turn at scale 2 lands at local (0, -5).
    const float localX = (dx * c + dy * s) / world.scaleX;
    const float localY = (-dx * s + dy * c) / world.scaleY;
    return localX >= rect.left && localX <= rect.right && localY >= rect.top &&
           localY <= rect.bottom;
}

std::uint8_t alphaByte(float alpha) {
    if (alpha >= 1.0f) return 255;
    if (alpha <= 0.0f) return 0;
    // For example, 0.5 gives 127.5 + 0.5, which is 128.
    return static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
}

void applyAlpha(KC_MESH& mesh, float alpha) {
    const std::uint32_t a = static_cast<std::uint32_t>(alphaByte(alpha)) << 24;
    for (KCVertex& v : mesh.vertices) {
        // The RGB bits are kept and only the top byte is replaced.
        v.colour = (v.colour & 0x00FFFFFFu) | a;
    }
}

void returnTexture(KCQuad& quad) {
    // A quad already showing the empty texture holds nothing to give back, so repeated calls do
    // nothing.
    if (quad.mesh.texture != defaultTexture()) {
        releaseTexture(quad.mesh.texture);
        quad.setTexture(defaultTexture());
    }
}

void refetchTexture(KCQuad& quad, const std::string& name) {
    // Only quads that gave their texture back fetch it again, so a texture still held is not
    // acquired twice.
    if (quad.mesh.texture == defaultTexture()) {
        quad.setTexture(acquireTexture(name));
    }
}

float textureWidth(const KCTexture* texture) {
    return texture != nullptr ? static_cast<float>(texture->width) : 0.0f;
}

float textureHeight(const KCTexture* texture) {
    return texture != nullptr ? static_cast<float>(texture->height) : 0.0f;
}

}  // namespace KEZ
