// The polled input state: a 256-entry key table, the text typed by the last key press, the
// last key pressed and the pointer. The message pump (KCSystemWindow::pumpMessages) feeds it
// and fires the application's key and pointer callbacks; widgets read it during update.
//
// Key states, read as signed bytes: 0 up; 1 went down this frame; 2..125 held (one step per
// frame and per key-repeat, wrapping from 126 back to 2); 255 (-1) went up this frame.
// Entry 20 (Caps Lock) instead holds 1 while typed letters are upper-case, and is never aged.
#pragma once

#include <cstdint>

class KCInput {
public:
    static constexpr int kKeyCount = 256;
    static constexpr int kTypedUnits = 6;
    static constexpr int kCaseEntry = 20;

    std::uint8_t keys[kKeyCount] = {};
    char16_t typed[kTypedUnits] = {};
    std::int32_t lastPressed = 0;
    std::int32_t pointerX = 0, pointerY = 0;
    std::int32_t previousX = 0, previousY = 0;
    // Notches of the last wheel turn: positive away from the user (up), negative towards.
    std::int32_t wheel = 0;

    KCInput();
    ~KCInput();
    KCInput(const KCInput&) = delete;
    KCInput& operator=(const KCInput&) = delete;

    // Once per update step, before the pump: clears `lastPressed` and the first typed unit,
    // turns 255 into 0 and advances held keys.
    void ageKeys();

    // A key went down (or repeated). `upperCase` is Caps Lock XOR Shift at that moment;
    // `text` is what the key types (0 when nothing). Fires onKeyDown.
    void keyDown(int virtualKey, bool upperCase, char16_t text);
    // A key went up. Fires onKeyUp.
    void keyUp(int virtualKey);
    // Mouse buttons (codes 1, 2, 4). Fire onKeyDown / onKeyUp.
    void buttonDown(int virtualKey);
    void buttonUp(int virtualKey);
    // The pointer moved to (x, y) in logical pixels. Fires onMouseMove.
    void pointerMoved(std::int32_t x, std::int32_t y);
    // The wheel turned by `steps` notches (positive up). Fires onMouseWheel.
    void wheelTurned(std::int32_t steps);

    // Reader helpers for the signed-byte interpretation.
    bool isDown(int virtualKey) const { return static_cast<std::int8_t>(keys[virtualKey & 0xFF]) > 0; }
    bool wentDown(int virtualKey) const { return keys[virtualKey & 0xFF] == 1; }
    bool wentUp(int virtualKey) const { return keys[virtualKey & 0xFF] == 255; }

private:
    void advance(int virtualKey);
};

// The engine's input object while one exists (set by the constructor), else null.
extern KCInput* gInput;
