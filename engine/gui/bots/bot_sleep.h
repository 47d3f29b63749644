// Waiting bots: KC_BOT_SLEEP calls its finish hook after a time; KT_BOT_SLEEP<T> also copies
// a value kept since construction into a target when the time is up (windows use it to make
// a window appear or vanish at once after a delay).
#pragma once

#include "engine/gui/bots/engine_bot.h"

namespace KEZ {

class KC_BOT_SLEEP : public KCEngineBot {
public:
    float time = 0.0f;

    KC_BOT_SLEEP(float seconds, KS_CALLBACK onFinish = {});

protected:
    std::int32_t update(float delta) override;
    void finishNow() override;
};

template <class T>
class KT_BOT_SLEEP : public KCEngineBot {
public:
    T* target = nullptr;
    T value;
    float time = 0.0f;

    KT_BOT_SLEEP(T* into, const T& copied, float seconds)
        : KCEngineBot("bot_sleep_template", 0.0f), target(into), value(copied), time(seconds) {
        startIfNoDelay();
    }

protected:
    std::int32_t update(float delta) override {
        time -= delta;
        if (time > 0.0f) {
            return 0;
        }
        if (target != nullptr) {
            *target = value;
        }
        callFinishHook();
        return KCResult::kFinished;
    }
};

}  // namespace KEZ
