/*
 * Adds up frame deltas until they reach the duration, then calls the finish hook and reports
 * KCResult::kFinished. stop sets `elapsed` to `duration`, so the next update finishes.
 */
#include "engine/gui/bots/bot_tick.h"

namespace KEZ {

KCBot_Tick::KCBot_Tick(float seconds, float delay) : KCBot(delay), duration(seconds) {}

std::int32_t KCBot_Tick::update(float delta) {
    elapsed += delta;
    if (duration <= elapsed) {
        callFinishHook();
        return KCResult::kFinished;
    }
    return 0;
}

void KCBot_Tick::stop() { elapsed = duration; }

}  // namespace KEZ
