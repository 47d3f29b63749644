// Engine bots that move a transform's position: in a straight line to a target (KC_BOT_MOVE),
// by a relative offset (KC_BOT_MOVE_ON), or along a quadratic or cubic Bezier curve. The curve
// bots add each frame's step to the position instead of writing it, so other bots may move
// the same transform at the same time.
//
// A duration of 0 means "not given": the duration then follows from the speed, or is 1 s.
#pragma once

#include "engine/gui/bots/engine_bot.h"
#include "engine/media/transform.h"

namespace KEZ {

struct KS_POINT3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

class KC_BOT_MOVE : public KCEngineBot {
public:
    KCTransform* transform = nullptr;  // forgotten when the bot ends
    KS_POINT3 start, target;
    float duration = 0.0f;
    float inverseDuration = 0.0f;
    float elapsed = 0.0f;

    KC_BOT_MOVE(KCTransform* moved, KS_POINT3 to, float seconds, float speed, float startDelay);

protected:
    void onStart() override;
    std::int32_t update(float delta) override;
    void finishNow() override;

private:
    void land();
};

class KC_BOT_MOVE_ON : public KCEngineBot {
public:
    KCTransform* transform = nullptr;
    float dx = 0.0f, dy = 0.0f;
    float duration = 0.0f;
    float speed = 0.0f;
    float remaining = 0.0f;

    KC_BOT_MOVE_ON(KCTransform* moved, float offsetX, float offsetY, float seconds, float pace);

protected:
    std::int32_t update(float delta) override;
};

class KC_BOT_MOVE_QUADBEZIER : public KCEngineBot {
public:
    KCTransform* transform = nullptr;
    KS_POINT3 p0, p1, p2;
    float duration = 0.0f;
    float speed = 0.0f;
    float remaining = 0.0f;
    float u = 0.0f;

    KC_BOT_MOVE_QUADBEZIER(KCTransform* moved, KS_POINT3 control, KS_POINT3 end, float seconds,
                           float pace, float startDelay);

    KS_POINT3 at(float t) const;

protected:
    void onStart() override;
    std::int32_t update(float delta) override;
    void finishNow() override;
};

class KC_BOT_MOVE_CUBEBEZIER : public KCEngineBot {
public:
    KCTransform* transform = nullptr;
    KS_POINT3 p0, p1, p2, p3;
    float duration = 0.0f;
    float speed = 0.0f;
    float remaining = 0.0f;
    float u = 0.0f;

    KC_BOT_MOVE_CUBEBEZIER(KCTransform* moved, KS_POINT3 control1, KS_POINT3 control2,
                           KS_POINT3 end, float seconds, float pace, float startDelay);

    KS_POINT3 at(float t) const;

protected:
    void onStart() override;
    std::int32_t update(float delta) override;
    void finishNow() override;
};

}  // namespace KEZ
