/*
 * Keeps a broadcaster's listener list in step with deliveries. Requests made while deliverToAll
 * runs go to mWaitingAdd or mWaitingRemove, and applyWaiting merges them when the outermost
 * delivery ends. A listener destroyed mid-delivery has its slot nulled by forget, so the loop's
 * indices stay valid. joined is called when a listener is accepted; left is called when its last
 * reference goes, and for every held entry when the broadcaster dies.
 */
#include "engine/gui/bots/broadcaster.h"

#include <algorithm>

#include "engine/core/callbacks.h"
#include "engine/core/property_map.h"

namespace KEZ {

namespace {

bool contains(const std::vector<gListener*>& list, const gListener* listener) {
    return std::find(list.begin(), list.end(), listener) != list.end();
}

}  // namespace

KCBroadcaster::~KCBroadcaster() {
    // Gathers all three lists, so listeners still waiting to be added are told as well.
    std::vector<gListener*> all = mListeners;
    all.insert(all.end(), mWaitingAdd.begin(), mWaitingAdd.end());
    all.insert(all.end(), mWaitingRemove.begin(), mWaitingRemove.end());
    for (gListener* listener : all) {
        if (listener != nullptr) {
            listener->left(this);
        }
    }
}

bool KCBroadcaster::isListed(const gListener* listener) const {
    return listener != nullptr && contains(mListeners, listener);
}

std::size_t KCBroadcaster::listenerCount() const {
    // Null slots left by forget during a delivery are not counted.
    return static_cast<std::size_t>(
        std::count_if(mListeners.begin(), mListeners.end(), [](gListener* l) { return l != nullptr; }));
}

bool KCBroadcaster::referenced(const gListener* listener) const {
    return contains(mListeners, listener) || contains(mWaitingAdd, listener) ||
           contains(mWaitingRemove, listener);
}

void KCBroadcaster::releaseIfUnreferenced(gListener* listener) {
    if (!referenced(listener)) {
        listener->left(this);
    }
}

void KCBroadcaster::addListener(gListener* listener) {
    // An already listed listener is ignored and gets no second joined call.
    if (listener == nullptr || contains(mListeners, listener)) {
        return;
    }
    if (dispatching()) {
        // Asked twice during one delivery: still one entry afterwards.
        if (!contains(mWaitingAdd, listener)) {
            mWaitingAdd.push_back(listener);
        }
    } else {
        mListeners.push_back(listener);
    }
    listener->joined(this);
}

void KCBroadcaster::removeListener(gListener* listener) {
    if (listener == nullptr) {
        return;
    }
    if (!contains(mListeners, listener)) {
        // Added and removed within the same delivery: the later request wins.
        if (std::erase(mWaitingAdd, listener) != 0) {
            releaseIfUnreferenced(listener);
        }
        return;
    }
    if (dispatching()) {
        // The entry stays in mListeners, so the running delivery still reaches it; applyWaiting
        // removes it afterwards.
        mWaitingRemove.push_back(listener);
        return;
    }
    std::erase(mListeners, listener);
    releaseIfUnreferenced(listener);
}

std::int32_t KCBroadcaster::post(std::int32_t number, bool deferred) {
    if (deferred) {
        mQueue.push_back(number);
        return KCResult::kSuccess;
    }
    return deliverToAll<>(number);
}

std::int32_t KCBroadcaster::flush() {
    // A flush asked for from inside a flush leaves the work to the outer one, which also
    // delivers everything queued meanwhile.
    if (mQueue.empty() || mFlushing) {
        return KCResult::kSuccess;
    }
    mFlushing = true;
    std::int32_t result = KCResult::kSuccess;
    // The size is read again on every pass because handlers may post deferred events mid-flush.
    // Example: with the queue [1], a handler of 1 that queues 2 gets 2 delivered before the clear.
    for (std::size_t i = 0; i < mQueue.size(); ++i) {
        if (deliverToAll<>(mQueue[i]) != KCResult::kSuccess) {
            result = KCResult::kFailure;
        }
    }
    mQueue.clear();
    mFlushing = false;
    return result;
}

std::int32_t KCBroadcaster::notifyProperty(const std::string& name, const KCProperty& property) {
    return deliverToAll<const std::string&, const KCProperty*>(kEventPropertyChanged, name,
                                                              &property);
}

void KCBroadcaster::applyWaiting() {
    // The lists are moved out first, so the releases below see empty waiting lists. Null slots are
    // purged before the additions are appended.
    std::vector<gListener*> adding = std::move(mWaitingAdd);
    std::vector<gListener*> removing = std::move(mWaitingRemove);
    mWaitingAdd.clear();
    mWaitingRemove.clear();
    std::erase(mListeners, nullptr);
    mListeners.insert(mListeners.end(), adding.begin(), adding.end());
    for (gListener* listener : removing) {
        std::erase(mListeners, listener);
    }
    // Releases run only after every removal is applied, so referenced checks the final lists.
    for (gListener* listener : removing) {
        releaseIfUnreferenced(listener);
    }
}

void KCBroadcaster::forget(gListener* listener) {
    if (dispatching()) {
        // Nulling the slot instead of erasing it keeps the running loop's indices pointing at the
        // same listeners.
        std::replace(mListeners.begin(), mListeners.end(), listener,
                     static_cast<gListener*>(nullptr));
    } else {
        std::erase(mListeners, listener);
    }
    std::erase(mWaitingAdd, listener);
    std::erase(mWaitingRemove, listener);
    // left is called whether or not the listener was in any list.
    listener->left(this);
}

}  // namespace KEZ
