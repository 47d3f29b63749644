/*
 * Keeps the shared hint seed; each step wraps in unsigned 32-bit arithmetic.
 */
#include "game/puzzle/hint_seed.h"

std::uint32_t hintSeed = 0;

std::uint32_t advanceHintSeed() {
    hintSeed = hintSeed * 1664525u + 1013904223u;
    return hintSeed;
}
