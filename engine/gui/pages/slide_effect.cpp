#include "engine/gui/pages/slide_effect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/time_source.h"
#include "engine/gui/bots/bot_transform.h"
#include "engine/gui/pages/page_grid.h"
#include "engine/platform/input.h"

namespace KEZ {

namespace {

// The frame clock's idea of "now", in seconds (the time source itself before the
// application has made its frame clock).
double clockSeconds() {
    const KCClock* clock = frameClock();
    const std::uint32_t ms = clock != nullptr ? clock->tickTime : systemMilliseconds();
    return static_cast<double>(ms) / 1000.0;
}

}  // namespace

KCSlideEffect::KCSlideEffect() {
    finishHook.userData = reinterpret_cast<std::uintptr_t>(this);
    finishHook.function = &KCSlideEffect::slideFinished;
}

std::int32_t KCSlideEffect::handleMessage(std::int32_t message, float, float, std::int32_t,
                                          void*) {
    switch (message) {
    case KMessage::kUpdate:
        bots.tick();
        return 0;
    case KMessage::kKeyDown:
        beginDrag();
        return 0;
    case KMessage::kKeyUp:
        if (dragging != 0) {
            dragging = 0;
            return finishDrag() ? KCResult::kStopOrBusy : 0;
        }
        return 0;
    case KMessage::kPointerMove:
        dragMove();
        return 0;
    default:
        return 0;
    }
}

bool KCSlideEffect::turnTo(std::int32_t page) {
    if (page < 0 || page >= pageCount || moved == nullptr ||
        static_cast<std::size_t>(page) >= anchors.size()) {
        return false;
    }
    destination = page;
    // One slide at a time: a turn during a slide (next, then back) takes over from where the
    // grid stands, and the grid ends where the list says it is.
    bots.clear();
    const KCTransform& anchor = anchors[static_cast<std::size_t>(page)];
    float distance = 0.0f;
    if (type == KTurnType::kHorizontal) {
        distance = std::fabs(anchor.posX - moved->posX);
    } else if (type == KTurnType::kVertical) {
        distance = std::fabs(anchor.posY - moved->posY);
    }
    // A slide of no length (a momental list, a snap back from where the grid already rests)
    // still ends through its bot, in the next update; transform bots read a zero duration as
    // "one second", so it gets the shortest one instead.
    constexpr float kInstant = 1e-6f;
    const float seconds = std::max(speed > 0.0f ? distance / speed : 0.0f, kInstant);
    auto bot = std::make_unique<KC_BOT_TRANSFORM>(moved, anchor, seconds, 0.0f);
    bot->handleMessage(KMessage::kSetFinishHook, 0.0f, 0.0f, 0, &finishHook);
    bots.push(std::move(bot));
    return true;
}

void KCSlideEffect::setHome(const KCTransform& place) {
    home = place;
    home.parent = nullptr;
    homeSet = true;
    rebuildAnchors();
}

void KCSlideEffect::rebuildAnchors() {
    anchors.clear();
    if (moved == nullptr) return;
    // Not from where the grid stands now: a list refilled while it shows a later page would
    // lose its first page for good.
    KCTransform base = homeSet ? home : *moved;
    if (!homeSet) {
        // Placed by its owner without a home: page 0 lies `current` pages back from here.
        const auto back = static_cast<float>(std::max(current, 0));
        if (type == KTurnType::kVertical) {
            base.posY += back * offsetY;
        } else {
            base.posX += back * offsetX;
        }
    }
    for (std::int32_t i = 0; i < pageCount; ++i) {
        KCTransform anchor = base;
        anchor.parent = nullptr;
        if (type == KTurnType::kVertical) {
            anchor.posY -= static_cast<float>(i) * offsetY;
        } else {
            anchor.posX -= static_cast<float>(i) * offsetX;
        }
        anchors.push_back(anchor);
    }
}

void KCSlideEffect::computeZones() {
    const auto zones = dragZones(slideRect.left, slideRect.right);
    zoneLeft = zones.first;
    zoneRight = zones.second;
}

void KCSlideEffect::beginDrag() {
    if (enabled != 1 || type == KTurnType::kMomental || gInput == nullptr) return;
    const auto x = static_cast<float>(gInput->pointerX);
    const auto y = static_cast<float>(gInput->pointerY);
    if (!(slideRect.left < x && x < slideRect.right && slideRect.top < y && y < slideRect.bottom)) {
        return;
    }
    dragging = 1;
    lastX = gInput->pointerX;
    lastY = gInput->pointerY;
    dragStart = clockSeconds();
    bots.clear();  // a running slide stops where it is, without its finish hook
    if (owner != nullptr) owner->onDragStarted();
}

void KCSlideEffect::dragMove() {
    if (dragging == 0 || moved == nullptr || gInput == nullptr) return;
    if (type == KTurnType::kHorizontal) {
        moved->posX += static_cast<float>(gInput->pointerX - lastX);
    } else {
        moved->posY += static_cast<float>(gInput->pointerY - lastY);
    }
    lastX = gInput->pointerX;
    lastY = gInput->pointerY;
}

bool KCSlideEffect::finishDrag() {
    if (!bots.empty() || moved == nullptr || anchors.empty()) return false;
    std::int32_t page = current;
    const std::size_t at = current >= 0 && static_cast<std::size_t>(current) < anchors.size()
                               ? static_cast<std::size_t>(current)
                               : 0;
    const float dx = moved->posX - anchors[at].posX;
    const float dy = moved->posY - anchors[at].posY;
    const float pointerX = gInput != nullptr ? static_cast<float>(gInput->pointerX) : 0.0f;
    page = pageAfterDrag(type, page, dx, clockSeconds() - dragStart, pointerX, zoneLeft, zoneRight);
    if (!turnTo(page)) turnTo(current);
    return type == KTurnType::kHorizontal ? std::fabs(dx) >= 4.0f : std::fabs(dy) >= 4.0f;
}

std::int32_t KCSlideEffect::slideFinished(std::uintptr_t self) {
    auto* effect = reinterpret_cast<KCSlideEffect*>(self);
    effect->current = effect->destination;
    if (effect->owner != nullptr) effect->owner->onSlideFinished(effect->destination);
    return 1;
}

}  // namespace KEZ
