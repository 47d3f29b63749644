#include "kit/frame_steps.h"

#include "engine/core/application.h"
#include "engine/core/callbacks.h"

namespace kit {

bool stepUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (gApplication.stepFrame() != KCResult::kSuccess) return false;
        if (done()) return true;
    }
    return false;
}

void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) gApplication.stepFrame();
}

}  // namespace kit
