// KC_PARTICLE_SYSTEM: textured point sprites emitted from an area, moved by gravity from an
// initial velocity with a random spread, faded through three key colours over their life and
// drawn in one pass through the renderer's point-sprite path.
//
// The owner decides when emission runs (`emitting`, optionally `emitTime`) and where the area
// lies, and calls update and draw once per frame. Particles are single heap records on two
// intrusive lists; nothing else is allocated per frame once the draw scratch has grown.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/media/transform.h"
#include "engine/platform/color.h"
#include "engine/platform/renderer.h"
#include "engine/platform/texture.h"

// One live particle. Its first five fields are a KS_POINT_VERTEX.
struct KCParticle {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float size = 0.0f;
    std::uint32_t colour = 0;
    float life = 1.0f;      // remaining fraction of the lifetime: 1 at birth, falling to 0
    float lifetime = 2.0f;  // seconds
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;  // pixels per second
    KCParticle* next = nullptr;
    KCParticle* prev = nullptr;
};
static_assert(offsetof(KCParticle, colour) == offsetof(KS_POINT_VERTEX, colour));
static_assert(offsetof(KCParticle, size) == offsetof(KS_POINT_VERTEX, size));

struct KS_VECTOR3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

namespace KEZ {

class KC_PARTICLE_SYSTEM {
public:
    // Render state of a new system: blending, additive, filter 1, textured, point sprites.
    static constexpr std::uint32_t kDefaultState = 0x3416;

    std::int32_t count = 0;
    std::int32_t maxCount = 8096;
    KS_VECTOR3 gravity{0.0f, 140.0f, 0.0f};
    KS_VECTOR3 velocity{0.0f, 150.0f, 0.0f};
    float spreadAngle = 0.0f;  // radians: width of the emission cone
    KS_COLORf startColor{1.0f, 1.0f, 1.0f, 1.0f};
    KS_COLORf averColor{0.0f, 1.0f, 0.0f, 1.0f};
    KS_COLORf endColor{1.0f, 247.0f / 255.0f, 0.0f, 136.0f / 255.0f};
    std::uint32_t state = kDefaultState;
    KCParticle prototype;  // copied into every new particle
    KCParticle* live = nullptr;  // newest first
    KCParticle* dead = nullptr;  // removed during the current update
    // Places the whole system (with its parents); none: the identity. Not owned.
    KCTransform* transform = nullptr;
    float emitTime = 0.0f;  // > 0: emission stops after this much more time
    bool emitting = false;
    float frequency = 1.0f;
    float period = 1.0f;  // 1 / frequency: the least time between two emissions
    float timer = 0.0f;   // time since the last emission
    KCTexture* texture = nullptr;
    // Emission area: the rectangle (areaX0, areaY0)-(areaX1, areaY1) when areaX1 != 0, else
    // the circle of areaRadius around (areaX0, areaY0).
    float areaX0 = 0.0f, areaY0 = 0.0f, areaX1 = 0.0f, areaY1 = 0.0f, areaRadius = 0.0f;

    // `texture` null: the renderer's default texture (none without a renderer). The
    // prototype's size is the texture's height.
    explicit KC_PARTICLE_SYSTEM(KCTexture* particleTexture = nullptr);
    // Copies every setting; the copy starts without particles.
    KC_PARTICLE_SYSTEM(const KC_PARTICLE_SYSTEM& other);
    KC_PARTICLE_SYSTEM& operator=(const KC_PARTICLE_SYSTEM&) = delete;
    virtual ~KC_PARTICLE_SYSTEM();

    // Once per frame, with the frame delta: ages and moves the particles, emits at most one,
    // deletes those that died in the previous update and runs down emitTime.
    virtual void update();
    // Emits one particle when emitting, below maxCount and at least `period` after the last.
    void emit();
    // Draws the live particles through the renderer's point-sprite path.
    void draw();
    // Reads a particle description element; without a "texture" attribute nothing is read.
    virtual void load(const pugi::xml_node& element);

    // Deletes every particle.
    void clear();

protected:
    virtual void onEmit(KCParticle& particle);
    virtual void onParticle(KCParticle& particle);

private:
    std::vector<KS_POINT_VERTEX> points_;  // draw scratch, reused every frame
};

}  // namespace KEZ
