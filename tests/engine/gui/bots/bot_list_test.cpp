/*
 * Tests the bot list's tick, send and draw passes using ProbeBot, which logs each message it
 * receives as name:number and answers with a settable result. tick sends message 1 to each bot
 * that passes the update filter, in list order. It deletes bots that return kFinished, stops early
 * on kStopOrBusy, and sorts by descending priority only after a full pass. draw sends message 2
 * from back to front through the draw filter. Bots added, or the whole list cleared, from inside a
 * handler are also covered.
 */
#include "engine/gui/bots/bot_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using KEZ::KC_BASE;
using KEZ::KCBotList;

// A bot that writes "<name>:<message>" into a shared log and answers with `result`.
class ProbeBot : public KC_BASE {
public:
    ProbeBot(std::vector<std::string>& log, const char* id, float prio = 0.0f)
        : mLog(log) {
        name = id;
        priority = prio;
    }
    // All arguments except the message number are ignored. onMessage runs before the result is
    // returned, so a test can change the list while the list is calling this bot.
    std::int32_t handleMessage(std::int32_t message, float, float, std::int32_t,
                               void*) override {
        mLog.push_back(name + ":" + std::to_string(message));
        if (onMessage) {
            onMessage();
        }
        return result;
    }
    std::int32_t result = 0;
    std::function<void()> onMessage;

private:
    std::vector<std::string>& mLog;
};

// Collects the names in current list order, to check sorting and removal.
std::vector<std::string> order(const KCBotList& list) {
    std::vector<std::string> names;
    for (const auto& bot : list.bots) {
        names.push_back(bot->name);
    }
    return names;
}

TEST(BotList, TickSortsByDescendingPriorityKeepingEqualsInOrder) {
    std::vector<std::string> log;
    KCBotList list;
    list.emplace<ProbeBot>(log, "p1", 1.0f);
    list.emplace<ProbeBot>(log, "p5", 5.0f);
    list.emplace<ProbeBot>(log, "p3", 3.0f);
    list.emplace<ProbeBot>(log, "p3b", 3.0f);
    list.tick();
    // Updated in push order, sorted afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"p1:1", "p5:1", "p3:1", "p3b:1"}));
    // p3 and p3b have equal priority and keep their insertion order, which shows the sort is
    // stable. unsorted is zero afterwards.
    EXPECT_EQ(order(list), (std::vector<std::string>{"p5", "p3", "p3b", "p1"}));
    EXPECT_EQ(list.unsorted, 0);
}

TEST(BotList, UpdateFilterModes) {
    struct Case {
        std::int32_t mode;
        std::int32_t value;
        std::vector<std::string> updated;
    };
    // Bots have update groups 0, 1, 2, 3 (named g0..g3).
    const Case cases[] = {
        {2, 2, {"g0", "g1", "g2"}},
        {3, 2, {"g2"}},
        {5, 2, {"g2", "g3"}},
        {6, 2, {"g0", "g1", "g3"}},
        {9, 2, {"g0", "g1", "g2", "g3"}},
        {5, 1, {"g1", "g2", "g3"}},  // the defaults
        {3, 0x102, {"g2"}},          // the value is read as a byte
    };
    // Each case builds a fresh list of four bots whose update group equals their index, then
    // checks which bots logged. In the table, mode 2 passes groups up to the value, 3 only the
    // value, 5 the value and above, 6 all but the value, and 9 all four. Only the low byte of the
    // value counts, so 0x102 acts as 2.
    for (const Case& c : cases) {
        std::vector<std::string> log;
        KCBotList list;
        list.filterMode = c.mode;
        list.updateValue = c.value;
        for (int g = 0; g < 4; ++g) {
            const std::string id = "g" + std::to_string(g);
            list.emplace<ProbeBot>(log, id.c_str())->updateGroup = static_cast<std::uint8_t>(g);
        }
        list.tick();
        std::vector<std::string> updated;
        for (const std::string& entry : log) {
            updated.push_back(entry.substr(0, entry.find(':')));
        }
        EXPECT_EQ(updated, c.updated) << "mode " << c.mode << " value " << c.value;
    }
}

