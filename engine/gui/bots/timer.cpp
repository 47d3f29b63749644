/*
 * Counts frame time while running and fires the callback once when it reaches duration.
 */
#include "engine/gui/bots/timer.h"

namespace KEZ {

std::int32_t KCTimer::handleMessage(std::int32_t message, float, float, std::int32_t, void*) {
    if (message == KMessage::kFinishNow) {
        elapsed = duration;
        return 0;
    }
    if (message != KMessage::kUpdate || running == 0) {
        return 0;
    }
    elapsed += frameDelta();
    if (duration > elapsed) {
        return 0;
    }
    // Reset so that setting running back to 1 counts from zero again.
    running = 0;
    elapsed = 0.0f;
    runFinishHook(callback);
    return KCResult::kFinished;
}

}  // namespace KEZ
