/*
 * Moves a transform's position over time for four engine bots. The straight-line bot and the two
 * curve bots take their start point in onStart, when the bot actually starts, and get their
 * duration from the given seconds or speed through durationFor. Each update then either writes an
 * interpolated position or, for the curves, adds the step between the curve points at the old and
 * new parameter. The offset bot has no start point and adds a fixed share of its offset each
 * frame. Each bot calls its finish hook before returning KCResult::kFinished.
 */
#include "engine/gui/bots/bot_move.h"

#include <cmath>

namespace KEZ {

namespace {

// A null transform reads as the origin, so distances and start points taken from it are measured
// from (0,0,0).
KS_POINT3 positionOf(const KCTransform* t) {
    return t != nullptr ? KS_POINT3{t->posX, t->posY, t->posZ} : KS_POINT3{};
}

float distance(const KS_POINT3& a, const KS_POINT3& b) {
    const float x = b.x - a.x, y = b.y - a.y, z = b.z - a.z;
    return std::sqrt(x * x + y * y + z * z);
}

// Duration from the path length when only a speed is given; 1 s when neither is.
float durationFor(float seconds, float speed, float length) {
    if (seconds != 0.0f) {
        return seconds;
    }
    // A non-zero `seconds` wins even when a speed is also given. Example: length 10 at speed 4
    // gives 2.5 s, and seconds 0 with speed 0 gives 1 s.
    return speed != 0.0f ? length / speed : 1.0f;
}

void place(KCTransform* t, const KS_POINT3& p) {
    t->posX = p.x;
    t->posY = p.y;
    t->posZ = p.z;
}

void shift(KCTransform* t, const KS_POINT3& from, const KS_POINT3& to) {
    t->posX += to.x - from.x;
    t->posY += to.y - from.y;
    t->posZ += to.z - from.z;
}

}  // namespace

// ---- KC_BOT_MOVE --------------------------------------------------------------------------------

KC_BOT_MOVE::KC_BOT_MOVE(KCTransform* moved, KS_POINT3 to, float seconds, float speed,
                         float startDelay)
    : KCEngineBot("bot_move", startDelay), transform(moved), target(to) {
    // The speed is measured from where the transform is now, even when the bot starts later.
    duration = durationFor(seconds, speed, distance(positionOf(moved), to));
    // A zero duration, from a zero-length path at a given speed, leaves inverseDuration at 0, so t
    // stays 0 and the bot places the start once before landing.
    inverseDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
    startIfNoDelay();
}

void KC_BOT_MOVE::onStart() { start = positionOf(transform); }

std::int32_t KC_BOT_MOVE::update(float delta) {
    // The position is written from `elapsed` before it advances, so the first update places the
    // start. The bot lands on the first update after `elapsed` passes `duration`. Example:
    // duration 1 and delta 0.5 give t = 0, 0.5 and 1, and then land.
    if (elapsed <= duration) {
        if (transform != nullptr) {
            const float t = elapsed * inverseDuration;
            if (t <= 0.0f) {
                place(transform, start);
            } else if (t >= 1.0f) {
                place(transform, target);
            } else {
                place(transform, {start.x + (target.x - start.x) * t,
                                  start.y + (target.y - start.y) * t,
                                  start.z + (target.z - start.z) * t});
            }
        }
        elapsed += delta;
        return 0;
    }
    land();
    return KCResult::kFinished;
}

void KC_BOT_MOVE::finishNow() { land(); }

void KC_BOT_MOVE::land() {
    // Pushing `elapsed` past `duration` sends any later update into the finishing branch, and
    // dropping the transform means nothing writes to it afterwards.
    elapsed = duration + 1.0f;
    if (transform != nullptr) {
        place(transform, target);
    }
    transform = nullptr;
    callFinishHook();
}

// ---- KC_BOT_MOVE_ON -----------------------------------------------------------------------------

KC_BOT_MOVE_ON::KC_BOT_MOVE_ON(KCTransform* moved, float offsetX, float offsetY, float seconds,
                               float pace)
    : KCEngineBot("nonamed", 0.0f), transform(moved), dx(offsetX), dy(offsetY),
      duration(seconds), speed(pace) {
    // Fills in whichever of duration and speed is missing from the other and the offset length.
    // With neither given, the duration becomes 1 s and the speed becomes the length. Example: an
    // offset of (3,4) over 2 s gives a speed of 2.5.
    const float length = std::sqrt(dx * dx + dy * dy);
    if (duration != 0.0f && speed == 0.0f) {
        speed = length / duration;
    } else if (duration == 0.0f && speed != 0.0f) {
        duration = length / speed;
    } else if (duration == 0.0f) {
        duration = 1.0f;
        speed = length;
    }
    remaining = duration;
    startIfNoDelay();
}

std::int32_t KC_BOT_MOVE_ON::update(float delta) {
    // `remaining` drops before the check, so the frame that takes it below zero ends the bot
    // without moving. Every other frame adds offset × delta / duration.
    remaining -= delta;
    if (remaining < 0.0f) {
        callFinishHook();
        return KCResult::kFinished;
    }
    if (transform != nullptr && duration > 0.0f) {
        transform->posX += dx / duration * delta;
        transform->posY += dy / duration * delta;
    }
    return 0;
}

// ---- KC_BOT_MOVE_QUADBEZIER ---------------------------------------------------------------------

KC_BOT_MOVE_QUADBEZIER::KC_BOT_MOVE_QUADBEZIER(KCTransform* moved, KS_POINT3 control,
                                               KS_POINT3 end, float seconds, float pace,
                                               float startDelay)
    : KCEngineBot("bot_move_quadbezier", startDelay), transform(moved), p1(control), p2(end),
      duration(seconds), speed(pace) {
    startIfNoDelay();
}

KS_POINT3 KC_BOT_MOVE_QUADBEZIER::at(float t) const {
    if (t >= 1.0f) {
        return p2;  // exact at the end, whatever the rounding
    }
    // Quadratic Bernstein weights; at t = 0.5 they are 0.25, 0.5 and 0.25.
    const float a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
    return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y,
            a * p0.z + b * p1.z + c * p2.z};
}

