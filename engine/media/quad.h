// KCQuad: a plain textured quad without XML, for widgets, fonts, windows and the loader
// screen. It shows a region of its texture, possibly stored turned by 90 degrees, and can
// step through a strip of equal cells (multi-frame widget textures) inside that region.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/media/hot_spot.h"
#include "engine/media/mesh.h"

class KCQuad {
public:
    KC_MESH mesh;
    bool ownsTransform = true;
    float regionU0 = 0.0f, regionV0 = 0.0f, regionU1 = 1.0f, regionV1 = 1.0f;
    bool rotated = false;  // the region is stored turned by 90 degrees in the texture

    // Texture-sized quad (0 x 0 without a texture) showing the whole texture in opaque white.
    // Without `transform` the quad makes and owns one; otherwise it uses the given one.
    explicit KCQuad(KCTexture* texture, KCTransform* transform = nullptr);
    KCQuad(const KCQuad&) = delete;
    KCQuad& operator=(const KCQuad&) = delete;

    KCTransform& transform() { return *mesh.transform; }
    const KCTransform& transform() const { return *mesh.transform; }

    // Shows `texture` without changing size or region.
    void setTexture(KCTexture* texture) { mesh.texture = texture; }
    // Shows the region (u0, v0)-(u1, v1) of the texture, whole, on the current quad.
    void setRegion(float u0, float v0, float u1, float v1, bool isRotated = false);
    // Moves the right and bottom vertices (vertex 0 stays).
    void setSize(float w, float h) { mesh.resizeQuad(w, h); }
    void setColor(std::uint32_t argb) { mesh.setColor(argb); }

    // The pivot of `mode` (measured from the vertices) plus (dx, dy).
    void setHotSpot(std::int32_t mode, float dx = 0.0f, float dy = 0.0f);
    // Cell k of a strip of n equal cells across the region; k >= n continues one region
    // height lower per n cells.
    void showCell(std::int32_t n, std::int32_t k);
    // One texture pixel per quad pixel, from the region's upper-left corner.
    void fitRegion();

    void draw() { mesh.submit(); }

private:
    void applyRegion();
    std::unique_ptr<KCTransform> ownTransform_;
};
