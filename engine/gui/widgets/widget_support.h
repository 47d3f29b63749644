// Small pieces every widget shares: reading the left mouse button, testing the pointer
// against a rectangle in a widget's own coordinates, fetching and giving back textures by
// name, and writing an opacity into vertex colours.
#pragma once

#include <cstdint>
#include <string>

#include "engine/media/transform.h"

class KCTexture;
class KCQuad;
struct KC_MESH;

namespace KEZ {

// A rectangle around a transform's anchor, in its unscaled, unrotated pixels.
struct KS_HIT_RECT {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

    static KS_HIT_RECT fromOrigin(float w, float h) { return {0.0f, 0.0f, w, h}; }
    static KS_HIT_RECT centred(float w, float h) { return {-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f}; }
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

// The left button went down / up in this update (false without input).
bool leftWentDown();
bool leftWentUp();
// The left button is held down now.
bool leftHeld();

// Whether the screen point (x, y), taken back through the inverse of the transform's world
// placement (parents, position, rotation, scale), lies in `rect` (edges included).
bool pointInside(const KCTransform& transform, float x, float y, const KS_HIT_RECT& rect);

// Opacity 0..1 as a colour byte: 1 and more give 255, 0 and less 0, otherwise rounded.
std::uint8_t alphaByte(float alpha);
// Writes the opacity into the alpha byte of every vertex colour.
void applyAlpha(KC_MESH& mesh, float alpha);

// Gives the quad's texture back and shows the renderer's empty texture in its place.
void returnTexture(KCQuad& quad);
// Fetches `name` again when the quad shows the empty texture (given back earlier).
void refetchTexture(KCQuad& quad, const std::string& name);

float textureWidth(const KCTexture* texture);
float textureHeight(const KCTexture* texture);

}  // namespace KEZ
