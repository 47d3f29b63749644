// KCSlideEffect: slides a transform (a page list's grid) from page to page.
//
// Each page has an anchor: where the grid must stand to show it. turnTo starts one
// KC_BOT_TRANSFORM towards the anchor at `speed` pixels per second; when it finishes, the
// effect rests on the new page and tells its owner. The effect also lets the player drag the
// grid with the pointer inside `slideRect`: a quick flick or a drag released beyond a zone
// turns the page, anything else snaps back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/gui/bots/base.h"
#include "engine/gui/bots/bot_list.h"
#include "engine/media/transform.h"

namespace KEZ {

class KCSlideEffectDelegate {
public:
    virtual ~KCSlideEffectDelegate() = default;
    virtual void onDragStarted() = 0;
    virtual void onSlideFinished(std::int32_t page) = 0;
};

struct KSRect {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

class KCSlideEffect : public KC_BASE {
public:
    KCBotList bots;  // the running slide, if any
    std::uint8_t enabled = 1;
    std::int32_t type = 0;  // KTurnType
    std::int32_t pageCount = 1;
    float speed = 1500.0f;
    KSRect slideRect{412.0f, 284.0f, 612.0f, 484.0f};
    float offsetX = 1024.0f;
    float offsetY = 768.0f;
    KCSlideEffectDelegate* owner = nullptr;
    KCTransform* moved = nullptr;
    std::string botName;
    KS_CALLBACK finishHook;  // handed to every slide bot
    std::uint8_t dragging = 0;
    std::int32_t current = 0;
    std::int32_t destination = 0;
    std::int32_t lastX = 0;
    std::int32_t lastY = 0;
    double dragStart = 0.0;
    std::vector<KCTransform> anchors;
    float zoneLeft = 0.0f;
    float zoneRight = 0.0f;
    KCTransform home;
    bool homeSet = false;

    KCSlideEffect();

    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z,
                               void* data) override;

    // Starts a slide towards `page`; false (nothing changes) outside 0 .. pageCount - 1.
    bool turnTo(std::int32_t page);
    // Where the grid stands on page 0 (anchors are shifted from it page by page). Until it is
    // set, page 0 is taken to lie `current` pages back from where `moved` stands.
    void setHome(const KCTransform& home);
    // One anchor per page from the home place, shifted page by page.
    void rebuildAnchors();
    void computeZones();

    void beginDrag();
    void dragMove();
    // Decides where a released drag goes. True when the grid had moved enough (4 pixels)
    // for the release to count as a drag rather than a click.
    bool finishDrag();

private:
    static std::int32_t slideFinished(std::uintptr_t self);
};

}  // namespace KEZ
