// KC_BASE: the common base of timed and listed engine objects (bots, timers, page lists, page
// items, slide effects). A bot list keeps them ordered by `priority`, filters them by their
// group bytes and talks to them through one message handler.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/callbacks.h"

namespace KEZ {

// Message numbers understood by objects kept in bot lists.
namespace KMessage {
constexpr std::int32_t kUpdate = 1;         // advance by one frame (reads frameDelta)
constexpr std::int32_t kDraw = 2;
constexpr std::int32_t kSetFinishHook = 38;  // data: const KS_CALLBACK*, copied
constexpr std::int32_t kFinishNow = 45;      // jump to the end state
constexpr std::int32_t kKeyDown = 47;        // data: the key or button code
constexpr std::int32_t kKeyUp = 48;
constexpr std::int32_t kPointerMove = 49;
constexpr std::int32_t kGraphicsLoaded = 50;
constexpr std::int32_t kGraphicsReleased = 51;
constexpr std::int32_t kSetAlpha = 60;  // x: the owning window's opacity 0..1 (page lists follow it)
}  // namespace KMessage

// The tag "noid": the four characters in memory order, read as one little-endian word.
constexpr std::int32_t kNoTag = 'n' | ('o' << 8) | ('i' << 16) | ('d' << 24);

// The priority every self-contained engine bot takes: above anything a game sets.
constexpr float kEngineBotPriority = 3.4e38f;

// Message 38: copies the record `data` points at into `hook`; without data nothing changes.
inline void adoptFinishHook(KS_CALLBACK& hook, const void* data) {
    if (data != nullptr) {
        hook = *static_cast<const KS_CALLBACK*>(data);
    }
}

// Calls a finish hook with its user-data word; a hook without function is not called.
inline void runFinishHook(const KS_CALLBACK& hook) {
    if (hook.registered()) {
        hook.call();
    }
}

class KC_BASE {
public:
    std::string name = "nonamed";
    std::string lastName = "nolastname";
    std::int32_t tag = kNoTag;
    float priority = 0.0f;
    std::uint8_t updateGroup = 1;
    std::uint8_t drawGroup = 1;

    KC_BASE() = default;
    KC_BASE(const KC_BASE&) = delete;
    KC_BASE& operator=(const KC_BASE&) = delete;
    virtual ~KC_BASE() = default;

    // Returns 0 to carry on, KCResult::kFinished to be deleted by the owning list,
    // KCResult::kStopOrBusy to end the list's current pass. Unknown messages return 0.
    virtual std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z,
                                       void* data) = 0;
};

}  // namespace KEZ
