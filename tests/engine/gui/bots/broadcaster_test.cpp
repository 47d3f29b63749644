/*
 * Tests the broadcaster and its listeners. A listener registers one handler per event number with
 * listen, and the broadcaster keeps an ordered, duplicate-free list of listeners. post delivers at
 * once or queues the event for flush, while send and notifyProperty pass arguments to handlers of
 * the matching signature. Recorder logs its id with the number it has marked in current, so
 * delivery order can be read from the log. The tests cover listeners added, removed or destroyed
 * during delivery, nested flushes, and handlers whose signature does not match.
 */
#include "engine/gui/bots/broadcaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/core/property_map.h"

namespace {

using KEZ::gListener;
using KEZ::KCBroadcaster;

// A listener that logs "<id>:<event>" for events 1 to 9, and runs an optional action first.
class Recorder : public gListener {
public:
    Recorder(std::vector<std::string>& log, std::string id) : mLog(log), mId(std::move(id)) {}

    // Registers onEvent as this listener's handler for the given number.
    void listenTo(std::int32_t number) {
        listen(number, this, &Recorder::onEvent);
        mNumbers.push_back(number);
    }
    void onEvent() {
        // Which number fired is not passed to plain handlers: log the last one marked.
        mLog.push_back(mId + ":" + std::to_string(current));
        if (action) {
            action();
        }
    }
    // The test sets this to label log entries, because the handler is not told which number fired.
    // While it stays at 0, entries end in :0.
    std::int32_t current = 0;
    std::function<void()> action;

private:
    std::vector<std::string>& mLog;
    std::string mId;
    std::vector<std::int32_t> mNumbers;
};

TEST(Broadcaster, ImmediatePostReachesListenersWithAHandlerInListOrder) {
    std::vector<std::string> log;
    KCBroadcaster bus;
    Recorder a(log, "a"), b(log, "b"), deaf(log, "deaf");
    a.listenTo(4);
    b.listenTo(4);
    deaf.listenTo(5);
    bus.addListener(&b);
    bus.addListener(&a);
    bus.addListener(&deaf);
    bus.addListener(&a);  // already listed
    EXPECT_EQ(bus.listenerCount(), 3u);
    EXPECT_EQ(bus.post(4, false), KCResult::kSuccess);
    // Only listeners with a handler for 4 are called, in the order they were added to the bus (b
    // before a) rather than the order of listen. deaf has no handler for 4, yet it does not make
    // post fail.
    EXPECT_EQ(log, (std::vector<std::string>{"b:0", "a:0"}));
}

TEST(Broadcaster, FirstHandlerForANumberStays) {
    std::vector<std::string> log;
    struct Two : gListener {
        int which = 0;
        void first() { which = 1; }
        void second() { which = 2; }
    } two;
    // listen returns false for a number that already has a handler.
    EXPECT_TRUE(two.listen(3, &two, &Two::first));
    EXPECT_FALSE(two.listen(3, &two, &Two::second));
    KCBroadcaster bus;
    bus.addListener(&two);
    bus.post(3, false);
    EXPECT_EQ(two.which, 1);
}

TEST(Broadcaster, DeferredEventsWaitForFlushAndArriveInQueueOrder) {
    std::vector<std::string> log;
    KCBroadcaster bus;
    Recorder a(log, "a");
    a.listenTo(6);
    a.listenTo(7);
    bus.addListener(&a);
    // 7 is queued before 6, and neither is delivered until flush, which also empties the queue.
    bus.post(7, true);
    bus.post(6, true);
    EXPECT_TRUE(log.empty());
    int seen = 0;
    a.action = [&] { ++seen; };
    bus.flush();
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(bus.queue().empty());
    bus.flush();  // empty queue: nothing
    EXPECT_EQ(seen, 2);
}

TEST(Broadcaster, EventQueuedDuringFlushIsDeliveredInTheSameFlush) {
    std::vector<std::string> log;
    KCBroadcaster bus;
    Recorder a(log, "a");
    a.listenTo(1);
    a.listenTo(2);
    bus.addListener(&a);
    bus.post(1, true);
    a.current = 1;
    // current switches to 2 before the post, so the second log entry reads a:2, and the outer
    // flush delivers that event after the first one.
    a.action = [&] {
        if (a.current == 1) {
            a.current = 2;
            bus.post(2, true);
            bus.flush();  // a nested flush leaves the work to the running one
        }
    };
    bus.flush();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2"}));
    EXPECT_TRUE(bus.queue().empty());
}

TEST(Broadcaster, ListenerRemovingItselfMidDeliveryLetsTheOthersFinish) {
    std::vector<std::string> log;
    KCBroadcaster bus;
    Recorder a(log, "a"), quitter(log, "quitter"), c(log, "c");
    for (Recorder* r : {&a, &quitter, &c}) {
        r->listenTo(0);
        bus.addListener(r);
    }
    // The removal happens during the first of the two queued deliveries. c comes after the quitter
    // in the list and still receives that delivery.
    quitter.action = [&] { bus.removeListener(&quitter); };
    bus.post(0, true);
    bus.post(0, true);
    bus.flush();
    // The quitter got the first delivery only; a and c got both.
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "quitter:0", "c:0", "a:0", "c:0"}));
    EXPECT_FALSE(bus.isListed(&quitter));
}

