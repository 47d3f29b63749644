/*
 * Builds and edits the single quad a KC_MESH holds, and hands the mesh to the renderer. makeQuad
 * fills four vertices and points at the shared index table. It then sets the size and texture
 * coordinates through resizeQuad and setQuadTexCoords. These helpers, quadWidth and quadHeight do
 * nothing or return 0 while fewer than four vertices exist. Vertex 0 is the anchor that all sizes
 * are measured from.
 */
#include "engine/media/mesh.h"

namespace KEZ {
// Vertices run upper-left, upper-right, lower-right, lower-left, so the two triangles split the
// quad along the 0 to 2 diagonal.
const std::uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
}  // namespace KEZ

void KC_MESH::makeQuad(float w, float h) {
    vertices.assign(4, KCVertex{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f});
    vertexCount = 4;
    // Only the pointer is stored: every quad mesh shares this one static table.
    indices = KEZ::kQuadIndices;
    indexCount = 6;
    // With vertex 0 at (0, 0), w = 32 and h = 16 put vertices 1 and 2 at x = 32 and vertices 2 and
    // 3 at y = 16.
    resizeQuad(w, h);
    setQuadTexCoords(0.0f, 0.0f, 1.0f, 1.0f);
}

float KC_MESH::quadWidth() const {
    return vertices.size() < 4 ? 0.0f : vertices[1].x - vertices[0].x;
}

float KC_MESH::quadHeight() const {
    return vertices.size() < 4 ? 0.0f : vertices[3].y - vertices[0].y;
}

void KC_MESH::resizeQuad(float w, float h) {
    if (vertices.size() < 4) return;
    const float right = vertices[0].x + w;
    const float bottom = vertices[0].y + h;
    vertices[1].x = vertices[2].x = right;
    vertices[3].x = vertices[0].x;
    vertices[2].y = vertices[3].y = bottom;
    vertices[1].y = vertices[0].y;
}

void KC_MESH::setQuadTexCoords(float u0, float v0, float u1, float v1) {
    if (vertices.size() < 4) return;
    vertices[0].u = u0;
    vertices[0].v = v0;
    vertices[1].u = u1;
    vertices[1].v = v0;
    vertices[2].u = u1;
    vertices[2].v = v1;
    vertices[3].u = u0;
    vertices[3].v = v1;
}

void KC_MESH::setColor(std::uint32_t argb) {
    for (KCVertex& v : vertices) v.colour = argb;
}

void KC_MESH::submit() const {
    // vertexCount, not vertices.size(), decides whether anything is submitted.
    if (gRenderer == nullptr || vertexCount <= 0) return;
    gRenderer->world = transform != nullptr ? transform->worldMatrix() : KS_MATRIX::identity();
    gRenderer->submit(vertices.data(), texture, state, vertexCount, indices, indexCount);
}
