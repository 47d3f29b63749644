// Timers, sleeping bots and the composite bot life cycle, stepped with a fake frame clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gui/bots/bot_list.h"
#include "engine/gui/bots/bot_sleep.h"
#include "engine/gui/bots/bot_tick.h"
#include "engine/gui/bots/timer.h"
#include "kit/call_counter.h"
#include "kit/frame_clock.h"

namespace {

using namespace KEZ;

using HookCounter = kit::CallCounter;

// With 0.1 s frames and a 0.25 s duration, two updates reach 0.2 and leave the hook uncalled. The
// third reaches 0.3, which is at least 0.25, so the hook runs once and the list drops the finished
// timer.
TEST(Timer, FiresOnceWhenTheDurationIsReachedAndIsDeleted) {
    kit::FrameClock clock(0.1f);
    HookCounter fired;
    KCBotList list;
    list.emplace<KCTimer>(0.25f, fired.record());
    clock.run(2, [&] { list.tick(); });
    EXPECT_EQ(fired.calls, 0);
    clock.run(1, [&] { list.tick(); });
    EXPECT_EQ(fired.calls, 1);
    EXPECT_TRUE(list.empty());
}

TEST(Timer, FinishNowFiresAtTheNextUpdateAndAStoppedTimerNeverFires) {
    kit::FrameClock clock(0.01f);
    HookCounter fired;
    KCBotList list;
    list.emplace<KCTimer>(100.0f, fired.record());
    // kFinishNow calls nothing during send. The 100 s timer fires at the following update
    // regardless of its duration.
    list.send(0, 0, KMessage::kFinishNow, 0, nullptr, 0);
    EXPECT_EQ(fired.calls, 0);
    list.tick();
    EXPECT_EQ(fired.calls, 1);

    // A zero duration still never fires while running is cleared. Ten updates leave the count at
    // 1, and this idle timer stays as the only entry because the first timer was already removed.
    auto* idle = list.emplace<KCTimer>(0.0f, fired.record());
    idle->running = 0;
    clock.run(10, [&] { list.tick(); });
    EXPECT_EQ(fired.calls, 1);
    EXPECT_EQ(list.size(), 1u);
}

TEST(SleepBot, CallsItsHookWhenTheTimeRunsOutAndTheHookCanBeReplaced) {
    kit::FrameClock clock(0.1f);
    HookCounter first, second;
    KCBotList list;
    // With 0.1 s frames this sleeper finishes on the fourth update, at 0.4 s. Its name, priority
    // and draw group are the defaults a sleep bot gets.
    auto* sleeper = list.emplace<KC_BOT_SLEEP>(0.35f, first.record());
    EXPECT_EQ(sleeper->name, "bot_sleep");
    EXPECT_EQ(sleeper->priority, kEngineBotPriority);
    EXPECT_EQ(sleeper->drawGroup, 0);
    list.send(0, 0, KMessage::kSetFinishHook, 0, nullptr, 0);  // no data: ignored
    const KS_CALLBACK replacement = second.record();
    clock.run(3, [&] { list.tick(); });
    // The replacement arrives after three updates (0.3 < 0.35), so the fourth update calls only
    // the new hook. The message carries a pointer to the callback, hence the const_cast on a const
    // local.
    list.send(0, 0, KMessage::kSetFinishHook, 0, const_cast<KS_CALLBACK*>(&replacement), 0);
    clock.run(1, [&] { list.tick(); });
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(list.empty());
}

// Unlike KCTimer, a sleep bot calls its hook during the kFinishNow send and zeroes its time. The
// next update sees the time used up, calls the hook again and removes the bot: two calls in all.
TEST(SleepBot, FinishNowCallsTheHookThenFinishesAtTheNextUpdate) {
    kit::FrameClock clock(0.1f);
    HookCounter hook;
    KCBotList list;
    auto* sleeper = list.emplace<KC_BOT_SLEEP>(10.0f, hook.record());
    list.send(0, 0, KMessage::kFinishNow, 0, nullptr, 0);
    EXPECT_EQ(sleeper->time, 0.0f);
    EXPECT_EQ(hook.calls, 1);
    list.tick();
    EXPECT_EQ(hook.calls, 2);
    EXPECT_TRUE(list.empty());
}

// KT_BOT_SLEEP copies the value when built. Target stays {1, 1} through 0.2 s and gets {5, 6} at
// the third update (0.3 >= 0.25), after which the bot is gone.
TEST(SleepTemplate, CopiesTheValueTakenAtConstructionWhenTheTimeIsUp) {
    kit::FrameClock clock(0.1f);
    struct Placement {
        float x = 0, y = 0;
    };
    Placement target{1, 1};
    Placement value{5, 6};
    KCBotList list;
    list.emplace<KT_BOT_SLEEP<Placement>>(&target, value, 0.25f);
    value.x = 99;  // later changes to the source do not matter
    clock.run(2, [&] { list.tick(); });
    EXPECT_EQ(target.x, 1);
    clock.run(1, [&] { list.tick(); });
    EXPECT_EQ(target.x, 5);
    EXPECT_EQ(target.y, 6);
    EXPECT_TRUE(list.empty());
}

TEST(CompositeBot, WaitsItsDelayThenRunsUpdateFromTheNextFrame) {
    kit::FrameClock clock(0.1f);
    HookCounter done;
    KCBotList list;
    // The arguments are the running duration (0.25 s) followed by the start delay (0.15 s).
    auto* tick = list.emplace<KCBot_Tick>(0.25f, 0.15f);
    tick->finishHook = done.record();
    list.tick();  // 0.1: still waiting
    EXPECT_FALSE(tick->running());
    list.tick();  // 0.2: the start timer fires; no update yet
    EXPECT_TRUE(tick->running());
    EXPECT_EQ(tick->elapsed, 0.0f);
    // The update on which the start timer fires does not count towards the duration, so the next
    // two updates bring elapsed only to 0.2.
    clock.run(2, [&] { list.tick(); });
    EXPECT_EQ(done.calls, 0);
    list.tick();  // third running update: 0.3 >= 0.25
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(list.empty());
}

// With no delay, the start timer fires on the first update instead of the second.
TEST(CompositeBot, ZeroDelayStartsAtTheFirstUpdate) {
    kit::FrameClock clock(0.1f);
    KCBotList list;
    auto* tick = list.emplace<KCBot_Tick>(1.0f, 0.0f);
    EXPECT_FALSE(tick->running());
    list.tick();
    EXPECT_TRUE(tick->running());
}

// This is a 0.05 s run with no delay. The first update starts it, and the second reaches 0.1 >=
// 0.05 and calls the hook given through kSetFinishHook rather than the finishHook field.
TEST(CompositeBot, FinishHookComesFromMessage38Too) {
    kit::FrameClock clock(0.1f);
    HookCounter done;
    KCBotList list;
    list.emplace<KCBot_Tick>(0.05f, 0.0f);
    const KS_CALLBACK hook = done.record();
    list.send(0, 0, KMessage::kSetFinishHook, 0, const_cast<KS_CALLBACK*>(&hook), 0);
    clock.run(2, [&] { list.tick(); });
    EXPECT_EQ(done.calls, 1);
}

// After the first update starts the 100 s run, the stop calls nothing during send. The hook runs
// once at the next update, which also removes the bot.
TEST(CompositeBot, StopOnATickFinishesAtTheNextUpdate) {
    kit::FrameClock clock(0.1f);
    HookCounter done;
    KCBotList list;
    list.emplace<KCBot_Tick>(100.0f, 0.0f)->finishHook = done.record();
    list.tick();
    list.send(0, 0, KMessage::kFinishNow, 0, nullptr, 0);
    EXPECT_EQ(done.calls, 0);
    list.tick();
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(list.empty());
}

// Adapter in the setter shape LerpTick takes. The integer word is the sink's address, cast back so
// each value is appended in arrival order.
struct FloatSink {
    std::vector<float> values;
    static void set(std::uintptr_t self, const float& value) {
        reinterpret_cast<FloatSink*>(self)->values.push_back(value);
    }
};

// Ramp from 10 to 20 over 1 s with 0.25 s frames. The start update pushes nothing, then 10 + 10 *
// t gives 12.5, 15, 17.5 and exactly 20, after which the hook runs once.
TEST(LerpTick, FeedsALinearRampAndEndsExactlyOnTheTarget) {
    kit::FrameClock clock(0.25f);
    FloatSink sink;
    HookCounter done;
    KCBotList list;
    list.emplace<KCBot_LerpTick<float>>(1.0f, 10.0f, 20.0f, 0.0f,
                                        reinterpret_cast<std::uintptr_t>(&sink), &FloatSink::set)
        ->finishHook = done.record();
    clock.run(6, [&] { list.tick(); });  // start, then 0.25, 0.5, 0.75, 1.0 (end)
    EXPECT_EQ(sink.values, (std::vector<float>{12.5f, 15.0f, 17.5f, 20.0f}));
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(list.empty());
}

// Ramp from 1 to 0 over 1 s. After start, 0.1 and 0.2 the last value is still above 0.5. After
// kFinishNow, the last two recorded values are both the target 0.
TEST(LerpTick, StopLandsOnTheTargetAndNeverSlidesBack) {
    kit::FrameClock clock(0.1f);
    FloatSink sink;
    KCBotList list;
    list.emplace<KCBot_LerpTick<float>>(1.0f, 1.0f, 0.0f, 0.0f,
                                        reinterpret_cast<std::uintptr_t>(&sink), &FloatSink::set);
    clock.run(3, [&] { list.tick(); });
    list.send(0, 0, KMessage::kFinishNow, 0, nullptr, 0);
    clock.run(3, [&] { list.tick(); });
    ASSERT_FALSE(sink.values.empty());
    EXPECT_EQ(sink.values.back(), 0.0f);
    EXPECT_GT(sink.values[sink.values.size() - 3], 0.5f);  // was mid-way when stopped
    EXPECT_EQ(sink.values[sink.values.size() - 2], 0.0f);  // the stop itself
    EXPECT_TRUE(list.empty());
}

// Each channel is interpolated on its own. At half time, r and a (0 to 1) and g (1 to 0) all give
// 0.5, while b, equal at both ends, stays 0.2. Running until the list empties ends with r and a
// exactly 1.
TEST(LerpTick, RunsColoursChannelByChannel) {
    kit::FrameClock clock(0.25f);
    struct ColourSink {
        KS_COLORf last;
        static void set(std::uintptr_t self, const KS_COLORf& value) {
            reinterpret_cast<ColourSink*>(self)->last = value;
        }
    } sink;
    KCBotList list;
    list.emplace<KCBot_LerpTick<KS_COLORf>>(1.0f, KS_COLORf{0.0f, 1.0f, 0.2f, 0.0f},
                                            KS_COLORf{1.0f, 0.0f, 0.2f, 1.0f}, 0.0f,
                                            reinterpret_cast<std::uintptr_t>(&sink),
                                            &ColourSink::set);
    clock.run(3, [&] { list.tick(); });  // start, 0.25, 0.5
    EXPECT_FLOAT_EQ(sink.last.r, 0.5f);
    EXPECT_FLOAT_EQ(sink.last.g, 0.5f);
    EXPECT_FLOAT_EQ(sink.last.b, 0.2f);
    EXPECT_FLOAT_EQ(sink.last.a, 0.5f);
    clock.runUntil([&] { return list.empty(); }, [&] { list.tick(); });
    EXPECT_EQ(sink.last.r, 1.0f);
    EXPECT_EQ(sink.last.a, 1.0f);
}

}  // namespace
