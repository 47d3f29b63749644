#include "engine/gui/bots/engine_bot.h"

namespace KEZ {

KCEngineBot::KCEngineBot(const char* botName, float startDelay) : delay(startDelay) {
    name = botName;
    priority = kEngineBotPriority;
    drawGroup = 0;
}

void KCEngineBot::startIfNoDelay() {
    if (!mStarted && delay <= 0.0f) {
        mStarted = true;
        onStart();
    }
}

void KCEngineBot::callFinishHook() const { runFinishHook(finishHook); }

std::int32_t KCEngineBot::handleMessage(std::int32_t message, float, float, std::int32_t,
                                        void* data) {
    switch (message) {
    case KMessage::kUpdate:
        if (!mStarted) {
            delay -= frameDelta();
            if (delay <= 0.0f) {
                mStarted = true;
                onStart();
            }
            return 0;
        }
        return update(frameDelta());
    case KMessage::kSetFinishHook:
        adoptFinishHook(finishHook, data);
        return 0;
    case KMessage::kFinishNow:
        // The end state needs no start state, and a bot cut short during its delay must not
        // wait out the rest of it before finishing.
        mStarted = true;
        finishNow();
        return 0;
    default:
        return 0;
    }
}

}  // namespace KEZ
