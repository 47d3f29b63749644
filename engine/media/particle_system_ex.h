// KC_PARTICLE_SYSTEM_EX: a particle system whose particles grow from startSize to endSize over
// their life and accelerate along (radial) and across (tangent) their direction of motion.
#pragma once

#include "engine/media/particle_system.h"

namespace KEZ {

class KC_PARTICLE_SYSTEM_EX : public KC_PARTICLE_SYSTEM {
public:
    float startSize = 4.0f;
    float endSize = 20.0f;
    float tangent = 0.0f;  // pixels per second^2 across the motion: turns it
    float radial = 0.0f;   // pixels per second^2 along the motion: speeds up or slows down

    using KC_PARTICLE_SYSTEM::KC_PARTICLE_SYSTEM;

    // Also reads the children "tangent", "radial", "startSize" and "endSize".
    void load(const pugi::xml_node& element) override;

protected:
    void onEmit(KCParticle& particle) override;
    void onParticle(KCParticle& particle) override;
};

}  // namespace KEZ
