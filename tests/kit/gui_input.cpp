/*
 * Each helper sets the input object's state as the pump would, then runs the matching dispatch on
 * the GUI object. Key state is aged before each change, so a press and its release are seen as
 * separate transitions.
 */
#include "kit/gui_input.h"

namespace kit {

namespace {

// A dispatch that reports no event counts as code 0.
std::int32_t codeOf(const KEZ::KS_GUI_EVENT* event) { return event != nullptr ? event->eventCode : 0; }

}  // namespace

void pointAt(KCInput& input, KEZ::KC_GUI_OBJECT& object, int x, int y) {
    input.pointerMoved(x, y);
    object.dispatchPointerMove();
}

std::int32_t press(KCInput& input, KEZ::KC_GUI_OBJECT& object) {
    input.ageKeys();
    // Button 1 is pressed, matching the left click the helper stands for. Only the press's event
    // code is returned; the release's is dropped.
    input.buttonDown(1);
    const std::int32_t code = codeOf(object.dispatchButtonDown());
    input.ageKeys();
    input.buttonUp(1);
    object.dispatchButtonUp();
    return code;
}

std::int32_t key(KCInput& input, KEZ::KC_GUI_OBJECT& object, int virtualKey, char16_t typed) {
    input.ageKeys();
    input.keyDown(virtualKey, false, typed);
    const std::int32_t code = codeOf(object.dispatchButtonDown());
    input.ageKeys();
    input.keyUp(virtualKey);
    object.dispatchButtonUp();
    return code;
}

void type(KCInput& input, KEZ::KC_GUI_OBJECT& object, const std::u16string& text) {
    // Every character uses virtual key 65, so only the typed character differs from one key press
    // to the next.
    for (char16_t c : text) key(input, object, 65, c);
}

}  // namespace kit
