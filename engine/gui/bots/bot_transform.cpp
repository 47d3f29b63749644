/*
 * Interpolates twelve values of a transform from their state when the bot starts to a flattened
 * target. Both update and finishNow walk the same table of member pointers. The bot finishes on
 * the first update whose elapsed time exceeds the duration, snapping every value to the target
 * before it does.
 */
#include "engine/gui/bots/bot_transform.h"

namespace KEZ {

namespace {

// The twelve animated values, leaving the parent link alone.
constexpr float KCTransform::*kValues[] = {
    &KCTransform::hotX,   &KCTransform::hotY,   &KCTransform::hotZ,   &KCTransform::rotX,
    &KCTransform::rotY,   &KCTransform::rotZ,   &KCTransform::scaleX, &KCTransform::scaleY,
    &KCTransform::scaleZ, &KCTransform::posX,   &KCTransform::posY,   &KCTransform::posZ};

}  // namespace

// A non-positive `seconds` becomes 1 s, so the division in update never divides by zero.
KC_BOT_TRANSFORM::KC_BOT_TRANSFORM(KCTransform* moved, const KCTransform& to, float seconds,
                                   float startDelay)
    : KCEngineBot("bot_transform", startDelay), transform(moved), target(to.flattened()),
      duration(seconds > 0.0f ? seconds : 1.0f) {
    startIfNoDelay();
}

void KC_BOT_TRANSFORM::onStart() {
    if (transform != nullptr) {
        // The whole transform is copied, but only the twelve listed values are read from it.
        start = *transform;
    }
}

std::int32_t KC_BOT_TRANSFORM::update(float delta) {
    elapsed += delta;
    if (elapsed > duration) {
        finishNow();
        return KCResult::kFinished;
    }
    if (transform != nullptr) {
        const float t = elapsed / duration;
        for (auto value : kValues) {
            (*transform).*value = start.*value + (target.*value - start.*value) * t;
        }
    }
    return 0;
}

void KC_BOT_TRANSFORM::finishNow() {
    if (transform != nullptr) {
        for (auto value : kValues) {
            (*transform).*value = target.*value;
        }
    }
    transform = nullptr;
    // With the transform dropped and `elapsed` past `duration`, later updates write nothing.
    elapsed = duration + 1.0f;
    callFinishHook();
}

}  // namespace KEZ
