// The game's side of the engine's callback table: configuration and start-up (onInit), the
// per-frame step (onDraw), input, focus and shutdown (onLoopEnd).
#pragma once

#include <cstdint>

namespace gcStartUp {

// The game's onMain: registers the callbacks, initialises the engine and runs the loop.
// Returns the engine's result code (100500 after a normal run).
std::int32_t onMain(std::uintptr_t);

// Registers the game's callbacks in the engine's table and asks for lazy frames (drawing only
// when something changed). onMain does this; tests that drive the loop themselves call it.
void registerCallbacks();

// The program's result after the loop: 100500 after a normal run, -112 when loading failed.
std::int32_t result();

// Milliseconds since the process started (for -timings).
double millisecondsSinceStart();

// What the frame loop drew since start (tests of the idle frame skip).
struct FrameCounters {
    std::uint64_t drawn = 0;    // frames drawn and presented
    std::uint64_t skipped = 0;  // frames left out because nothing changed
};
const FrameCounters& frameCounters();

}  // namespace gcStartUp
