// Particle simulation: emission rate, colour keys, emission areas, spread, lifetimes, the
// extended system's growth and accelerations, and loading from XML.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/media/particle_random.h"
#include "engine/media/particle_system_ex.h"
#include "engine/media/particles.h"

namespace {

using KEZ::KC_PARTICLE_SYSTEM;
using KEZ::KC_PARTICLE_SYSTEM_EX;

// Each test starts from a 60-per-second frame delta, a reseeded particle generator so positions
// and directions repeat from run to run, and a 1024x768 screen. The circle-area test relies on
// that size for its centre (512, 384). TearDown zeroes the delta so no step leaks into other
// tests.
class Particles : public testing::Test {
protected:
    void SetUp() override {
        gApp.frameDelta = 1.0f / 60.0f;
        KEZ::setParticleSeed(0);
        gApplication.width = 1024;
        gApplication.height = 768;
    }
    void TearDown() override { gApp.frameDelta = 0.0f; }

    // Emits `n` particles at once, ignoring the emission period.
    static void emitNow(KC_PARTICLE_SYSTEM& system, int n) {
        system.emitting = true;
        for (int i = 0; i < n; ++i) {
            system.timer = system.period;
            system.emit();
        }
        // Emission is switched off again, so later update calls only age and move the particles
        // and the count stays at `n`.
        system.emitting = false;
    }

