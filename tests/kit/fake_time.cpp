/*
 * Installs the fake clock for its lifetime and turns every sleep into an instant clock advance.
 */
#include "kit/fake_time.h"

#include <algorithm>

namespace kit {

FakeTime::FakeTime(std::uint32_t startMs) : mNow(startMs) {
    mPrevious = KEZ::setTimeSource(this);
}

FakeTime::~FakeTime() { KEZ::setTimeSource(mPrevious); }

void FakeTime::sleep(std::uint32_t ms) {
    // `sleptMs` adds the requested time while the clock moves by at least `minimumSleepMs`. So
    // with the default minimum, sleep(0) moves the clock by 1 but adds 0.
    const std::uint32_t step = std::max(ms, minimumSleepMs);
    mSleepCalls.fetch_add(1);
    mSleptMs.fetch_add(ms);
    mNow.fetch_add(step);
}

}  // namespace kit
