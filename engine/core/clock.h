// KCClock: a millisecond-based delta clock.
//
// One instance is the frame clock (its `out` points at `frameDelta`, and other modules read
// its `tickTime` as "now" in milliseconds); the application embeds another for pacing.
#pragma once

#include <cstdint>

class KCClock {
public:
    float* out = nullptr;          // receives each new delta when set
    std::uint32_t startTime = 0;   // ms at the last reset
    std::uint32_t tickTime = 0;    // ms at the latest tick
    std::uint32_t lastTime = 0;    // ms the next delta is measured from
    float total = 0.0f;            // sum of all deltas since the reset, seconds
    float delta = 0.0f;            // latest delta, seconds
    float maxStep = 0.0f;          // largest delta a tick may report; 0 = no clamp

    // All times become "now"; total and delta return to 0. `out` and `maxStep` are kept.
    void reset();

    // Measures the time since the previous tick, clamps it to `maxStep`, stores it in `delta`
    // (and `*out`), adds it to `total` and returns it. `waitedMs` of that time were spent
    // waiting on purpose (a loop at rest waiting for input) and are added unclamped: the clamp
    // guards what moves against a stall, while nothing moved during a chosen wait, and what
    // counts time (a level's clock, lives coming back) must see all of it.
    float tick(std::uint32_t waitedMs = 0);
};

// The frame clock, created by KCApplication::initialize and destroyed by shutdown.
// Null outside that window.
KCClock* frameClock();
