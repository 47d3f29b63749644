/*
 * Starts composite bots after a delay. The constructor puts a KCTimer in `inner` whose callback
 * carries the bot's own address, and startStep turns it back into the bot, marks it running and
 * calls onStart. Before that point, updates only tick `inner`.
 */
#include "engine/gui/bots/bot.h"

#include <memory>

#include "engine/gui/bots/timer.h"

namespace KEZ {

KCBot::KCBot(float delay) : startDelay(delay) {
    KS_CALLBACK start;
    start.userData = reinterpret_cast<std::uintptr_t>(this);
    start.function = &KCBot::startStep;
    // The callback holds `this` as a raw integer, so the bot must stay at this address while the
    // timer runs.
    inner.push(std::make_unique<KCTimer>(delay, start));
}

std::int32_t KCBot::startStep(std::uintptr_t self) {
    auto* bot = reinterpret_cast<KCBot*>(self);
    bot->mRunning = true;
    bot->onStart();
    return 0;
}

void KCBot::callFinishHook() const { runFinishHook(finishHook); }

void KCBot::abandonInner() {
    inner.clear();
    // Clearing `inner` also removes the start timer, so a bot stopped before its delay ends never
    // gets onStart.
    mRunning = true;
}

std::int32_t KCBot::handleMessage(std::int32_t message, float, float, std::int32_t, void* data) {
    switch (message) {
    case KMessage::kUpdate:
        if (!mRunning) {
            inner.tick();
            return 0;
        }
        // `inner` ticks first, so the kind's update already sees this frame's fades or timers.
        inner.tick();
        return update(frameDelta());
    case KMessage::kSetFinishHook:
        adoptFinishHook(finishHook, data);
        return 0;
    case KMessage::kFinishNow:
        stop();
        return 0;
    default:
        return 0;
    }
}

}  // namespace KEZ
