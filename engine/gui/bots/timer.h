// KCTimer: calls a callback once after `duration` seconds of frame time, then finishes.
#pragma once

#include "engine/core/callbacks.h"
#include "engine/gui/bots/base.h"

namespace KEZ {

class KCTimer : public KC_BASE {
public:
    KS_CALLBACK callback;  // called with its own user-data word when the time is up
    float duration = 0.0f;
    float elapsed = 0.0f;
    std::uint8_t running = 1;

    KCTimer() = default;
    KCTimer(float seconds, KS_CALLBACK onElapsed) : callback(onElapsed), duration(seconds) {}

    // Message 1 counts frame time and fires (then answers KCResult::kFinished); message 45
    // makes it fire at the next update.
    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z,
                               void* data) override;
};

}  // namespace KEZ
