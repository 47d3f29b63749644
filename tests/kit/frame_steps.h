// Driving the real application's loop from a test: whole frames, as the game's own loop runs
// them (loading runs on a thread and effects on the frame clock, so waits are on conditions).
#pragma once

#include <chrono>
#include <functional>

namespace kit {

// Steps frames until `done`, for at most `limit` of game time (the frame clock); false when the
// loop stops first or the game's clock stops advancing for long.
bool stepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60));

void stepFrames(int frames);

}  // namespace kit
