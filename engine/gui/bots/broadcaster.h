// KCBroadcaster: delivers numbered events to registered gListener objects, either at once
// (`post`) or queued until the next `flush` (once per frame).
//
// Handlers may add and remove listeners, themselves included, while an event is being
// delivered: such requests wait and take effect when the delivery of that event number is
// complete, so every listener listed at its start receives it exactly once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/gui/bots/listener.h"

class KCProperty;

namespace KEZ {

// The event carrying a changed property: handlers take (const std::string&, const KCProperty*).
constexpr std::int32_t kEventPropertyChanged = 28;

class KCBroadcaster {
public:
    KCBroadcaster() = default;
    KCBroadcaster(const KCBroadcaster&) = delete;
    KCBroadcaster& operator=(const KCBroadcaster&) = delete;
    ~KCBroadcaster();

    void addListener(gListener* listener);
    void removeListener(gListener* listener);

    // Deferred: queue `number` for the next flush. Otherwise deliver it now to every listener
    // with a handler for it, calling the handler without arguments.
    // Results: KCResult::kSuccess, or KCResult::kFailure when a handler refused the call
    // because its signature differs.
    std::int32_t post(std::int32_t number, bool deferred);
    // Delivers the queued numbers in order, including those queued meanwhile, then empties
    // the queue. Same results as post.
    std::int32_t flush();
    // Delivers `number` now with arguments; a handler is called only when it takes exactly
    // these argument types (otherwise the call is refused and the result is kFailure).
    template <class... Args>
    std::int32_t send(std::int32_t number, Args... args) {
        return deliverToAll<Args...>(number, args...);
    }
    // Delivers event 28 with the property's name and a read-only pointer to it.
    std::int32_t notifyProperty(const std::string& name, const KCProperty& property);

    bool isListed(const gListener* listener) const;
    std::size_t listenerCount() const;
    const std::vector<std::int32_t>& queue() const { return mQueue; }
    bool dispatching() const { return mDepth > 0; }

private:
    friend class gListener;

    template <class... Args>
    std::int32_t deliverToAll(std::int32_t number, Args... args);
    void applyWaiting();
    bool referenced(const gListener* listener) const;
    // Stops tracking `listener` once none of the lists holds it any more.
    void releaseIfUnreferenced(gListener* listener);
    // A listener being destroyed: drop every reference to it.
    void forget(gListener* listener);

    std::vector<std::int32_t> mQueue;
    std::vector<gListener*> mListeners;  // null entries: forgotten during a delivery
    int mDepth = 0;                      // nested deliveries in progress
    bool mFlushing = false;
    std::vector<gListener*> mWaitingAdd;
    std::vector<gListener*> mWaitingRemove;
};

template <class... Args>
inline std::int32_t KCBroadcaster::deliverToAll(std::int32_t number, Args... args) {
    bool refused = false;
    ++mDepth;
    // The list does not grow during a delivery (adds wait), and entries of listeners
    // destroyed meanwhile turn null, so indexing stays valid.
    for (std::size_t i = 0; i < mListeners.size(); ++i) {
        const gListener* listener = mListeners[i];
        if (listener == nullptr) {
            continue;
        }
        if (listener->deliver<Args...>(number, args...) == KDelivery::kRefused) {
            refused = true;
        }
    }
    --mDepth;
    if (mDepth == 0) {
        applyWaiting();
    }
    return refused ? KCResult::kFailure : KCResult::kSuccess;
}

}  // namespace KEZ
