// Driving the real application's loop from a test: whole frames, as the game's own loop runs
// them (loading runs on a thread and effects on the frame clock, so waits are on conditions).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace kit {

// Steps frames until `done`, for at most `limit` of game time (the frame clock); false when the
// loop stops first or the game's clock stops advancing for long.
bool stepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60));

void stepFrames(int frames);

// The loop at rest on simulated time (a FakeTime must be installed): runs steps as the game's
// loop does for `ms` of simulated time with no input, moving time on after each step by what the
// loop would then wait for (at least 1 ms: a step takes time too). Returns the steps run: a loop
// that blocks at rest runs few, one that polls runs one per frame.
int idleFor(std::uint32_t ms);

}  // namespace kit
