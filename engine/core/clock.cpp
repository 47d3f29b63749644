/*
 * Implements the delta clock over the system millisecond counter. reset makes every stored time
 * the present moment, and each tick measures from the one before.
 */
#include "engine/core/clock.h"

#include "engine/core/time_source.h"

void KCClock::reset() {
    const std::uint32_t now = KEZ::systemMilliseconds();
    startTime = now;
    tickTime = now;
    lastTime = now;
    total = 0.0f;
    delta = 0.0f;
}

float KCClock::tick(std::uint32_t waitedMs) {
    const std::uint32_t now = KEZ::systemMilliseconds();
    // Unsigned subtraction: a counter that wrapped since the last tick still gives the
    // small positive difference.
    const std::uint32_t elapsed = now - lastTime;
    // Only time that really passed can count as waited: asking for 50 ms when 30 elapsed treats
    // all 30 as waiting.
    const std::uint32_t waited = waitedMs < elapsed ? waitedMs : elapsed;
    tickTime = now;
    lastTime = now;
    delta = static_cast<float>(static_cast<double>(elapsed - waited) / 1000.0);
    // Example: with maxStep 0.1, 500 ms elapsed and 20 waited, 0.48 is clamped to 0.1, and adding
    // 0.02 gives 0.12.
    if (maxStep != 0.0f && delta > maxStep) {
        delta = maxStep;
    }
    if (waited != 0) delta += static_cast<float>(static_cast<double>(waited) / 1000.0);
    if (out != nullptr) {
        *out = delta;
    }
    total += delta;
    return delta;
}
