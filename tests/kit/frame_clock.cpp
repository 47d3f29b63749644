/*
 * Writes the shared `frameDelta` before every simulated step and sums elapsed time in double. The
 * constructor saves the previous `frameDelta` and the destructor puts it back.
 */
#include "kit/frame_clock.h"

#include "engine/core/callbacks.h"

namespace kit {

FrameClock::FrameClock(float frameSeconds) : mDelta(frameSeconds), mSaved(frameDelta()) {
    frameDelta() = mDelta;
}

FrameClock::~FrameClock() { frameDelta() = mSaved; }

void FrameClock::setDelta(float seconds) {
    mDelta = seconds;
    frameDelta() = seconds;
}

void FrameClock::run(int frames, const std::function<void()>& step) {
    for (int i = 0; i < frames; ++i) {
        // Rewritten every frame, so a step that changed `frameDelta` does not leak into the next
        // frame.
        frameDelta() = mDelta;
        step();
        mElapsed += mDelta;
        ++mFrames;
    }
}

int FrameClock::runFor(float seconds, const std::function<void()>& step) {
    // The tiny slack stops float rounding that leaves elapsed a hair under the target from costing
    // an extra frame. With seconds <= 0, no frame runs.
    const double end = mElapsed + seconds - 1e-9;
    int count = 0;
    while (mElapsed < end) {
        run(1, step);
        ++count;
    }
    return count;
}

int FrameClock::runUntil(const std::function<bool()>& done, const std::function<void()>& step,
                         int maxFrames) {
    // `done` is checked only after a step, and `i` starts at 1, so the return value counts the
    // step that satisfied it.
    for (int i = 1; i <= maxFrames; ++i) {
        run(1, step);
        if (done()) {
            return i;
        }
    }
    return -1;
}

}  // namespace kit
