// Timed composite bots: KCBot_Tick waits its duration and calls the finish hook;
// KCBot_LerpTick<T> also feeds a setter with a value running linearly from `from` to `to`.
#pragma once

#include <algorithm>

#include "engine/gui/bots/bot.h"
#include "engine/platform/color.h"

namespace KEZ {

class KCBot_Tick : public KCBot {
public:
    float duration = 0.0f;
    float elapsed = 0.0f;

    KCBot_Tick(float seconds, float delay);

    std::int32_t update(float delta) override;
    void stop() override;
};

// The values a LerpTick can run: floats and float colours (channel by channel).
inline float lerpValue(float from, float to, float t) { return from + (to - from) * t; }
inline KS_COLORf lerpValue(const KS_COLORf& from, const KS_COLORf& to, float t) {
    return {lerpValue(from.r, to.r, t), lerpValue(from.g, to.g, t), lerpValue(from.b, to.b, t),
            lerpValue(from.a, to.a, t)};
}

template <class T>
class KCBot_LerpTick : public KCBot {
public:
    using Setter = void (*)(std::uintptr_t user, const T& value);

    float duration = 0.0f;
    float elapsed = 0.0f;
    T from;
    T to;
    std::uintptr_t user = 0;
    Setter setter = nullptr;

    KCBot_LerpTick(float seconds, const T& begin, const T& end, float delay,
                   std::uintptr_t userWord, Setter apply)
        : KCBot(delay), duration(seconds), from(begin), to(end), user(userWord), setter(apply) {}

    std::int32_t update(float delta) override {
        elapsed += delta;
        if (duration <= elapsed) {
            stop();
            return KCResult::kFinished;
        }
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        set(lerpValue(from, to, t));
        return 0;
    }

    // Lands on `to` and finishes at the next update (calling the hook again there), so a
    // value cut short never slides back into the middle of its range.
    void stop() override {
        set(to);
        elapsed = duration;
        callFinishHook();
    }

private:
    void set(const T& value) const {
        if (setter != nullptr) {
            setter(user, value);
        }
    }
};

}  // namespace KEZ
