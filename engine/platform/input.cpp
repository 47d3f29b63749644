/*
 * Keeps the polled key and pointer state and fires the application's callbacks as events arrive.
 * The constructor publishes the instance in gInput. ageKeys runs once per step before the events
 * are fed in, so a state of 1 or 255 lasts exactly one step.
 */
#include "engine/platform/input.h"

#include "engine/core/callbacks.h"

KCInput* gInput = nullptr;

namespace {
// Held keys advance once per step, and a value above this limit restarts at 2.
constexpr std::int8_t kWrapAbove = 125;

void fire(const KS_CALLBACK& callback) {
    if (callback.registered()) {
        callback.call();
    }
}
void fireWithCode(const KS_CALLBACK& callback, int virtualKey) {
    if (callback.registered()) {
        callback.call(static_cast<std::uintptr_t>(virtualKey));
    }
}
}  // namespace

KCInput::KCInput() { gInput = this; }

KCInput::~KCInput() {
    // The global is cleared only if it still points at this instance, so a newer instance stays
    // published.
    if (gInput == this) {
        gInput = nullptr;
    }
}

void KCInput::ageKeys() {
    lastPressed = 0;
    typed[0] = 0;
    for (int code = 0; code < kKeyCount; ++code) {
        std::uint8_t& state = keys[code];
        if (state == 255) {
            state = 0;
        } else if (code != kCaseEntry && state != 0) {
            ++state;
            if (state > kWrapAbove) {
                state = 2;
            }
        }
    }
}

// Key-down and repeat: a fresh press goes 0 -> 1, a held key advances and wraps above 120 so a
// repeat never lands on 1 again. A key released earlier in the same frame (255, i.e. -1)
// becomes 0.
void KCInput::advance(int virtualKey) {
    std::uint8_t& state = keys[virtualKey];
    if (static_cast<std::int8_t>(state) > 120) {
        state = 2;
    } else {
        ++state;
    }
}

void KCInput::keyDown(int virtualKey, bool upperCase, char16_t text) {
    // Masking keeps the code inside the 256-entry table.
    virtualKey &= 0xFF;
    // The case flag is refreshed on every key down. A press of entry 20 itself does not advance
    // it, so the flag is not disturbed.
    keys[kCaseEntry] = upperCase ? 1 : 0;
    lastPressed = virtualKey;
    if (virtualKey != kCaseEntry) {
        advance(virtualKey);
    }
    // A key that types nothing leaves `typed` alone; ageKeys has already cleared its first unit.
    if (text != 0) {
        typed[0] = text;
        typed[1] = 0;
    }
    fireWithCode(gApp.onKeyDown, virtualKey);
}

void KCInput::keyUp(int virtualKey) {
    virtualKey &= 0xFF;
    if (virtualKey != kCaseEntry) {
        keys[virtualKey] = 255;
    }
    fireWithCode(gApp.onKeyUp, virtualKey);
}

void KCInput::buttonDown(int virtualKey) {
    virtualKey &= 0xFF;
    lastPressed = virtualKey;
    advance(virtualKey);
    fireWithCode(gApp.onKeyDown, virtualKey);
}

void KCInput::buttonUp(int virtualKey) {
    virtualKey &= 0xFF;
    keys[virtualKey] = 255;
    fireWithCode(gApp.onKeyUp, virtualKey);
}

void KCInput::pointerMoved(std::int32_t x, std::int32_t y) {
    previousX = pointerX;
    previousY = pointerY;
    pointerX = x;
    pointerY = y;
    fire(gApp.onMouseMove);
}

void KCInput::wheelTurned(std::int32_t steps) {
    // A zero turn neither fires nor overwrites the last value.
    if (steps == 0) return;
    wheel = steps;
    fire(gApp.onMouseWheel);
}
