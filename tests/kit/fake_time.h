// FakeTime: a hand-driven millisecond clock for tests.
//
// While an instance lives it is the engine's time source: KCClock ticks and the frame loop's
// pacing read it, and sleeping advances it instead of blocking. Time moves only by advance()
// and sleep(), so frame counts per simulated second are exact and tests never wait.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/time_source.h"

namespace kit {

class FakeTime final : public KITimeSource {
public:
    // Installs itself, starting at `startMs` (pick a value near 2^32 to test wrap-around).
    explicit FakeTime(std::uint32_t startMs = 1000);
    ~FakeTime() override;  // restores the previous source
    FakeTime(const FakeTime&) = delete;
    FakeTime& operator=(const FakeTime&) = delete;

    std::uint32_t milliseconds() override { return mNow.load(); }
    // Advances time by `ms`, but at least by `minimumSleepMs` (like a real scheduler, a sleep
    // of 0 still lets a little time pass, so a loop that sleeps cannot spin forever).
    void sleep(std::uint32_t ms) override;

    void advance(std::uint32_t ms) { mNow.fetch_add(ms); }
    void set(std::uint32_t ms) { mNow.store(ms); }

    std::uint32_t minimumSleepMs = 1;
    std::uint64_t sleepCalls() const { return mSleepCalls.load(); }
    std::uint64_t sleptMs() const { return mSleptMs.load(); }

private:
    std::atomic<std::uint32_t> mNow;
    std::atomic<std::uint64_t> mSleepCalls{0};
    std::atomic<std::uint64_t> mSleptMs{0};
    KITimeSource* mPrevious = nullptr;
};

}  // namespace kit
