// The process-wide seed of hint choices.
//
// One value for the whole run: it starts at 0, is not reset per level, and the level start
// window reseeds it from the clock so that hint picks differ between level plays.
#pragma once

#include <cstdint>

extern std::uint32_t hintSeed;

// One step of the linear congruential sequence (unsigned 32-bit, wrapping); returns the new seed.
std::uint32_t advanceHintSeed();
