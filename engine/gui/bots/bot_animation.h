// Composite bots that animate a sprite: KCBot_Animation plays a frame animation once from its
// first frame (its last when it runs backwards); KCBot_Blob pops a transform's scale up from
// `s0` to `s1` and lets it wobble there with a damped sine.
#pragma once

#include "engine/gui/bots/bot.h"
#include "engine/media/animation.h"
#include "engine/media/transform.h"

namespace KEZ {

class KCBot_Animation : public KCBot {
public:
    G_ANIMATION* animation = nullptr;

    KCBot_Animation(G_ANIMATION* played, float delay);

    void onStart() override;
    std::int32_t update(float delta) override;
    void stop() override {}
};

class KCBot_Blob : public KCBot {
public:
    KCTransform* transform = nullptr;
    float duration = 0.0f;   // T
    float amplitude = 0.0f;  // A
    float frequency = 0.0f;  // f
    float damping = 0.0f;    // k
    float startScale = 0.0f, targetScale = 0.0f;
    float elapsed = 0.0f;
    bool growing = true;

    KCBot_Blob(KCTransform* scaled, float seconds, float amp, float freq, float damp, float s0,
               float s1, float delay);

    std::int32_t update(float delta) override;
    void stop() override;
};

}  // namespace KEZ
