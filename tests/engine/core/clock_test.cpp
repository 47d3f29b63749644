#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <bit>

#include "kit/fake_time.h"

namespace {

TEST(Clock, StallIsClampedButTickTimeAdvancesFully) {
    kit::FakeTime time(5000);
    float out = -1.0f;
    KCClock clock;
    clock.out = &out;
    clock.maxStep = std::bit_cast<float>(0x3D088889u);  // 1/30 s
    clock.reset();
    EXPECT_EQ(clock.startTime, 5000u);

    time.advance(2000);
    const float delta = clock.tick();
    EXPECT_EQ(delta, clock.maxStep);
    EXPECT_EQ(out, clock.maxStep);
    EXPECT_EQ(clock.tickTime, 7000u);
    EXPECT_EQ(clock.lastTime, 7000u);

    time.advance(20);  // below the clamp: the real delta
    EXPECT_FLOAT_EQ(clock.tick(), 0.020f);
    EXPECT_FLOAT_EQ(clock.total, clock.maxStep + 0.020f);
    EXPECT_EQ(clock.startTime, 5000u);
}

// A loop at rest waits for input on purpose: that time reaches the delta in full (a level's
// clock keeps counting), while a stall on top of it is still clamped.
TEST(Clock, ChosenWaitIsNotClamped) {
    kit::FakeTime time(5000);
    KCClock clock;
    clock.maxStep = 1.0f / 30.0f;
    clock.reset();
    time.advance(5000 + 2000);  // 5 s waited, then a 2 s stall
    EXPECT_FLOAT_EQ(clock.tick(5000), 5.0f + clock.maxStep);
    time.advance(10);
    EXPECT_FLOAT_EQ(clock.tick(50), 0.010f);  // more "waited" than elapsed: only what elapsed
}

TEST(Clock, WrapAroundGivesTheSmallPositiveDelta) {
    kit::FakeTime time(0xFFFFFFF0u);
    KCClock clock;
    clock.reset();
    time.advance(0x20);  // crosses 2^32
    EXPECT_FLOAT_EQ(clock.tick(), 0.032f);
    EXPECT_EQ(clock.tickTime, 0x10u);
}

TEST(Clock, ResetKeepsOutAndClampButClearsTheRest) {
    kit::FakeTime time(100);
    float out = 0.0f;
    KCClock clock;
    clock.out = &out;
    clock.maxStep = 0.5f;
    clock.reset();
    time.advance(300);
    clock.tick();
    time.advance(50);
    clock.reset();
    EXPECT_EQ(clock.total, 0.0f);
    EXPECT_EQ(clock.delta, 0.0f);
    EXPECT_EQ(clock.startTime, 450u);
    EXPECT_EQ(clock.out, &out);
    EXPECT_EQ(clock.maxStep, 0.5f);
    EXPECT_EQ(clock.tick(), 0.0f);
}

}  // namespace