void KC_BOT_MOVE_QUADBEZIER::onStart() {
    // p0 is taken when the bot starts, not when it is made. A speed is turned into a duration
    // using the straight distance from p0 to p2, not the curve length.
    p0 = positionOf(transform);
    duration = durationFor(duration, speed, distance(p0, p2));
    remaining = duration;
    u = 0.0f;
}

std::int32_t KC_BOT_MOVE_QUADBEZIER::update(float delta) {
    remaining -= delta;
    // The last frame writes p2 outright rather than shifting towards it.
    if (remaining <= 0.0f) {
        if (transform != nullptr) {
            place(transform, p2);
        }
        callFinishHook();
        return KCResult::kFinished;
    }
    // u grows by delta / duration each frame, and at() returns p2 once u reaches 1.
    const float next = u + delta / duration;
    if (transform != nullptr) {
        // Only the difference between the two curve points is added, so moves made to the same
        // transform by other bots in between are kept.
        shift(transform, at(u), at(next));
    }
    u = next;
    return 0;
}

void KC_BOT_MOVE_QUADBEZIER::finishNow() {
    remaining = 0.0f;
    if (transform != nullptr) {
        place(transform, p2);
    }
    callFinishHook();
}

// ---- KC_BOT_MOVE_CUBEBEZIER ---------------------------------------------------------------------

KC_BOT_MOVE_CUBEBEZIER::KC_BOT_MOVE_CUBEBEZIER(KCTransform* moved, KS_POINT3 control1,
                                               KS_POINT3 control2, KS_POINT3 end, float seconds,
                                               float pace, float startDelay)
    : KCEngineBot("bot_move_cubebezier", startDelay), transform(moved), p1(control1),
      p2(control2), p3(end), duration(seconds), speed(pace) {
    startIfNoDelay();
}

KS_POINT3 KC_BOT_MOVE_CUBEBEZIER::at(float t) const {
    if (t >= 1.0f) {
        return p3;
    }
    const float s = 1 - t;
    const float a = s * s * s, b = 3 * t * s * s, c = 3 * t * t * s, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y,
            a * p0.z + b * p1.z + c * p2.z + d * p3.z};
}

void KC_BOT_MOVE_CUBEBEZIER::onStart() {
    p0 = positionOf(transform);
    duration = durationFor(duration, speed, distance(p0, p3));
    remaining = duration;
    u = 0.0f;
}

std::int32_t KC_BOT_MOVE_CUBEBEZIER::update(float delta) {
    // The check comes before the decrement, so this bot finishes one update after `remaining`
    // reaches zero. It reaches p3 through the shifts alone, with at() returning p3 once the
    // parameter reaches 1.
    if (remaining <= 0.0f) {
        callFinishHook();
        return KCResult::kFinished;
    }
    remaining -= delta;
    const float next = u + delta / duration;
    if (transform != nullptr) {
        shift(transform, at(u), at(next));
    }
    u = next;
    return 0;
}

void KC_BOT_MOVE_CUBEBEZIER::finishNow() {
    // With `remaining` at zero, the next update finishes; the transform stays wherever the shifts
    // have put it.
    remaining = 0.0f;
    callFinishHook();
}

}  // namespace KEZ
