// FrameClock: drives `frameDelta` by hand, one simulated frame at a time.
//
// While an instance lives, frames have a fixed length (1/60 s unless told otherwise), so code
// that animates by `frameDelta` (bots, timers, widgets) can be stepped through exact frame
// counts. The previous `frameDelta` is restored on destruction.
#pragma once

#include <functional>

namespace kit {

class FrameClock {
public:
    explicit FrameClock(float frameSeconds = 1.0f / 60.0f);
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Sets the frame length used from now on (also writes frameDelta).
    void setDelta(float seconds);
    float delta() const { return mDelta; }

    // Runs `frames` frames: each writes frameDelta, calls `step` and adds to the elapsed time.
    void run(int frames, const std::function<void()>& step);
    // Runs frames until `seconds` of simulated time have passed (at least one frame when
    // seconds > 0); returns the number of frames run.
    int runFor(float seconds, const std::function<void()>& step);
    // Runs frames until `done` returns true after a step, at most `maxFrames`; returns the
    // number of frames run, or -1 when `done` never became true.
    int runUntil(const std::function<bool()>& done, const std::function<void()>& step,
                 int maxFrames = 100000);

    // Simulated seconds since construction (summed in double, so long runs stay exact).
    double elapsed() const { return mElapsed; }
    int frames() const { return mFrames; }

private:
    float mDelta;
    float mSaved;
    double mElapsed = 0.0;
    int mFrames = 0;
};

}  // namespace kit
