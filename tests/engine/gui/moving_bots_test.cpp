// Bots that move, recolour, reshape, show and hide things, stepped with a fake frame clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gui/bots/bot_animation.h"
#include "engine/gui/bots/bot_color.h"
#include "engine/gui/bot_gui_fade.h"
#include "engine/gui/bots/bot_list.h"
#include "engine/gui/bots/bot_move.h"
#include "engine/gui/bots/bot_move_loop.h"
#include "engine/gui/bots/bot_transform.h"
#include "engine/media/mesh.h"
#include "kit/call_counter.h"
#include "kit/frame_clock.h"

namespace {

using namespace KEZ;

using HookCounter = kit::CallCounter;

// The arguments read as a duration of 2 s, no speed and a 1 s delay, as the timings below show. x
// waits at 10, then runs from 10 to 110 while y runs from 0 to 50 over two seconds, so the whole
// run ends near 3 s.
TEST(MoveBot, WaitsItsDelayThenReachesTheTargetAndCallsTheHookOnce) {
    kit::FrameClock clock;  // 60 updates per second
    KCTransform t;
    t.posX = 10;
    HookCounter hook;
    KCBotList list;
    auto* bot = list.emplace<KC_BOT_MOVE>(&t, KS_POINT3{110, 50, 0}, 2.0f, 0.0f, 1.0f);
    bot->finishHook = hook.record();
    // About 59 updates of 1/60 s pass, all inside the one-second delay, so nothing has been
    // written yet.
    clock.runFor(0.99f, [&] { list.tick(); });
    EXPECT_EQ(t.posX, 10.0f);  // still waiting
    clock.runFor(1.0f, [&] { list.tick(); });
    // Elapsed is now about 1.99 s, which is about 0.99 s of the 2 s move: 10 + 100 × 0.5 = 60 and
    // 50 × 0.5 = 25. The tolerance leaves room for a frame or so of stepping.
    EXPECT_NEAR(t.posX, 60.0f, 3.0f);  // about half way after one second of moving
    EXPECT_NEAR(t.posY, 25.0f, 1.0f);
    int hookFrame = -1;
    // Runs updates until the list drops the finished bot and returns how many it ran. hookFrame
    // keeps the frame count seen in the update where the hook first fired.
    const int frames = clock.runUntil([&] { return list.empty(); },
                                      [&] {
                                          list.tick();
                                          if (hook.calls == 1 && hookFrame < 0) hookFrame = clock.frames();
                                      });
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(clock.elapsed(), 3.0, 0.1);
    EXPECT_EQ(hook.calls, 1);
    // Equal to frames() - 1 means the hook fired in the very update that emptied the list, not in
    // a later one.
    EXPECT_EQ(hookFrame, clock.frames() - 1);  // counted before the frame was: same update
    // Exact equality: the last update lands on the target itself, not on a value near it.
    EXPECT_EQ(t.posX, 110.0f);
    EXPECT_EQ(t.posY, 50.0f);
}

// A five-second move with a two-second delay is ended by kFinishNow after a single update. The
// jump and the first hook call both happen inside send, before any further tick.
TEST(MoveBot, FinishNowJumpsToTheTargetAndTheHookRunsAgainAtTheNextUpdate) {
    kit::FrameClock clock;
    KCTransform t;
    HookCounter hook;
    KCBotList list;
    list.emplace<KC_BOT_MOVE>(&t, KS_POINT3{300, 0, 0}, 5.0f, 0.0f, 2.0f)->finishHook =
        hook.record();
    list.tick();
    list.send(0, 0, KMessage::kFinishNow, 0, nullptr, 0);
    EXPECT_EQ(t.posX, 300.0f);
    EXPECT_EQ(hook.calls, 1);
    t.posX = 7;  // the bot has let go of the transform
    // The next tick calls the hook a second time and removes the bot without touching posX, so the
    // 7 written above survives.
    list.tick();
    EXPECT_EQ(hook.calls, 2);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(t.posX, 7.0f);
}

// From (100, 0, 0) to (100, 40, 30) is sqrt(40² + 30²) = 50, and 50 / 25 = 2 s. The move-on bots
// take an offset of (30, 40), also 50 long. Speed 10 gives 5 s, a 2 s duration gives speed 25, and
// with neither the duration is 1 s and the speed is 50 / 1 = 50.
TEST(MoveBot, DurationFollowsFromSpeedOrDefaultsToOneSecond) {
    KCTransform t;
    t.posX = 100;
    KC_BOT_MOVE bySpeed(&t, KS_POINT3{100, 40, 30}, 0.0f, 25.0f, 0.0f);
    EXPECT_FLOAT_EQ(bySpeed.duration, 2.0f);  // distance 50
    KC_BOT_MOVE neither(&t, KS_POINT3{0, 0, 0}, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(neither.duration, 1.0f);
    KC_BOT_MOVE_ON onBySpeed(&t, 30, 40, 0.0f, 10.0f);
    EXPECT_FLOAT_EQ(onBySpeed.duration, 5.0f);
    KC_BOT_MOVE_ON onByDuration(&t, 30, 40, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(onByDuration.speed, 25.0f);
    KC_BOT_MOVE_ON onNeither(&t, 30, 40, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(onNeither.duration, 1.0f);
    EXPECT_FLOAT_EQ(onNeither.speed, 50.0f);
}

TEST(MoveOnBot, MovesByItsOffsetFromWhereverTheTransformIs) {
    // Updates of 0.1 s run over a 1 s offset of (20, -10). Each step adds about 2 to x and 1 to y,
    // which is the tolerance below.
    kit::FrameClock clock(0.1f);
    KCTransform t;
    t.posX = 50;
    t.posY = 50;
    KCBotList list;
    list.emplace<KC_BOT_MOVE_ON>(&t, 20.0f, -10.0f, 1.0f, 0.0f);
    t.posX = 0;  // moved elsewhere before the first update: the offset still applies
    clock.runUntil([&] { return list.empty(); }, [&] { list.tick(); });
    EXPECT_NEAR(t.posX, 20.0f, 2.01f);
    EXPECT_NEAR(t.posY, 40.0f, 1.01f);
}

TEST(BezierBots, QuadraticFollowsTheCurveEndsExactlyAndAddsToOtherMoves) {
    // Steps of 0.125 s. The curve starts at the transform's position (0, 0) and runs through the
    // control point (100, 0) to (100, 100).
    kit::FrameClock clock(0.125f);
    KCTransform t;
    KCBotList list;
    auto* curve = list.emplace<KC_BOT_MOVE_QUADBEZIER>(&t, KS_POINT3{100, 0, 0},
                                                       KS_POINT3{100, 100, 0}, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(curve->name, "bot_move_quadbezier");
    clock.run(4, [&] { list.tick(); });  // u = 0.5: 0.25 P0 + 0.5 P1 + 0.25 P2
    // x = 0.25·0 + 0.5·100 + 0.25·100 = 75 and y = 0.25·0 + 0.5·0 + 0.25·100 = 25.
    EXPECT_NEAR(t.posX, 75.0f, 1e-3f);
    EXPECT_NEAR(t.posY, 25.0f, 1e-3f);
    clock.runUntil([&] { return list.empty(); }, [&] { list.tick(); });
    EXPECT_EQ(t.posX, 100.0f);
    EXPECT_EQ(t.posY, 100.0f);

    // A second bot shifting the same transform sideways: both moves add up.
    KCTransform u;
    // Cubic from (0, 0) through (0, 50) and (50, 50) to (50, 0) over 1 s. The curve ends at y 0,
    // so the final y of about 40 comes wholly from the move-on offset, while x ends at the curve's
    // 50.
    list.emplace<KC_BOT_MOVE_CUBEBEZIER>(&u, KS_POINT3{0, 50, 0}, KS_POINT3{50, 50, 0},
                                         KS_POINT3{50, 0, 0}, 1.0f, 0.0f, 0.0f);
    list.emplace<KC_BOT_MOVE_ON>(&u, 0.0f, 40.0f, 1.0f, 0.0f);
    clock.runUntil([&] { return list.empty(); }, [&] { list.tick(); });
    EXPECT_NEAR(u.posX, 50.0f, 1e-3f);
    // 40 × 0.125 = 5 is one step's share of the offset, hence the tolerance.
    EXPECT_NEAR(u.posY, 40.0f, 5.01f);  // the offset's last step may be cut short
}

TEST(ColorBots, ChannelsRunFromTheStartColourAndEndExactlyOnTheTarget) {
    // Quarter-second steps on a packed colour word whose top byte the expected values treat as
    // alpha.
    kit::FrameClock clock(0.25f);
    std::uint32_t word = 0xFF000000u;
    HookCounter hook;
    KCBotList list;
    // Runs every channel from 0xFF000000 to 0x00C86400 over 1 s with no delay; the hook counts the
    // single finish.
    list.emplace<KC_BOT_COLOR_KS>(&word, 1.0f, 0x00C86400u, 0.0f)->finishHook = hook.record();
    clock.run(3, [&] { list.tick(); });  // elapsed 0, 0.25, 0.5 written
    // At half way each channel is truncated: red 0 → 200 gives 100 (0x64), green 0 → 100 gives 50
    // (0x32), and alpha 255 → 0 gives 127 (0x7F).
    EXPECT_EQ(word, 0x7F643200u);        // alpha 255 - 127.5 truncated toward zero
    clock.runUntil([&] { return list.empty(); }, [&] { list.tick(); });
    EXPECT_EQ(word, 0x00C86400u);
    EXPECT_EQ(hook.calls, 1);

    // The mesh variant writes every vertex of the quad. Finishing it at once sets all of them to
    // the target before any tick, and the following tick removes the bot.
    KC_MESH mesh;
    mesh.makeQuad(10, 10);
    list.emplace<KC_BOT_COLOR>(&mesh, 5.0f, 0x80FF0000u, 0.0f);
    list.send(0, 0, KMessage::kFinishNow, 0, nullptr, 0);
    for (const KCVertex& v : mesh.vertices) EXPECT_EQ(v.colour, 0x80FF0000u);
    list.tick();
    EXPECT_TRUE(list.empty());
}

// The goal sits at x 10 under a parent at x 100 with scale 2, so on screen x = 100 + 10 × 2 = 120
// and scale = 1 × 2 = 2. moved starts at x 0, scale 1 and rotation 0.
TEST(TransformBot, RunsEveryValueToTheTargetInScreenTerms) {
    kit::FrameClock clock(0.25f);
    KCTransform parent;
    parent.posX = 100;
    parent.scaleX = parent.scaleY = 2;
    KCTransform goal;
    goal.posX = 10;
    goal.rotZ = 1;
    goal.parent = &parent;
    KCTransform moved;
    KCBotList list;
    list.emplace<KC_BOT_TRANSFORM>(&moved, goal, 1.0f, 0.0f);
    list.tick();  // 0.25
    EXPECT_FLOAT_EQ(moved.posX, 30.0f);  // a quarter of the way to 120
    EXPECT_FLOAT_EQ(moved.rotZ, 0.25f);
    // 1 + (2 - 1) × 0.25 = 1.25, and the rotation is 0.25 of 1.
    EXPECT_FLOAT_EQ(moved.scaleX, 1.25f);
    clock.runUntil([&] { return list.empty(); }, [&] { list.tick(); });
    EXPECT_EQ(moved.posX, 120.0f);
    EXPECT_EQ(moved.scaleY, 2.0f);
    // The result is stored in screen terms with no parent, so its own values are already the final
    // 120 and 2.
    EXPECT_EQ(moved.parent, nullptr);
}

TEST(MoveLoop, GoesBackAndForthWithAPauseBeforeEveryLeg) {
    // The checks follow this timeline at 60 updates per second: first leg 0–1 s, pause to 1.5 s,
    // back to 0 by 2.5 s, pause to 3 s, out again by 4 s. The hook counts each finished leg.
    kit::FrameClock clock;
    KCTransform t;
    HookCounter legs;
    KCBotList list;
    list.emplace<KCBot_MoveLoop>(&t, 0.0f, 1.0f, KS_POINT3{0, 0, 0}, KS_POINT3{100, 0, 0}, 0.5f)
        ->finishHook = legs.record();
    // Runs the clock on to an absolute time in seconds and reports x there.
    auto at = [&](double seconds) {
        clock.runFor(static_cast<float>(seconds - clock.elapsed()), [&] { list.tick(); });
        return t.posX;
    };
    EXPECT_NEAR(at(0.5), 50.0f, 4.0f);
    EXPECT_NEAR(at(1.05), 100.0f, 0.01f);
    EXPECT_EQ(legs.calls, 1);
    EXPECT_NEAR(at(1.45), 100.0f, 0.01f);  // pausing
    // The return leg began at 1.5 s, so half way falls at 2.0 s.
    EXPECT_NEAR(at(2.05), 50.0f, 4.0f);
    EXPECT_NEAR(at(2.6), 0.0f, 0.01f);
    EXPECT_EQ(legs.calls, 2);
    EXPECT_NEAR(at(3.0), 0.0f, 0.01f);  // pausing again
    EXPECT_NEAR(at(4.1), 100.0f, 0.01f);

    // Finishing a loop ends it: two more ticks leave the list empty.
    list.send(0, 0, KMessage::kFinishNow, 0, nullptr, 0);
    clock.run(2, [&] { list.tick(); });
    EXPECT_TRUE(list.empty());
}

// The checks fit about a 0.5 s wait followed by about a 1 s fade. At 1.05 s alpha is then about
// 0.55, inside 0.5 ± 0.06, and the run ends near 1.5 s.
TEST(GuiFades, ShowKeepsTheObjectHiddenThroughItsDelayThenFadesIn) {
    kit::FrameClock clock;
    KC_GUI_OBJECT panel(1);
    KC_GUI_OBJECT* label = panel.attach(std::make_unique<KC_GUI_OBJECT>(2));
    KCBotList list;
    list.emplace<KCBot_GuiShow>(1.0f, 0.5f, &panel);
    // Emplacing alone already hides the panel's whole tree and zeroes the child's alpha, before
    // any tick.
    EXPECT_EQ(label->visible, 0);
    EXPECT_EQ(label->alpha, 0.0f);
    clock.runFor(0.45f, [&] { list.tick(); });
    EXPECT_EQ(panel.visible, 0);
    clock.runFor(0.6f, [&] { list.tick(); });  // about 1.05 s: half faded in
    EXPECT_EQ(label->visible, 1);
    EXPECT_NEAR(label->alpha, 0.5f, 0.06f);
    clock.runUntil([&] { return list.empty(); }, [&] { list.tick(); });
    EXPECT_EQ(label->alpha, 1.0f);
    EXPECT_NEAR(clock.elapsed(), 1.5, 0.1);
}

TEST(GuiFades, FinishingAShowEarlyLeavesItFullyShown) {
    kit::FrameClock clock;
    KC_GUI_OBJECT panel(1);
    KCBotList list;
    // The show runs for 0.3 s, then kFinishNow arrives. The object must end fully opaque and
    // visible rather than where the fade stood.
    list.emplace<KCBot_GuiShow>(1.0f, 0.0f, &panel);
    clock.runFor(0.3f, [&] { list.tick(); });
    list.send(0, 0, KMessage::kFinishNow, 0, nullptr, 0);
    clock.run(3, [&] { list.tick(); });
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(panel.alpha, 1.0f);
    EXPECT_EQ(panel.visible, 1);
}

TEST(GuiFades, HideFadesOutOrVanishesAtOnce) {
    kit::FrameClock clock;
    KC_GUI_OBJECT faded(1), cut(2);
    KC_GUI_OBJECT* child = faded.attach(std::make_unique<KC_GUI_OBJECT>(3));
    KCBotList list;
    // Two hides: one fades over 0.5 s, the other has no fade and vanishes on the first tick.
    list.emplace<KCBot_GuiHide>(0.0f, 0.5f, &faded);
    list.emplace<KCBot_GuiHide>(0.0f, 0.0f, &cut);
    list.tick();
    EXPECT_EQ(cut.visible, 0);
    EXPECT_EQ(faded.visible, 1);
    // About a quarter second into the 0.5 s fade, the child, reached through its parent, sits near
    // half alpha.
    clock.runFor(0.25f, [&] { list.tick(); });
    EXPECT_NEAR(child->alpha, 0.5f, 0.06f);
    clock.runUntil([&] { return list.empty(); }, [&] { list.tick(); });
    EXPECT_EQ(child->visible, 0);
    EXPECT_EQ(child->alpha, 0.0f);
}

TEST(Blob, GrowsToTheTargetScaleWobblesAndSettles) {
    // Steps of 0.01 s. The constructor already writes the starting scale 0.2, before any tick.
    kit::FrameClock clock(0.01f);
    KCTransform t;
    KCBotList list;
    auto* blob = list.emplace<KCBot_Blob>(&t, 1.0f, 0.3f, 4.0f, 0.5f, 0.2f, 1.0f, 0.0f);
    EXPECT_EQ(t.scaleX, 0.2f);
    float largest = 0;
    clock.runUntil([&] { return list.empty(); },
                   [&] {
                       list.tick();
                       // largest tracks the peak scale over the run, which must pass the target
                       // before it settles.
                       largest = std::max(largest, t.scaleX);
                   });
    EXPECT_FALSE(blob == nullptr);
    EXPECT_GT(largest, 1.05f);  // overshoots in the wobble
    EXPECT_NEAR(t.scaleX, 1.0f, 0.05f);
    // Both axes are written together, so they stay equal.
    EXPECT_EQ(t.scaleX, t.scaleY);
}

TEST(AnimationBot, PlaysOnceFromTheFirstFrameAndFinishes) {
    // Updates of 0.05 s against a 10 fps strip, so each strip frame lasts two updates and four
    // frames take about eight.
    kit::FrameClock clock(0.05f);
    G_ANIMATION animation;
    animation.frames = 4;
    animation.fps = 10.0f;
    animation.loop = false;
    // Starting mid-strip lets the check below show that playing rewinds to frame 0.
    animation.frame = 2;
    KCBotList list;
    list.emplace<KCBot_Animation>(&animation, 0.0f);
    list.tick();
    EXPECT_TRUE(animation.playing);
    EXPECT_EQ(animation.frame, 0);
    // Runs until the non-looping strip ends and the bot leaves the list.
    const int frames = clock.runUntil([&] { return list.empty(); }, [&] { list.tick(); }, 1000);
    EXPECT_GT(frames, 0);
    EXPECT_FALSE(animation.playing);
    EXPECT_GE(animation.frame, 3);  // ran to the end of the strip
}

}  // namespace
