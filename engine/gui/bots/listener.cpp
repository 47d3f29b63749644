#include "engine/gui/bots/listener.h"

#include <algorithm>

#include "engine/gui/bots/broadcaster.h"

namespace KEZ {

gListener::~gListener() {
    // forget() calls back into left(), which edits mBroadcasters: walk a copy.
    const std::vector<KCBroadcaster*> broadcasters = mBroadcasters;
    for (KCBroadcaster* broadcaster : broadcasters) {
        broadcaster->forget(this);
    }
}

void gListener::joined(KCBroadcaster* broadcaster) {
    if (std::find(mBroadcasters.begin(), mBroadcasters.end(), broadcaster) ==
        mBroadcasters.end()) {
        mBroadcasters.push_back(broadcaster);
    }
}

void gListener::left(KCBroadcaster* broadcaster) {
    std::erase(mBroadcasters, broadcaster);
}

}  // namespace KEZ
