/*
 * KCBot_Move is one timed leg that writes x and y. KCBot_MoveLoop keeps a chain of such legs in
 * its inner list. Each leg's finish hook points back at the loop through legDone, which flips the
 * direction and pushes the next leg, starting from where the transform is now. The loop's update
 * reports finished once the inner list is empty.
 */
#include "engine/gui/bots/bot_move_loop.h"

#include <algorithm>
#include <memory>

namespace KEZ {

KCBot_Move::KCBot_Move(KCTransform* moved, KS_POINT3 from, KS_POINT3 to, float seconds,
                       float delay)
    : KCBot(delay), transform(moved), begin(from), end(to), duration(seconds) {
    if (transform != nullptr) {
        transform->posX = begin.x;
        transform->posY = begin.y;
    }
}

std::int32_t KCBot_Move::update(float delta) {
    elapsed += delta;
    // Clamping makes an overshooting last frame land exactly on `end`. A zero or negative duration
    // jumps straight to `end` on the first update.
    const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    if (transform != nullptr) {
        transform->posX = begin.x + (end.x - begin.x) * t;
        transform->posY = begin.y + (end.y - begin.y) * t;
    }
    if (elapsed >= duration) {
        callFinishHook();
        return KCResult::kFinished;
    }
    return 0;
}

void KCBot_Move::stop() { elapsed = duration; }

KCBot_MoveLoop::KCBot_MoveLoop(KCTransform* moved, float delay, float seconds, KS_POINT3 from,
                               KS_POINT3 to, float pauseBetweenLegs)
    : KCBot(delay), transform(moved), duration(seconds), begin(from), end(to),
      stepDelay(pauseBetweenLegs), currentTarget(to) {}

void KCBot_MoveLoop::pushLeg(KS_POINT3 from, KS_POINT3 to, float delay) {
    auto leg = std::make_unique<KCBot_Move>(transform, from, to, duration, delay);
    // The loop's own address travels as the hook's word and legDone casts it back, so the loop
    // must still exist when a leg finishes.
    leg->finishHook.userData = reinterpret_cast<std::uintptr_t>(this);
    leg->finishHook.function = &KCBot_MoveLoop::legDone;
    inner.push(std::move(leg));
}

void KCBot_MoveLoop::onStart() {
    mTowardsEnd = true;
    currentTarget = end;
    pushLeg(begin, end, 0.0f);
}

std::int32_t KCBot_MoveLoop::legDone(std::uintptr_t self) {
    auto* loop = reinterpret_cast<KCBot_MoveLoop*>(self);
    loop->mTowardsEnd = !loop->mTowardsEnd;
    // Example: after the first leg towards `end`, the flag turns false and the next leg heads back
    // to `begin` after `stepDelay`.
    loop->currentTarget = loop->mTowardsEnd ? loop->end : loop->begin;
    KS_POINT3 here;
    if (loop->transform != nullptr) {
        here = {loop->transform->posX, loop->transform->posY, loop->transform->posZ};
    }
    loop->pushLeg(here, loop->currentTarget, loop->stepDelay);
    // The loop's own finish hook fires once for each completed leg, not once when the loop ends.
    loop->callFinishHook();
    return 0;
}

std::int32_t KCBot_MoveLoop::update(float) {
    return inner.empty() ? KCResult::kFinished : 0;
}

void KCBot_MoveLoop::stop() { abandonInner(); }

}  // namespace KEZ
