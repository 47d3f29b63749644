/*
 * Extends the base particle system. load reads four more float children after the base load, and
 * onEmit sets each new particle's size. onParticle runs from the base update after gravity and
 * movement; it grows the size and adds acceleration along and across the motion.
 */
#include "engine/media/particle_system_ex.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/callbacks.h"

namespace KEZ {

void KC_PARTICLE_SYSTEM_EX::load(const pugi::xml_node& element) {
    if (!element.attribute("texture")) return;
    KC_PARTICLE_SYSTEM::load(element);
    auto read = [&element](const char* name, float& field) {
        if (pugi::xml_node n = element.child(name)) {
            field = static_cast<float>(std::strtod(n.text().as_string(), nullptr));
        }
    };
    read("tangent", tangent);
    read("radial", radial);
    read("startSize", startSize);
    read("endSize", endSize);
}

void KC_PARTICLE_SYSTEM_EX::onEmit(KCParticle& particle) { particle.size = startSize; }

void KC_PARTICLE_SYSTEM_EX::onParticle(KCParticle& particle) {
    const float dt = frameDelta();
    // The size changes by (endSize - startSize) over one lifetime: 4 to 20 over 2 seconds adds 8
    // per second.
    particle.size += (endSize - startSize) * dt / particle.lifetime;
    const float length =
        std::sqrt(particle.vx * particle.vx + particle.vy * particle.vy + particle.vz * particle.vz);
    float ux = particle.vx, uy = particle.vy, uz = particle.vz;
    // A stopped particle has no direction, so the unit vector stays zero and neither acceleration
    // acts.
    if (length != 0.0f) {
        ux /= length;
        uy /= length;
        uz /= length;
    }
    particle.vx += ux * radial * dt;
    particle.vy += uy * radial * dt;
    particle.vz += uz * radial * dt;
    particle.vx += -uy * tangent * dt;
    particle.vy += ux * tangent * dt;
    particle.vz += uz * tangent * dt;
}

}  // namespace KEZ
