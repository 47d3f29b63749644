// KCBot: the base of composite bots. Each owns a bot list of its own (`inner`) and starts
// after a delay counted by a KCTimer in that list; once started, every update ticks `inner`
// and then runs the kind's `update`. Message 45 calls `stop`, which decides how the bot ends
// (most finish at their next update).
#pragma once

#include "engine/core/callbacks.h"
#include "engine/gui/bots/base.h"
#include "engine/gui/bots/bot_list.h"

namespace KEZ {

class KCBot : public KC_BASE {
public:
    KS_CALLBACK finishHook;
    KCBotList inner;
    float startDelay = 0.0f;

    explicit KCBot(float delay);

    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z,
                               void* data) override;

    bool running() const { return mRunning; }

    virtual void onStart() {}
    virtual std::int32_t update(float delta) = 0;
    virtual void stop() = 0;

protected:
    void callFinishHook() const;
    // Ends the bot early: drops whatever `inner` holds (the start timer included) and counts
    // as started, so `update` runs at the next tick and can report the end.
    void abandonInner();

private:
    static std::int32_t startStep(std::uintptr_t self);
    bool mRunning = false;
};

}  // namespace KEZ