    // Returns false only for malformed XML. Whether `load` accepted the element is not reported,
    // so tests check the fields themselves.
    static bool loadInto(KC_PARTICLE_SYSTEM& system, const char* xml) {
        pugi::xml_document document;
        if (!document.load_string(xml)) return false;
        system.load(document.first_child());
        return true;
    }
};

// The generator is a 32-bit linear congruential sequence: state times 1664525 plus 1013904223,
// wrapping modulo 2^32. A fraction is the top 16 bits of the new state divided by 65535, so both 0
// and 1 can occur.
TEST_F(Particles, RandomNumbersFollowTheSharedSequence) {
    KEZ::setParticleSeed(0);
    EXPECT_EQ(KEZ::randomInteger(), 1013904223);  // 0 x 1664525 + 1013904223
    EXPECT_EQ(KEZ::particleSeed(), 1013904223u);
    // Unsigned multiplication wraps modulo 2^32, just as the generator's state does.
    const std::uint32_t next = 1013904223u * 1664525u + 1013904223u;
    EXPECT_FLOAT_EQ(KEZ::randomFraction(), static_cast<float>(next >> 16) / 65535.0f);
    // Fractions stay in 0..1 over a long run.
    for (int i = 0; i < 10000; ++i) {
        const float u = KEZ::randomFraction();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

// Later tests build on these defaults. The load test compares state with 0x3416, and the
// untextured-element test expects maxCount 8096 to survive.
TEST_F(Particles, NewSystemValues) {
    KC_PARTICLE_SYSTEM system;
    EXPECT_EQ(system.maxCount, 8096);
    EXPECT_EQ(system.state, 0x3416u);
    EXPECT_EQ(KCRenderer::toARGB(system.endColor), 0x88FFF700u);
    EXPECT_EQ(system.prototype.lifetime, 2.0f);
    EXPECT_EQ(system.prototype.life, 1.0f);
    EXPECT_EQ(system.count, 0);
    EXPECT_FALSE(system.emitting);
}

// A 0.001 s period is far shorter than a 1/60 s frame, yet the count rises by exactly one per
// update, so an update emits at most one particle.
TEST_F(Particles, FrequencyAboveTheFrameRateEmitsOncePerUpdate) {
    KC_PARTICLE_SYSTEM system;
    system.frequency = 1000.0f;
    system.period = 1.0f / system.frequency;
    system.emitting = true;
    for (int frame = 1; frame <= 30; ++frame) {
        system.update();
        ASSERT_EQ(system.count, frame);
    }
}

// Sixty frames of 1/60 s make one second, which gives about ten particles at a 0.1 s period. The
// tolerance of one covers float drift in the timer.
TEST_F(Particles, FrequencyBelowTheFrameRateWaitsForThePeriod) {
    KC_PARTICLE_SYSTEM system;
    system.frequency = 10.0f;  // one every 6 frames at 60 per second
    system.period = 0.1f;
    system.emitting = true;
    for (int frame = 0; frame < 60; ++frame) system.update();
    EXPECT_NEAR(system.count, 10, 1);
}

// Both systems are loaded with a texture attribute, because an element without one is ignored.
// `idle` keeps the defaults but never starts emitting.
TEST_F(Particles, NoEmissionWithZeroFrequencyOrMaxCountOrWhenIdle) {
    KC_PARTICLE_SYSTEM zeroFrequency, zeroMax, idle;
    ASSERT_TRUE(loadInto(zeroFrequency, R"(<p texture="t.png" frequency="0"/>)"));
    ASSERT_TRUE(loadInto(zeroMax, R"(<p texture="t.png" maxCount="0" frequency="1000"/>)"));
    zeroFrequency.emitting = zeroMax.emitting = true;
    for (int frame = 0; frame < 120; ++frame) {
        zeroFrequency.update();
        zeroMax.update();
        idle.update();
    }
    EXPECT_EQ(zeroFrequency.count, 0);
    EXPECT_EQ(zeroMax.count, 0);
    EXPECT_EQ(idle.count, 0);
}

// A zero period makes emission due on every update. The default 2 s lifetime outlasts 20 frames,
// so the cap alone holds the count at 5.
TEST_F(Particles, MaxCountCapsTheLiveParticles) {
    KC_PARTICLE_SYSTEM system;
    system.maxCount = 5;
    system.period = 0.0f;
    system.emitting = true;
    for (int frame = 0; frame < 20; ++frame) system.update();
    EXPECT_EQ(system.count, 5);
}

// Colours at three quarters, half and a quarter of the life, then one extrapolated draw
// after the life ran out, and removal in the update after that.
TEST_F(Particles, ColourFadesThroughTheThreeKeysAndTheParticleDiesLate) {
    // Life starts at 1 and drops by frameDelta / lifetime each update: 0.75, 0.5, 0.25, 0, -0.25.
    // Above 0.5 the colour blends start toward aver, and below 0.5 aver toward end. At 0.75 the
    // blend is halfway: red (1+0)/2 = 0.5, green 0.8, blue 0.6.
    KC_PARTICLE_SYSTEM system;
    system.gravity = {};
    system.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    system.averColor = {0.0f, 0.6f, 0.2f, 1.0f};
    system.endColor = {0.4f, 0.0f, 1.0f, 0.2f};
    system.prototype.lifetime = 1.0f;
    emitNow(system, 1);
    ASSERT_EQ(system.count, 1);
    EXPECT_EQ(system.live->colour, KCRenderer::toARGB(system.startColor));

    gApp.frameDelta = 0.25f;
    system.update();
    EXPECT_FLOAT_EQ(system.live->life, 0.75f);
    EXPECT_EQ(system.live->colour, KCRenderer::toARGB({0.5f, 0.8f, 0.6f, 1.0f}));
    system.update();
    EXPECT_EQ(system.live->colour, KCRenderer::toARGB(system.averColor));
    system.update();
    // Halfway from aver to end: (0+0.4)/2 = 0.2, (0.6+0)/2 = 0.3, (0.2+1)/2 = 0.6, (1+0.2)/2 =
    // 0.6.
    EXPECT_EQ(system.live->colour, KCRenderer::toARGB({0.2f, 0.3f, 0.6f, 0.6f}));
    system.update();  // life 0: still drawn
    system.update();  // life -0.25: drawn once more, beyond endColor
    ASSERT_EQ(system.count, 1);
    EXPECT_LT(system.live->life, 0.0f);
    // Extrapolating half a step past end gives 0.6, -0.3, 1.4 and -0.2. The last three come out
    // limited to 0, 1 and 0.
    EXPECT_EQ(system.live->colour, KCRenderer::toARGB({0.6f, 0.0f, 1.0f, 0.0f}));
    // Removal comes one update after life went negative, which also clears the live list.
    system.update();
    EXPECT_EQ(system.count, 0);
    EXPECT_EQ(system.live, nullptr);
}

// Velocity is updated before position: vy = 150 + 140 * 0.5 = 220. Then y = 0 + 220 * 0.5 = 110,
// from a start at y 0.
TEST_F(Particles, GravityAcceleratesThenMoves) {
    KC_PARTICLE_SYSTEM system;  // gravity (0, 140, 0), velocity (0, 150, 0)
    emitNow(system, 1);
    gApp.frameDelta = 0.5f;
    system.update();
    EXPECT_FLOAT_EQ(system.live->vy, 150.0f + 70.0f);
    EXPECT_FLOAT_EQ(system.live->y, 220.0f * 0.5f);
}

// One number sets the radius and centres the circle on the screen (1024/2, 768/2). It also leaves
// areaX1 at 0, which selects circle mode. A farthest point above 40 shows that positions reach
// toward the rim and do not cluster at the centre.
TEST_F(Particles, CircleAreaFromOneNumber) {
    KC_PARTICLE_SYSTEM system;
    ASSERT_TRUE(loadInto(system, R"(<p texture="t.png" area="50"/>)"));
    EXPECT_EQ(system.areaX0, 512.0f);
    EXPECT_EQ(system.areaY0, 384.0f);
    EXPECT_EQ(system.areaX1, 0.0f);
    EXPECT_EQ(system.areaRadius, 50.0f);
    emitNow(system, 500);
    float farthest = 0.0f;
    for (const KCParticle* p = system.live; p != nullptr; p = p->next) {
        farthest = std::max(farthest, std::hypot(p->x - 512.0f, p->y - 384.0f));
    }
    EXPECT_LE(farthest, 50.0f + 1e-3f);
    EXPECT_GT(farthest, 40.0f);
}

// Two numbers give a 100x20 rectangle centred on the screen: x 462..562, y 374..394. Positions are
// truncated to whole pixels.
TEST_F(Particles, RectangleAreaFromTwoNumbersGivesIntegerPositions) {
    KC_PARTICLE_SYSTEM system;
    ASSERT_TRUE(loadInto(system, R"(<p texture="t.png" area="100 20"/>)"));
    EXPECT_EQ(system.areaRadius, 0.0f);
    emitNow(system, 3000);
    std::set<float> xs, ys;
    for (const KCParticle* p = system.live; p != nullptr; p = p->next) {
        ASSERT_EQ(p->x, std::trunc(p->x));
        ASSERT_EQ(p->y, std::trunc(p->y));
        xs.insert(p->x);
        ys.insert(p->y);
    }
    // Inside the rectangle, right and bottom edges excluded, and spread over all of it. (The
    // generator's lowest bit alternates, so x and y each keep one parity: not every column
    // and row is reached.)
    EXPECT_GE(*xs.begin(), 462.0f);
    EXPECT_LE(*xs.begin(), 463.0f);
    EXPECT_LE(*xs.rbegin(), 561.0f);
    EXPECT_GE(*xs.rbegin(), 560.0f);
    EXPECT_GE(*ys.begin(), 374.0f);
    EXPECT_LE(*ys.begin(), 375.0f);
    EXPECT_LE(*ys.rbegin(), 393.0f);
    EXPECT_GE(*ys.rbegin(), 392.0f);
    // One parity out of 100 columns gives 50 distinct x values.
    EXPECT_GE(xs.size(), 50u);
}

// With areaX1 0 the circle branch is used, and areaY1 is ignored. With radius 0 every particle
// sits exactly on (areaX0, areaY0).
TEST_F(Particles, RightEdgeZeroMeansCircleAndEqualEdgesPinThePosition) {
    KC_PARTICLE_SYSTEM circle;
    circle.areaX0 = 100.0f;
    circle.areaY0 = 40.0f;
    circle.areaX1 = 0.0f;
    circle.areaY1 = 300.0f;
    circle.areaRadius = 0.0f;
    emitNow(circle, 20);
    for (const KCParticle* p = circle.live; p != nullptr; p = p->next) {
        EXPECT_FLOAT_EQ(p->x, 100.0f);
        EXPECT_FLOAT_EQ(p->y, 40.0f);
    }

    KC_PARTICLE_SYSTEM line;
    line.areaX0 = 7.9f;
    // Both edges truncate to 7, so the width is zero and x is pinned at 7. The y range 10..12
    // excludes 12.
    line.areaX1 = 7.2f;  // same integer part
    line.areaY0 = 10.0f;
    line.areaY1 = 12.0f;
    emitNow(line, 20);
    for (const KCParticle* p = line.live; p != nullptr; p = p->next) {
        EXPECT_EQ(p->x, 7.0f);
        EXPECT_TRUE(p->y == 10.0f || p->y == 11.0f);
    }
}

// With the default spread of zero the velocity is copied exactly. With pi/2 the direction turns by
// at most pi/4 to either side of the y axis, and the speed stays 100. atan2(vx, vy) measures that
// angle from the y axis.
TEST_F(Particles, SpreadAngleLimitsTheDirection) {
    KC_PARTICLE_SYSTEM straight;
    straight.velocity = {30.0f, -40.0f, 0.0f};
    emitNow(straight, 50);
    for (const KCParticle* p = straight.live; p != nullptr; p = p->next) {
        EXPECT_EQ(p->vx, 30.0f);
        EXPECT_EQ(p->vy, -40.0f);
        EXPECT_EQ(p->vz, 0.0f);
    }

    KC_PARTICLE_SYSTEM cone;
    cone.velocity = {0.0f, 100.0f, 0.0f};
    cone.spreadAngle = std::numbers::pi_v<float> / 2.0f;
    emitNow(cone, 500);
    float widest = 0.0f;
    for (const KCParticle* p = cone.live; p != nullptr; p = p->next) {
        EXPECT_NEAR(std::hypot(p->vx, p->vy), 100.0f, 1e-3f);
        widest = std::max(widest, std::abs(std::atan2(p->vx, p->vy)));
    }
    EXPECT_LE(widest, std::numbers::pi_v<float> / 4.0f + 1e-4f);
    EXPECT_GT(widest, std::numbers::pi_v<float> / 4.0f * 0.9f);
}

// Elapsed time runs 0.04, 0.08, 0.12. The third update still emits, which makes 3 particles, and
// then stops emission and zeroes emitTime. The default 2 s lifetime keeps all three alive
// afterwards.
TEST_F(Particles, EmitTimeEndsEmissionAndParticlesLiveOn) {
    KC_PARTICLE_SYSTEM system;
    system.period = 0.0f;
    system.emitting = true;
    system.emitTime = 0.1f;
    gApp.frameDelta = 0.04f;
    system.update();
    system.update();
    EXPECT_TRUE(system.emitting);
    system.update();  // 0.12 s: the limit has run out
    EXPECT_FALSE(system.emitting);
    EXPECT_EQ(system.emitTime, 0.0f);
    const int emitted = system.count;
    EXPECT_EQ(emitted, 3);
    system.update();
    EXPECT_EQ(system.count, emitted);
}

// Size follows the elapsed share of the lifetime: 0.5 s of 2 s is 0.25, and 4 + 16 * 0.25 = 8.
// Radial and tangent act as accelerations scaled by the 0.5 s step: 50 * 0.5 = 25 along the
// direction and 30 * 0.5 = 15 across it.
TEST_F(Particles, ExtendedSystemGrowsAndSteers) {
    KC_PARTICLE_SYSTEM_EX system;
    system.gravity = {};
    system.velocity = {0.0f, 100.0f, 0.0f};
    system.startSize = 4.0f;
    system.endSize = 20.0f;
    system.prototype.lifetime = 2.0f;
    system.radial = 50.0f;
    system.tangent = 30.0f;
    emitNow(system, 1);
    ASSERT_NE(system.live, nullptr);
    EXPECT_EQ(system.live->size, 4.0f);

    gApp.frameDelta = 0.5f;
    system.update();
    const KCParticle& p = *system.live;
    EXPECT_FLOAT_EQ(p.size, 4.0f + 16.0f * 0.25f);
    // Direction (0, 1): radial adds 25 along it, tangent 15 across it, to (-1, 0).
    EXPECT_FLOAT_EQ(p.vy, 125.0f);
    EXPECT_FLOAT_EQ(p.vx, -15.0f);

    // Normalising a zero velocity must not produce NaN. Both components stay exactly 0.
    KC_PARTICLE_SYSTEM_EX still;  // zero velocity: the direction is the zero vector
    still.gravity = {};
    still.velocity = {};
    still.radial = 50.0f;
    emitNow(still, 1);
    still.update();
    EXPECT_EQ(still.live->vx, 0.0f);
    EXPECT_EQ(still.live->vy, 0.0f);
}

TEST_F(Particles, LoadsEveryAttributeAndChild) {
    KC_PARTICLE_SYSTEM_EX system;
    // Colours are ARGB hex, alpha first. Frequency 40 also sets period to 1/40. Two gravity
    // numbers fill x and y.
    ASSERT_TRUE(loadInto(system, R"(<particles texture="gui fx.png" multiply="false"
        maxCount="300" spreadAngle="0.5" frequency="40" gravity="3 -9.5">
          <lifetime>1.5</lifetime><velocity>10 -20</velocity>
          <tangent>2</tangent><radial>-3</radial><startSize>8</startSize><endSize>1</endSize>
          <startColor>FF102030</startColor><averColor>80FFFFFF</averColor>
          <endColor>00000000</endColor>
        </particles>)"));
    EXPECT_EQ(system.state, 0x3416u & ~0x4u);
    EXPECT_EQ(system.maxCount, 300);
    EXPECT_FLOAT_EQ(system.spreadAngle, 0.5f);
    EXPECT_FLOAT_EQ(system.frequency, 40.0f);
    EXPECT_FLOAT_EQ(system.period, 1.0f / 40.0f);
    EXPECT_FLOAT_EQ(system.gravity.x, 3.0f);
    EXPECT_FLOAT_EQ(system.gravity.y, -9.5f);
    EXPECT_FLOAT_EQ(system.prototype.lifetime, 1.5f);
    EXPECT_FLOAT_EQ(system.velocity.x, 10.0f);
    EXPECT_FLOAT_EQ(system.velocity.y, -20.0f);
    EXPECT_EQ(system.tangent, 2.0f);
    EXPECT_EQ(system.radial, -3.0f);
    EXPECT_EQ(system.startSize, 8.0f);
    EXPECT_EQ(system.endSize, 1.0f);
    EXPECT_EQ(KCRenderer::toARGB(system.startColor), 0xFF102030u);
    EXPECT_FLOAT_EQ(system.averColor.a, 128.0f / 255.0f);
    EXPECT_EQ(KCRenderer::toARGB(system.endColor), 0u);

    // A second load on the same object sets state afresh: "Yes" restores the 0x4 bit that "false"
    // had cleared.
    ASSERT_TRUE(loadInto(system, R"(<p texture="x" multiply="Yes" area="" maxCount="oops"/>)"));
    EXPECT_EQ(system.state, 0x3416u);
    EXPECT_EQ(system.maxCount, 0);  // malformed numbers read as 0
    EXPECT_EQ(system.areaRadius, 0.0f);  // an area without a number changes nothing
}

// Without a texture attribute the whole element, children included, is skipped, so every default
// stays.
TEST_F(Particles, ElementWithoutTextureChangesNothing) {
    KC_PARTICLE_SYSTEM_EX system;
    ASSERT_TRUE(loadInto(system, R"(<p maxCount="3" area="50"><startSize>9</startSize></p>)"));
    EXPECT_EQ(system.maxCount, 8096);
    EXPECT_EQ(system.areaRadius, 0.0f);
    EXPECT_EQ(system.startSize, 4.0f);
}

// The copy takes the file name and settings, including period 0.2 from frequency 5. It starts with
// no live particles, and the source keeps its three.
TEST_F(Particles, CopiesTakeSettingsButNotParticles) {
    KEZ::G_PARTICLES source;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<p texture="fx spark.png" frequency="5"><endSize>7</endSize></p>)"));
    source.load(document.first_child());
    EXPECT_EQ(source.file, "fx spark.png");
    emitNow(source.system, 3);

    KEZ::G_PARTICLES copy(source);
    EXPECT_EQ(copy.file, "fx spark.png");
    EXPECT_FLOAT_EQ(copy.system.period, 0.2f);
    EXPECT_EQ(copy.system.endSize, 7.0f);
    EXPECT_EQ(copy.system.count, 0);
    EXPECT_EQ(copy.system.live, nullptr);
    EXPECT_EQ(source.system.count, 3);

    KEZ::G_PARTICLES untextured;
    ASSERT_TRUE(document.load_string(R"(<p frequency="9"/>)"));
    untextured.load(document.first_child());
    EXPECT_EQ(untextured.file, "");
    EXPECT_EQ(untextured.system.frequency, 1.0f);
}

}  // namespace
