// KCBotList: an owning, priority-ordered list of KC_BASE objects ticked once per frame.
//
// `tick` sends message 1 to every bot that passes the update filter; a bot answering
// KCResult::kFinished is deleted at once and the loop carries on with the bot that took its
// place. Bots pushed during a tick are reached in the same pass. When a tick saw a bot of
// higher priority after a lower one, the list is re-sorted (stable, descending) at its end.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/gui/bots/base.h"

namespace KEZ {

// How a group byte g is matched against a list value v.
namespace KFilterMode {
constexpr std::int32_t kAtMost = 2;   // g <= v
constexpr std::int32_t kEqual = 3;    // g == v
constexpr std::int32_t kAtLeast = 5;  // g >= v
constexpr std::int32_t kNotEqual = 6; // g != v
}  // namespace KFilterMode

class KCBotList {
public:
    KC_BASE* current = nullptr;   // bot being processed by tick
    std::uint8_t unsorted = 0;    // priority inversions seen by the running tick
    KC_BASE* previous = nullptr;  // bot processed before `current`
    std::int32_t updateValue = 1; // read as a byte
    std::int32_t filterMode = KFilterMode::kAtLeast;
    std::int32_t drawValue = 1;   // read as a byte
    std::int32_t drawMode = KFilterMode::kAtLeast;  // kept for data compatibility; not read
    std::uint8_t drawing = 0;     // 1 while `draw` runs
    std::deque<std::unique_ptr<KC_BASE>> bots;
    std::uint8_t paused = 0;

    KCBotList() = default;
    KCBotList(const KCBotList&) = delete;
    KCBotList& operator=(const KCBotList&) = delete;
    ~KCBotList();

    // Appends at the back; the list owns the bot from then on. Null is ignored.
    void push(std::unique_ptr<KC_BASE> bot);
    // Convenience: constructs the bot in place and returns a plain pointer to it.
    template <class Bot, class... Args>
    Bot* emplace(Args&&... args) {
        auto bot = std::make_unique<Bot>(std::forward<Args>(args)...);
        Bot* raw = bot.get();
        push(std::move(bot));
        return raw;
    }

    void tick();
    // Sends message 2 from the last bot to the first, stopping at KCResult::kStopOrBusy.
    void draw();
    // Sends `message` to every bot (or only those whose tag equals a non-zero `tag`), in list
    // order. Returns the result of the last call, 0 when none was made. Removes nothing.
    std::int32_t send(float x, float y, std::int32_t message, std::int32_t z, void* data,
                      std::int32_t tag);
    // Deletes every bot. Safe inside a tick (the bots die when the tick ends).
    void clear();

    std::size_t size() const { return bots.size(); }
    bool empty() const { return bots.empty(); }

    static bool passes(std::uint8_t group, std::int32_t value, std::int32_t mode);

private:
    // Bots cleared while a tick or draw was running: one of them may be executing right now.
    std::vector<std::unique_ptr<KC_BASE>> mGraveyard;
    int mBusy = 0;

    void buryIfIdle();
};

}  // namespace KEZ
