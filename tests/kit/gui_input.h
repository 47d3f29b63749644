// Driving one GUI object (and its subtree) the way a window does: the input object's state is
// set as the message pump would set it, then the matching dispatch runs on the object.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/gui_object.h"
#include "engine/platform/input.h"
#include "kit/frame_clock.h"
#include "kit/gui_stage.h"

#include <gtest/gtest.h>

namespace kit {

// Moves the pointer to (x, y) and dispatches the move.
void pointAt(KCInput& input, KEZ::KC_GUI_OBJECT& object, int x, int y);
// A left click where the pointer is: returns the code the press reported (0 for none).
std::int32_t press(KCInput& input, KEZ::KC_GUI_OBJECT& object);
// A key pressed (typing `typed`) and released: returns the code the press reported.
std::int32_t key(KCInput& input, KEZ::KC_GUI_OBJECT& object, int virtualKey, char16_t typed);
// Each character typed with a letter key.
void type(KCInput& input, KEZ::KC_GUI_OBJECT& object, const std::u16string& text);

// A fixture for widget tests: a GUI stage, a frame clock and the helpers above on the stage's
// input. Derived fixtures add their assets in SetUp after calling this one.
class GuiWidgetTest : public ::testing::Test {
protected:
    GuiStage stage;
    FrameClock clock;

    void SetUp() override { ASSERT_TRUE(stage.ready()); }

    KCInput& input() { return stage.screen.input(); }
    void pointAt(KEZ::KC_GUI_OBJECT& object, int x, int y) { kit::pointAt(input(), object, x, y); }
    std::int32_t press(KEZ::KC_GUI_OBJECT& object) { return kit::press(input(), object); }
    std::int32_t key(KEZ::KC_GUI_OBJECT& object, int virtualKey, char16_t typed) {
        return kit::key(input(), object, virtualKey, typed);
    }
    void type(KEZ::KC_GUI_OBJECT& object, const std::u16string& text) { kit::type(input(), object, text); }
};

}  // namespace kit
