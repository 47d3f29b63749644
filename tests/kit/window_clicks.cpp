/*
 * Sends clicks through SDL's event queue and waits, frame by frame, until the game's own state
 * shows each step. windowAtRest and waitWindowAtRest decide when a window may take input, using
 * the window manager's shown stack, its pending queue and the busy counters. clickWindowObject and
 * clickPageItem turn a widget's flattened transform into a screen point and pass it to clickPoint.
 * clickPoint moves the pointer, waits for a button's hover state when given one, then presses and
 * releases, waiting for the engine to confirm each step.
 */
#include "kit/window_clicks.h"

#include "engine/gui/widgets/button5.h"
#include "engine/platform/input.h"
#include "kit/frame_steps.h"
#include "kit/sdl_events.h"

namespace kit {

using namespace std::chrono_literals;

bool windowAtRest(KEZ::KCWindowManager& windows, const std::string& name) {
    const KEZ::KCWindow* window = windows.findShown(name);
    if (window == nullptr || window->isOpen == 0) return false;
    // The stack is still moving while the manager is busy, while windows wait in the queue to
    // show, or while a Fade_Transition window is shown.
    if (windows.busy != 0 || !windows.pending.empty() || windows.findShown("Fade_Transition") != nullptr) return false;
    for (const KEZ::KCWindow* each : windows.shown) {
        if (each->busy != 0) return false;
    }
    return true;
}

::testing::AssertionResult waitWindowAtRest(KEZ::KCWindowManager& windows, const std::string& name,
                                            std::chrono::seconds limit) {
    if (stepUntil([&] { return windowAtRest(windows, name); }, limit)) return ::testing::AssertionSuccess();
    std::string shown;
    // The failure message lists every shown window with its busy count, to show which one held
    // things up.
    for (const KEZ::KCWindow* window : windows.shown) shown += " " + window->name + "(busy " + std::to_string(window->busy) + ")";
    return ::testing::AssertionFailure() << name << " never came to rest; shown:" << shown;
}

namespace {

void movePointer(std::int32_t x, std::int32_t y) {
    ASSERT_TRUE(pushMouseMotion(x, y));
    // Waits up to 5 seconds for gInput to report the new position, then steps one more frame.
    ASSERT_TRUE(stepUntil([&] { return gInput->pointerX == x && gInput->pointerY == y; }, 5s));
    stepFrames(1);
}

}  // namespace

void clickPoint(float fx, float fy, const KEZ::KC_GUI_OBJECT* target) {
    const auto x = static_cast<std::int32_t>(fx);
    const auto y = static_cast<std::int32_t>(fy);
    // The pointer first goes one pixel to the left, so the second move is always a real change of
    // position.
    movePointer(x - 1, y);
    movePointer(x, y);
    const auto* button = dynamic_cast<const KEZ::KC_GUI_BUTTON5*>(target);
    // While a button has not reached kHover, the pointer is nudged up to 8 more times, switching
    // between x + 1 and x; each move is waited for, and the last nudge lands back on x.
    for (int nudge = 0; button != nullptr && button->state != KEZ::KC_GUI_BUTTON5::kHover && nudge < 8; ++nudge) {
        movePointer(x + (nudge % 2 == 0 ? 1 : 0), y);
    }
    if (button != nullptr) {
        ASSERT_EQ(button->state, KEZ::KC_GUI_BUTTON5::kHover) << "the button never lit up";
    }
    ASSERT_TRUE(pushMouseButton(SDL_BUTTON_LEFT, true, x, y));
    // The release is pushed only after gInput reports button 1 down, so press and release never
    // fall into one frame.
    ASSERT_TRUE(stepUntil([] { return gInput->isDown(1); }, 5s));
    stepFrames(1);
    ASSERT_TRUE(pushMouseButton(SDL_BUTTON_LEFT, false, x, y));
    ASSERT_TRUE(stepUntil([] { return !gInput->isDown(1); }, 5s));
    stepFrames(1);
}

void clickWindowObject(KEZ::KCWindowManager& windows, const std::string& window, std::int32_t number) {
    KEZ::KCWindow* shown = windows.findShown(window);
    ASSERT_NE(shown, nullptr) << window << " is not shown";
    KEZ::KC_GUI_OBJECT* target = shown->gui->root->findChild(number);
    ASSERT_NE(target, nullptr) << window << " has no object " << number;
    const KCTransform at = target->transform->flattened();
    float x = at.posX;
    float y = at.posY;
    // Buttons hang from their top-left corner; everything else is placed by its centre.
    if (dynamic_cast<KEZ::KC_GUI_BUTTON5*>(target) != nullptr) {
        // A 200 x 40 button anchored at (100, 300) is clicked at (200, 320).
        x += target->getWidth() * 0.5f;
        y += target->getHeight() * 0.5f;
    }
    clickPoint(x, y, target);
}

void clickPageItem(KCPagesItem& item) {
    ASSERT_TRUE(item.gui) << "the item has no GUI tree";
    const KCTransform at = item.gui->root->transform->flattened();
    // No target is passed, so there is no hover check.
    clickPoint(at.posX, at.posY);
}

}  // namespace kit
