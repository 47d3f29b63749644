#include "kit/frame_steps.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/clock.h"
#include "engine/core/time_source.h"

namespace kit {

bool stepUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    // The limit is game time. A loaded machine draws fewer frames a second and the frame clock
    // clamps each step, so the game may have played a tenth of the real time that passed; real
    // time only bounds a game whose clock stopped. A step counts for at most a quarter second
    // (the first tick after loading measures the whole load).
    const float gameLimit = static_cast<float>(limit.count());
    const auto giveUp = std::chrono::steady_clock::now() + 20 * limit + std::chrono::seconds(120);
    float played = 0.0f;
    float lastTotal = frameClock() != nullptr ? frameClock()->total : 0.0f;
    while (played < gameLimit && std::chrono::steady_clock::now() < giveUp) {
        if (gApplication.stepFrame() != KCResult::kSuccess) return false;
        if (done()) return true;
        const float total = frameClock() != nullptr ? frameClock()->total : 0.0f;
        // A reset clock starts again from 0.
        const float step = total >= lastTotal ? total - lastTotal : total;
        played += std::min(step, 0.25f);
        lastTotal = total;
    }
    return false;
}

void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) gApplication.stepFrame();
}

int idleFor(std::uint32_t ms) {
    const std::uint32_t start = KEZ::systemMilliseconds();
    int steps = 0;
    while (KEZ::systemMilliseconds() - start < ms) {
        if (gApplication.stepFrame() != KCResult::kSuccess) break;
        ++steps;
        const std::uint32_t wait = std::min(std::max<std::uint32_t>(gApplication.nextWaitMs(), 1),
                                            ms - (KEZ::systemMilliseconds() - start));
        KEZ::sleepMilliseconds(wait);
        gApplication.addWaited(wait);  // as the loop's own wait would: the game's clock runs on
    }
    return steps;
}

}  // namespace kit
