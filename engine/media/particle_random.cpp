/*
 * Keeps the one generator state that all particle draws share. Each draw advances it once, so
 * restoring a seed replays the same sequence.
 */
#include "engine/media/particle_random.h"

namespace KEZ {
namespace {

std::uint32_t gSeed = 0;

std::uint32_t advance() {
    gSeed = gSeed * 1664525u + 1013904223u;
    return gSeed;
}

}  // namespace

std::uint32_t particleSeed() { return gSeed; }

void setParticleSeed(std::uint32_t seed) { gSeed = seed; }

float randomFraction() { return static_cast<float>(advance() >> 16) / 65535.0f; }

std::int32_t randomInteger() { return static_cast<std::int32_t>(advance() & 0x7FFFFFFFu); }

}  // namespace KEZ
