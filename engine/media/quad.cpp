/*
 * Builds a textured quad on a KC_MESH and maps texture regions onto its four vertices. The
 * constructor sizes the quad to the texture. Without a given transform it makes and owns one, so
 * transform() always has a target. The region fields are the reference that showCell and fitRegion
 * write texture coordinates from. A rotated region assigns its corners a quarter turn round from
 * the order setQuadTexCoords uses.
 */
#include "engine/media/quad.h"

KCQuad::KCQuad(KCTexture* texture, KCTransform* transform) {
    if (transform == nullptr) {
        ownTransform_ = std::make_unique<KCTransform>();
        transform = ownTransform_.get();
    }
    // The flag mirrors whether ownTransform_ holds a transform; the unique_ptr, not the flag,
    // frees it.
    ownsTransform = ownTransform_ != nullptr;
    mesh.transform = transform;
    mesh.texture = texture;
    const float w = texture != nullptr ? static_cast<float>(texture->width) : 0.0f;
    const float h = texture != nullptr ? static_cast<float>(texture->height) : 0.0f;
    mesh.makeQuad(w, h);
    applyRegion();
}

void KCQuad::setRegion(float u0, float v0, float u1, float v1, bool isRotated) {
    regionU0 = u0, regionV0 = v0, regionU1 = u1, regionV1 = v1;
    rotated = isRotated;
    applyRegion();
}

void KCQuad::applyRegion() {
    std::vector<KCVertex>& v = mesh.vertices;
    if (!rotated) {
        mesh.setQuadTexCoords(regionU0, regionV0, regionU1, regionV1);
        return;
    }
    // The region is read turned: vertex 0 (upper-left) takes the region's lower-left corner (u0,
    // v1), vertex 1 the region's upper-left, and so on round the quad.
    v[0].u = regionU0, v[0].v = regionV1;
    v[1].u = regionU0, v[1].v = regionV0;
    v[2].u = regionU1, v[2].v = regionV0;
    v[3].u = regionU1, v[3].v = regionV1;
}

void KCQuad::setHotSpot(std::int32_t mode, float dx, float dy) {
    // The pivot comes from the current vertex size, so a new size must be set before the hot spot
    // for the two to match.
    const KS_VECTOR2 pivot = KEZ::hotSpotPivot(mode, mesh.quadWidth(), mesh.quadHeight());
    transform().hotX = pivot.x + dx;
    transform().hotY = pivot.y + dy;
}

void KCQuad::showCell(std::int32_t n, std::int32_t k) {
    if (n <= 0) return;  // no strip to step through
    std::vector<KCVertex>& v = mesh.vertices;
    const float du = regionU1 - regionU0;
    const float dv = regionV1 - regionV0;
    // Column k % n, row k / n. With n 4 and k 6, this is column 2 and row 1: u runs from u0 + du/2
    // to u0 + 3du/4, and v from v0 + dv to v0 + 2dv.
    const float c = static_cast<float>(k % n);
    const float r = static_cast<float>(k / n);
    const float cells = static_cast<float>(n);
    if (!rotated) {
        const float left = regionU0 + du * c / cells;
        const float right = regionU0 + du * (c + 1.0f) / cells;
        const float top = regionV0 + dv * r;
        const float bottom = regionV0 + dv * (r + 1.0f);
        mesh.setQuadTexCoords(left, top, right, bottom);
        return;
    }
    // In a rotated region the row steps along u, and the column steps along v counted up from the
    // region's bottom, matching applyRegion's turned corners.
    v[0].u = v[1].u = regionU0 + du * r;
    v[2].u = v[3].u = regionU0 + du * (r + 1.0f);
    v[1].v = v[2].v = regionV0 + dv * (1.0f - (c + 1.0f) / cells);
    v[0].v = v[3].v = regionV0 + dv * (1.0f - c / cells);
}

void KCQuad::fitRegion() {
    if (mesh.texture == nullptr || mesh.texture->width <= 0 || mesh.texture->height <= 0) return;
    std::vector<KCVertex>& v = mesh.vertices;
    // The quad size is truncated to whole pixels before the ratios. A 100 x 50 quad on a 200 x 200
    // texture with the full region shows u 0 to 0.5 and v 0 to 0.25.
    const float w = static_cast<float>(static_cast<std::int32_t>(v[1].x - v[0].x));
    const float h = static_cast<float>(static_cast<std::int32_t>(v[2].y - v[0].y));
    const float tw = static_cast<float>(mesh.texture->width);
    const float th = static_cast<float>(mesh.texture->height);
    const float du = regionU1 - regionU0;
    const float dv = regionV1 - regionV0;
    if (!rotated) {
        v[0].u = v[3].u = regionU0;
        v[0].v = v[1].v = regionV0;
        v[1].u = v[2].u = regionU0 + du * w / tw;
        v[2].v = v[3].v = regionV0 + dv * h / th;
        return;
    }
    v[0].u = v[1].u = regionU0;
    v[1].v = v[2].v = regionV0 + dv * (1.0f - w / tw);
    v[2].u = v[3].u = regionU0 + du * h / th;
    v[0].v = v[3].v = regionV1;
}