TEST(BotList, FinishedBotIsDeletedAndItsSuccessorStillUpdatedInTheSamePass) {
    std::vector<std::string> log;
    KCBotList list;
    // a and b both finish and are deleted, yet b, the successor of a deleted bot, is still
    // reached, and so is c.
    list.emplace<ProbeBot>(log, "a")->result = KCResult::kFinished;
    list.emplace<ProbeBot>(log, "b")->result = KCResult::kFinished;
    list.emplace<ProbeBot>(log, "c");
    list.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "c:1"}));
    EXPECT_EQ(order(list), (std::vector<std::string>{"c"}));
}

TEST(BotList, BotPushedDuringTickIsUpdatedInTheSamePass) {
    std::vector<std::string> log;
    KCBotList list;
    auto* spawner = list.emplace<ProbeBot>(log, "spawner");
    spawner->result = KCResult::kFinished;
    // The child is added while the spawner is being called, and the same tick reaches it after the
    // spawner has been removed.
    spawner->onMessage = [&] { list.emplace<ProbeBot>(log, "child"); };
    list.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"spawner:1", "child:1"}));
    EXPECT_EQ(order(list), (std::vector<std::string>{"child"}));
}

TEST(BotList, StopResultEndsThePassWithoutSorting) {
    std::vector<std::string> log;
    KCBotList list;
    list.emplace<ProbeBot>(log, "low", 1.0f);
    // stop returns kStopOrBusy, so never is not called, and the list keeps its push order although
    // never has the highest priority.
    list.emplace<ProbeBot>(log, "stop", 2.0f)->result = KCResult::kStopOrBusy;
    list.emplace<ProbeBot>(log, "never", 3.0f);
    list.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"low:1", "stop:1"}));
    EXPECT_EQ(order(list), (std::vector<std::string>{"low", "stop", "never"}));
}

TEST(BotList, PausedListDoesNothing) {
    std::vector<std::string> log;
    KCBotList list;
    list.emplace<ProbeBot>(log, "a");
    // With paused set, tick sends no message at all.
    list.paused = 1;
    list.tick();
    EXPECT_TRUE(log.empty());
}

TEST(BotList, ClearFromInsideATickIsSafe) {
    std::vector<std::string> log;
    KCBotList list;
    auto* clearer = list.emplace<ProbeBot>(log, "clearer");
    clearer->result = KCResult::kFinished;
    // clear drops both the running bot and gone before the tick reaches gone, so the pass must end
    // without calling either again.
    clearer->onMessage = [&] { list.clear(); };
    list.emplace<ProbeBot>(log, "gone");
    list.tick();  // the clearer is still executing when the list drops it
    EXPECT_EQ(log, (std::vector<std::string>{"clearer:1"}));
    EXPECT_TRUE(list.empty());
}

TEST(BotList, SendHonoursTagAndReturnsTheLastResultWithoutRemoving) {
    std::vector<std::string> log;
    KCBotList list;
    auto* a = list.emplace<ProbeBot>(log, "a");
    a->tag = 7;
    a->result = 11;
    auto* b = list.emplace<ProbeBot>(log, "b");
    b->result = KCResult::kFinished;
    // With tag 7 only a is called, and its 11 is returned.
    EXPECT_EQ(list.send(0, 0, 45, 0, nullptr, 7), 11);
    EXPECT_EQ(log, (std::vector<std::string>{"a:45"}));
    log.clear();
    // Tag 0 reaches both bots and returns b's kFinished as the last result, yet send leaves b in
    // the list.
    EXPECT_EQ(list.send(0, 0, 45, 0, nullptr, 0), KCResult::kFinished);
    EXPECT_EQ(log, (std::vector<std::string>{"a:45", "b:45"}));
    EXPECT_EQ(list.size(), 2u);
    // A tag that no bot has gives 0.
    EXPECT_EQ(list.send(0, 0, 45, 0, nullptr, 99), 0);
}

TEST(BotList, DrawRunsBackToFrontThroughTheDrawFilterAndStops) {
    std::vector<std::string> log;
    KCBotList list;
    list.emplace<ProbeBot>(log, "first");
    list.emplace<ProbeBot>(log, "hidden")->drawGroup = 0;  // engine bots are never drawn
    list.emplace<ProbeBot>(log, "stopper")->result = KCResult::kStopOrBusy;
    list.emplace<ProbeBot>(log, "last");
    // Drawing starts at last and reaches stopper, whose kStopOrBusy ends the pass, so hidden and
    // first are never drawn. drawing is back to 0 afterwards.
    list.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"last:2", "stopper:2"}));
    EXPECT_EQ(list.drawing, 0);
}

}  // namespace
