// KC_BOT_TRANSFORM: runs every value of a transform (position, pivot, rotation, scale)
// linearly to a target. The target is the given transform in screen terms (combined with its
// parents), copied when the bot is made.
#pragma once

#include "engine/gui/bots/engine_bot.h"
#include "engine/media/transform.h"

namespace KEZ {

class KC_BOT_TRANSFORM : public KCEngineBot {
public:
    KCTransform* transform = nullptr;  // forgotten when the bot ends
    KCTransform start;
    KCTransform target;
    float duration = 0.0f;
    float elapsed = 0.0f;

    KC_BOT_TRANSFORM(KCTransform* moved, const KCTransform& to, float seconds, float startDelay);

protected:
    void onStart() override;
    std::int32_t update(float delta) override;
    void finishNow() override;
};

}  // namespace KEZ
