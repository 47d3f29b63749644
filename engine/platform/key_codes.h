// The one translation table from SDL key symbols to the Windows virtual-key codes the engine
// and the game use (1 left button, 2 right, 4 middle, 8 backspace, 13 enter, 16 shift, ...).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace KEZ {

namespace VK {
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kMenu = 18;
constexpr int kCapital = 20;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
constexpr int kNumpad0 = 96;
constexpr int kF1 = 112;
constexpr int kF12 = 123;
}  // namespace VK

// Virtual-key code of a key, or 0 when the engine has no code for it. The key symbol decides
// (it follows the keyboard layout); keys whose symbol is not in the table, such as letters of a
// non-Latin layout, fall back to their position on a US keyboard.
int virtualKeyFromSdl(SDL_Keycode symbol, SDL_Scancode scancode);

// SDL mouse button number to the button's virtual-key code (1, 2, 4), or 0 for other buttons.
int virtualKeyFromMouseButton(std::uint8_t button);

// The text a key types: the layout's character for the key without Shift (digits and
// punctuation stay unshifted), letters upper-case when `upperCase` is set (Caps Lock XOR Shift).
// 0 when the key types nothing.
char16_t typedCharacter(int virtualKey, SDL_Keycode symbol, bool upperCase);

}  // namespace KEZ
