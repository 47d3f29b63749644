// The pseudo-random numbers of every particle system in the process: one linear congruential
// generator (seed x 1664525 + 1013904223, modulo 2^32) advanced before each draw. One shared
// sequence keeps runs repeatable from a known seed. Main thread only.
#pragma once

#include <cstdint>

namespace KEZ {

// The generator's state; 0 at start.
std::uint32_t particleSeed();
void setParticleSeed(std::uint32_t seed);

// (seed >> 16) / 65535 after advancing: 0 to 1, both ends included.
float randomFraction();
// seed & 0x7FFFFFFF after advancing.
std::int32_t randomInteger();

}  // namespace KEZ
