// Composite moving bots. KCBot_Move slides a transform's x and y from `begin` to `end`
// (it puts the transform at `begin` when made). KCBot_MoveLoop runs such legs back and forth
// between two points, waiting `stepDelay` before every leg after the first, until stopped.
#pragma once

#include "engine/gui/bots/bot.h"
#include "engine/gui/bots/bot_move.h"
#include "engine/media/transform.h"

namespace KEZ {

class KCBot_Move : public KCBot {
public:
    KCTransform* transform = nullptr;
    KS_POINT3 begin, end;
    float duration = 0.0f;
    float elapsed = 0.0f;

    KCBot_Move(KCTransform* moved, KS_POINT3 from, KS_POINT3 to, float seconds, float delay);

    std::int32_t update(float delta) override;
    void stop() override;
};

class KCBot_MoveLoop : public KCBot {
public:
    KCTransform* transform = nullptr;
    float duration = 0.0f;
    KS_POINT3 begin, end;
    float stepDelay = 0.0f;
    KS_POINT3 currentTarget;  // where the running leg goes

    KCBot_MoveLoop(KCTransform* moved, float delay, float seconds, KS_POINT3 from, KS_POINT3 to,
                   float pauseBetweenLegs);

    void onStart() override;
    std::int32_t update(float delta) override;
    void stop() override;

private:
    static std::int32_t legDone(std::uintptr_t self);
    void pushLeg(KS_POINT3 from, KS_POINT3 to, float delay);
    bool mTowardsEnd = true;
};

}  // namespace KEZ