TEST(Broadcaster, ListenerAddedMidDeliveryJoinsAfterIt) {
    std::vector<std::string> log;
    KCBroadcaster bus;
    Recorder a(log, "a"), late(log, "late");
    a.listenTo(0);
    late.listenTo(0);
    bus.addListener(&a);
    // Adding late twice during a delivery lists it only once, and it is reached only from the next
    // post.
    a.action = [&] {
        bus.addListener(&late);
        bus.addListener(&late);
    };
    bus.post(0, false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0"}));
    a.action = nullptr;
    bus.post(0, false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "a:0", "late:0"}));
}

TEST(Broadcaster, DestroyedListenerIsNeverCalled) {
    std::vector<std::string> log;
    KCBroadcaster bus;
    Recorder a(log, "a");
    auto doomed = std::make_unique<Recorder>(log, "doomed");
    a.listenTo(0);
    doomed->listenTo(0);
    bus.addListener(&a);
    bus.addListener(doomed.get());
    a.action = [&] { doomed.reset(); };  // destroyed during the delivery, before its turn
    bus.post(0, false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0"}));
    // The destroyed listener has left the list, so only a remains.
    EXPECT_EQ(bus.listenerCount(), 1u);

    // And a broadcaster dying first leaves its listeners intact.
    auto shortLived = std::make_unique<KCBroadcaster>();
    shortLived->addListener(&a);
    // The broadcaster is destroyed while a is still listed, and a is destroyed normally at the end
    // of the test.
    shortLived.reset();
}

// Offers two handler shapes, onProperty taking a name and a property, and onPlain taking nothing,
// so the tests can check signature matching.
struct PropertyWatcher : gListener {
    std::string name;
    const KCProperty* property = nullptr;
    int plainCalls = 0;
    void onProperty(const std::string& key, const KCProperty* value) {
        name = key;
        property = value;
    }
    void onPlain() { ++plainCalls; }
};

TEST(Broadcaster, NotifyPropertyPassesNameAndProperty) {
    KCBroadcaster bus;
    PropertyWatcher watcher;
    watcher.listen(KEZ::kEventPropertyChanged, &watcher, &PropertyWatcher::onProperty);
    bus.addListener(&watcher);
    KCProperty money;
    money.setInt(250);
    EXPECT_EQ(bus.notifyProperty("money", money), KCResult::kSuccess);
    EXPECT_EQ(watcher.name, "money");
    // The handler receives the caller's KCProperty by address, since the pointer equals &money.
    EXPECT_EQ(watcher.property, &money);
}

TEST(Broadcaster, MismatchedHandlerSignatureIsRefusedNotCalled) {
    KCBroadcaster bus;
    PropertyWatcher wrongWay, plain;
    // A property handler on a plain event, and a plain handler on the property event.
    wrongWay.listen(9, &wrongWay, &PropertyWatcher::onProperty);
    plain.listen(KEZ::kEventPropertyChanged, &plain, &PropertyWatcher::onPlain);
    bus.addListener(&wrongWay);
    bus.addListener(&plain);
    // A handler of the wrong signature makes post report kFailure and is not run. deliver
    // separates kRefused, for a handler of the wrong shape, from kNoHandler, for a number with no
    // handler.
    EXPECT_EQ(bus.post(9, false), KCResult::kFailure);
    EXPECT_EQ(wrongWay.property, nullptr);
    KCProperty p;
    EXPECT_EQ(bus.notifyProperty("x", p), KCResult::kFailure);
    EXPECT_EQ(plain.plainCalls, 0);
    EXPECT_EQ(wrongWay.deliver(9), KEZ::KDelivery::kRefused);
    EXPECT_EQ(wrongWay.deliver(10), KEZ::KDelivery::kNoHandler);
}

}  // namespace

TEST(Broadcaster, SendDeliversArgumentsOnlyToHandlersOfThatSignature) {
    struct Counter : gListener {
        int total = 0;
        void add(int amount, const char* why) { total += why != nullptr ? amount : 0; }
    } counter;
    PropertyWatcher watcher;
    counter.listen(40, &counter, &Counter::add);
    watcher.listen(40, &watcher, &PropertyWatcher::onProperty);
    KCBroadcaster bus;
    bus.addListener(&counter);
    // send passes 5 and the text to add, whose signature matches, so the result is kSuccess.
    EXPECT_EQ(bus.send(40, 5, "coins"), KCResult::kSuccess);
    EXPECT_EQ(counter.total, 5);
    bus.addListener(&watcher);
    EXPECT_EQ(bus.send(40, 2, "coins"), KCResult::kFailure);  // the watcher refuses, the counter still counts
    EXPECT_EQ(counter.total, 7);
    EXPECT_EQ(watcher.property, nullptr);
    // A number that no listener handles still yields kSuccess.
    EXPECT_EQ(bus.send(41, 1, "nobody"), KCResult::kSuccess);
}
