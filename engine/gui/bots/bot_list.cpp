/*
 * KCBotList keeps KC_BASE objects in a deque in descending priority order. tick sends update
 * messages front to back, erases the bots that report finished, and re-sorts once it has seen a
 * bot rank higher than the one before it. draw walks back to front, and send broadcasts a message.
 * Each pass raises mBusy, so a clear made during a handler moves the bots into mGraveyard instead
 * of destroying the one that is running. buryIfIdle frees them once the outermost pass has ended.
 */
#include "engine/gui/bots/bot_list.h"

#include <algorithm>

namespace KEZ {

KCBotList::~KCBotList() {
    // Destroy front to back so that bots see the list in a defined state.
    while (!bots.empty()) {
        bots.pop_front();
    }
}

void KCBotList::push(std::unique_ptr<KC_BASE> bot) {
    if (bot) {
        bots.push_back(std::move(bot));
    }
}

bool KCBotList::passes(std::uint8_t group, std::int32_t value, std::int32_t mode) {
    const auto v = static_cast<std::uint8_t>(value);
    switch (mode) {
    // `value` is cut to its low byte before the compare, and an unknown mode lets every bot
    // through.
    case KFilterMode::kAtMost: return group <= v;
    case KFilterMode::kEqual: return group == v;
    case KFilterMode::kAtLeast: return group >= v;
    case KFilterMode::kNotEqual: return group != v;
    default: return true;
    }
}

void KCBotList::tick() {
    if (bots.empty() || paused != 0) {
        return;
    }
    drawing = 0;
    current = nullptr;
    ++mBusy;
    for (std::size_t i = 0; i < bots.size();) {
        KC_BASE* bot = bots[i].get();
        // After a finished bot `current` is reset, so the next bot compares with itself and cannot
        // count as out of order.
        previous = current != nullptr ? current : bot;
        current = bot;
        if (current->priority > previous->priority) {
            ++unsorted;
        }
        if (!passes(bot->updateGroup, updateValue, filterMode)) {
            ++i;
            continue;
        }
        const std::int32_t result = bot->handleMessage(KMessage::kUpdate, 0.0f, 0.0f, 0, nullptr);
        if (result == KCResult::kFinished) {
            // The handler may have cleared the list; only erase what is still ours.
            if (i < bots.size() && bots[i].get() == bot) {
                bots.erase(bots.begin() + static_cast<std::ptrdiff_t>(i));
            }
            current = nullptr;
            continue;  // index i now holds the next bot
        }
        // The early return skips the sort, so `unsorted` keeps its count for the next full tick.
        if (result == KCResult::kStopOrBusy) {
            --mBusy;
            buryIfIdle();
            return;
        }
        ++i;
    }
    if (unsorted >= 1) {
        // Highest priority first; stable_sort keeps bots of equal priority in the order they were
        // pushed.
        std::stable_sort(bots.begin(), bots.end(),
                         [](const std::unique_ptr<KC_BASE>& a, const std::unique_ptr<KC_BASE>& b) {
                             return a->priority > b->priority;
                         });
        unsorted = 0;
    }
    current = nullptr;
    previous = nullptr;
    --mBusy;
    buryIfIdle();
}

void KCBotList::draw() {
    drawing = 1;
    ++mBusy;
    // Back to front, so the highest-priority bots draw last.
    for (std::size_t n = bots.size(); n > 0; --n) {
        const std::size_t i = n - 1;
        if (i >= bots.size()) {
            continue;  // a draw handler shortened the list
        }
        KC_BASE* bot = bots[i].get();
        if (!passes(bot->drawGroup, drawValue, filterMode)) {
            continue;
        }
        if (bot->handleMessage(KMessage::kDraw, 0.0f, 0.0f, 0, nullptr) == KCResult::kStopOrBusy) {
            break;
        }
    }
    drawing = 0;
    --mBusy;
    buryIfIdle();
}

std::int32_t KCBotList::send(float x, float y, std::int32_t message, std::int32_t z, void* data,
                             std::int32_t tag) {
    std::int32_t result = 0;
    ++mBusy;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        KC_BASE* bot = bots[i].get();
        // A tag of 0 reaches every bot. The result returned is the one from the last bot that
        // handled the message, or 0 when none matched.
        if (tag != 0 && tag != bot->tag) {
            continue;
        }
        result = bot->handleMessage(message, x, y, z, data);
    }
    --mBusy;
    buryIfIdle();
    return result;
}

void KCBotList::clear() {
    // During a pass the running handler's own bot may be in this list, so destroying it now would
    // free an object still in use.
    if (mBusy > 0) {
        for (auto& bot : bots) {
            mGraveyard.push_back(std::move(bot));
        }
        bots.clear();
        current = nullptr;
        previous = nullptr;
        return;
    }
    while (!bots.empty()) {
        bots.pop_front();
    }
}

void KCBotList::buryIfIdle() {
    if (mBusy == 0 && !mGraveyard.empty()) {
        // Move out first: a dying bot may clear lists again.
        std::vector<std::unique_ptr<KC_BASE>> dead = std::move(mGraveyard);
        mGraveyard.clear();
    }
}

}  // namespace KEZ
