/*
 * Two composite bots animate a sprite. KCBot_Animation starts a G_ANIMATION and finishes when it
 * stops playing. KCBot_Blob first grows a transform's scale linearly from startScale toward
 * targetScale, then makes it wobble around the target with a sine divided by an exponential
 * envelope. It finishes, calling its finish hook, once elapsed time exceeds the duration.
 */
#include "engine/gui/bots/bot_animation.h"

#include <cmath>
#include <numbers>

namespace KEZ {

KCBot_Animation::KCBot_Animation(G_ANIMATION* played, float delay)
    : KCBot(delay), animation(played) {}

void KCBot_Animation::onStart() {
    if (animation == nullptr) {
        return;
    }
    animation->play();
    // A negative step plays backwards, so the bot starts from the last frame and not the first.
    animation->showFrame(animation->step < 0 ? animation->frames - 1 : 0);
}

std::int32_t KCBot_Animation::update(float delta) {
    if (animation == nullptr) {
        return KCResult::kFinished;
    }
    animation->update(delta);
    return animation->playing ? 0 : KCResult::kFinished;
}

KCBot_Blob::KCBot_Blob(KCTransform* scaled, float seconds, float amp, float freq, float damp,
                       float s0, float s1, float delay)
    : KCBot(delay), transform(scaled), duration(seconds), amplitude(amp), frequency(freq),
      damping(damp), startScale(s0), targetScale(s1) {
    // The scale is set to s0 already at construction, so the transform keeps that size during the
    // start delay.
    if (transform != nullptr) {
        transform->scaleX = s0;
        transform->scaleY = s0;
        transform->scaleZ = 1.0f;
    }
}

std::int32_t KCBot_Blob::update(float delta) {
    if (elapsed > duration) {
        callFinishHook();
        return KCResult::kFinished;
    }
    // A zero duration counts as complete from the first update.
    const float p = duration > 0.0f ? elapsed / duration : 1.0f;
    float scale = targetScale;
    if (growing) {
        // The frequency also speeds the growth. With s0 0, s1 1 and f 4 the scale reaches 1 at p
        // 0.25, and the wobble starts from the next frame.
        scale = (targetScale - startScale) * p * frequency + startScale;
        if (scale >= targetScale) {
            growing = false;
        }
    } else {
        constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
        // With damping k > 0 the envelope grows over time, so dividing by it makes the wobble
        // shrink toward the target scale.
        const float envelope = std::exp(kTwoPi * p * damping);
        // A vanishing envelope would divide by zero: the wobble has died out, rest at s1.
        const float wobble = std::fabs(envelope) < 0.001f
                                 ? 0.0f
                                 : std::sin(kTwoPi * frequency * p) * amplitude / envelope;
        scale = wobble + targetScale;
    }
    if (transform != nullptr) {
        transform->scaleX = scale;
        transform->scaleY = scale;
        transform->scaleZ = 1.0f;
    }
    // Time advances after the scale is written, so the first update draws p = 0.
    elapsed += delta;
    return 0;
}

void KCBot_Blob::stop() {
    elapsed = duration;
    if (transform != nullptr) {
        transform->scaleX = targetScale;
        transform->scaleY = targetScale;
        transform->scaleZ = 0.0f;
    }
}

}  // namespace KEZ
