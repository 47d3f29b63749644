// KC_MESH: vertices, indices, texture and render-state word of something drawn through the
// renderer's batching, with the transform that places it. Sprites and quads keep one quad
// here (four vertices, the shared six indices); the helpers below edit that quad.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/media/transform.h"
#include "engine/platform/renderer.h"

namespace KEZ {
// Alpha blending, anisotropic filtering, textured triangles, camera B, clamped addressing.
constexpr std::uint32_t kSpriteState = 0x2432;
// The two triangles of every quad: 0 1 2 and 0 2 3 (shared by all sprites and quads).
extern const std::uint16_t kQuadIndices[6];
}  // namespace KEZ

struct KC_MESH {
    std::vector<KCVertex> vertices;
    std::int32_t vertexCount = 0;
    const std::uint16_t* indices = nullptr;  // not owned
    std::int32_t indexCount = 0;
    KCTexture* texture = nullptr;  // not owned (the renderer and the repository own textures)
    std::uint32_t state = KEZ::kSpriteState;
    KCTransform* transform = nullptr;  // not owned by the mesh

    // Makes the mesh one w x h quad with its upper-left corner at the origin, texture
    // coordinates (0, 0)-(1, 1), opaque white, z = 0, and the shared quad indices.
    void makeQuad(float w, float h);

    // Quad size as its vertices say: vertex 1 x - vertex 0 x, vertex 3 y - vertex 0 y.
    float quadWidth() const;
    float quadHeight() const;
    // Moves the right-hand vertices to vertex 0 x + w and the bottom ones to vertex 0 y + h.
    void resizeQuad(float w, float h);
    // Texture coordinates: vertex 0 (u0, v0), 1 (u1, v0), 2 (u1, v1), 3 (u0, v1).
    void setQuadTexCoords(float u0, float v0, float u1, float v1);
    // Writes the ARGB colour into every vertex.
    void setColor(std::uint32_t argb);

    // Sets the renderer's world matrix from the transform (identity without one) and submits
    // the mesh. Does nothing without a renderer or without vertices.
    void submit() const;
};
