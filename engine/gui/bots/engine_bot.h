// KCEngineBot: what the self-contained engine bots (the KC_BOT_ kinds) share.
//
// Every engine bot runs before anything a game adds (priority 3.4e38), is never drawn
// (drawGroup 0), keeps a finish hook that message 38 replaces, and may wait `delay` seconds
// of frame time before it starts. A bot starts at construction when it has no delay,
// otherwise in the update in which the delay runs out; that update does nothing else.
#pragma once

#include "engine/core/callbacks.h"
#include "engine/gui/bots/base.h"

namespace KEZ {

class KCEngineBot : public KC_BASE {
public:
    KS_CALLBACK finishHook;
    float delay = 0.0f;

    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z,
                               void* data) override;

    bool started() const { return mStarted; }

protected:
    KCEngineBot(const char* botName, float startDelay);

    // Derived constructors call this last: it starts the bot at once when there is no delay.
    void startIfNoDelay();
    void callFinishHook() const;

    // Captures the start state.
    virtual void onStart() {}
    // One frame of work after the start; returns 0 or KCResult::kFinished.
    virtual std::int32_t update(float delta) = 0;
    // Message 45. Bots that do not react keep the default.
    virtual void finishNow() {}

private:
    bool mStarted = false;
};

}  // namespace KEZ
