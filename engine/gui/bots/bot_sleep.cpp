/*
 * Counts the time down by each frame's delta and calls the finish hook once it reaches zero or
 * below, returning KCResult::kFinished. finishNow zeroes the time and calls the hook without
 * waiting.
 */
#include "engine/gui/bots/bot_sleep.h"

namespace KEZ {

KC_BOT_SLEEP::KC_BOT_SLEEP(float seconds, KS_CALLBACK onFinish)
    : KCEngineBot("bot_sleep", 0.0f), time(seconds) {
    finishHook = onFinish;
    startIfNoDelay();
}

std::int32_t KC_BOT_SLEEP::update(float delta) {
    time -= delta;
    if (time > 0.0f) {
        return 0;
    }
    time = 0.0f;
    callFinishHook();
    return KCResult::kFinished;
}

void KC_BOT_SLEEP::finishNow() {
    time = 0.0f;
    callFinishHook();
}

}  // namespace KEZ
