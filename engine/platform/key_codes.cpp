/*
 * Translates SDL keyboard symbols, scancodes and mouse buttons into the engine's virtual-key codes
 * and derives the character a key types. Code lookup tries the symbol first: ASCII letters and
 * digits by arithmetic, then the named table, then the physical scancode as a fallback. The
 * character for a key is derived from its code and symbol, with the case applied last.
 */
#include "engine/platform/key_codes.h"

#include <array>

namespace KEZ {
namespace {

// Each entry pairs one SDL symbol with one code. Several symbols may share a code: both Shift
// keys, both Control keys, both Alt keys, and keypad Enter with Return.
struct KeyEntry {
    SDL_Keycode symbol;
    int virtualKey;
};

// Keys whose symbol is not a printable character, and punctuation, by symbol.
constexpr std::array kNamedKeys{
    KeyEntry{SDLK_BACKSPACE, VK::kBackspace},  KeyEntry{SDLK_TAB, VK::kTab},
    KeyEntry{SDLK_RETURN, VK::kReturn},        KeyEntry{SDLK_KP_ENTER, VK::kReturn},
    KeyEntry{SDLK_LSHIFT, VK::kShift},         KeyEntry{SDLK_RSHIFT, VK::kShift},
    KeyEntry{SDLK_LCTRL, VK::kControl},        KeyEntry{SDLK_RCTRL, VK::kControl},
    KeyEntry{SDLK_LALT, VK::kMenu},            KeyEntry{SDLK_RALT, VK::kMenu},
    KeyEntry{SDLK_PAUSE, 19},                  KeyEntry{SDLK_CAPSLOCK, VK::kCapital},
    KeyEntry{SDLK_ESCAPE, VK::kEscape},        KeyEntry{SDLK_SPACE, VK::kSpace},
    KeyEntry{SDLK_PAGEUP, 33},                 KeyEntry{SDLK_PAGEDOWN, 34},
    KeyEntry{SDLK_END, VK::kEnd},              KeyEntry{SDLK_HOME, VK::kHome},
    KeyEntry{SDLK_LEFT, VK::kLeft},            KeyEntry{SDLK_UP, VK::kUp},
    KeyEntry{SDLK_RIGHT, VK::kRight},          KeyEntry{SDLK_DOWN, VK::kDown},
    KeyEntry{SDLK_PRINTSCREEN, 44},            KeyEntry{SDLK_INSERT, VK::kInsert},
    KeyEntry{SDLK_DELETE, VK::kDelete},        KeyEntry{SDLK_LGUI, 91},
    KeyEntry{SDLK_RGUI, 92},                   KeyEntry{SDLK_APPLICATION, 93},
    KeyEntry{SDLK_KP_0, 96},                   KeyEntry{SDLK_KP_1, 97},
    KeyEntry{SDLK_KP_2, 98},                   KeyEntry{SDLK_KP_3, 99},
    KeyEntry{SDLK_KP_4, 100},                  KeyEntry{SDLK_KP_5, 101},
    KeyEntry{SDLK_KP_6, 102},                  KeyEntry{SDLK_KP_7, 103},
    KeyEntry{SDLK_KP_8, 104},                  KeyEntry{SDLK_KP_9, 105},
    KeyEntry{SDLK_KP_MULTIPLY, 106},           KeyEntry{SDLK_KP_PLUS, 107},
    KeyEntry{SDLK_KP_MINUS, 109},              KeyEntry{SDLK_KP_PERIOD, 110},
    KeyEntry{SDLK_KP_DIVIDE, 111},             KeyEntry{SDLK_F1, 112},
    KeyEntry{SDLK_F2, 113},                    KeyEntry{SDLK_F3, 114},
    KeyEntry{SDLK_F4, 115},                    KeyEntry{SDLK_F5, 116},
    KeyEntry{SDLK_F6, 117},                    KeyEntry{SDLK_F7, 118},
    KeyEntry{SDLK_F8, 119},                    KeyEntry{SDLK_F9, 120},
    KeyEntry{SDLK_F10, 121},                   KeyEntry{SDLK_F11, 122},
    KeyEntry{SDLK_F12, 123},                   KeyEntry{SDLK_NUMLOCKCLEAR, 144},
    KeyEntry{SDLK_SCROLLLOCK, 145},            KeyEntry{SDLK_SEMICOLON, 186},
    KeyEntry{SDLK_EQUALS, 187},                KeyEntry{SDLK_COMMA, 188},
    KeyEntry{SDLK_MINUS, 189},                 KeyEntry{SDLK_PERIOD, 190},
    KeyEntry{SDLK_SLASH, 191},                 KeyEntry{SDLK_BACKQUOTE, 192},
    KeyEntry{SDLK_LEFTBRACKET, 219},           KeyEntry{SDLK_BACKSLASH, 220},
    KeyEntry{SDLK_RIGHTBRACKET, 221},          KeyEntry{SDLK_QUOTE, 222},
};

// Keypad keys type their character regardless of the key symbol.
char16_t keypadCharacter(int virtualKey) {
    // Keypad digits are found by offset. Code 99, for example, gives u'0' + 3 = '3'.
    if (virtualKey >= 96 && virtualKey <= 105) {
        return static_cast<char16_t>(u'0' + (virtualKey - 96));
    }
    switch (virtualKey) {
        case 106: return u'*';
        case 107: return u'+';
        case 109: return u'-';
        case 110: return u'.';
        case 111: return u'/';
        // Codes outside the keypad give 0, and typedCharacter then goes on to the symbol checks.
        default: return 0;
    }
}

// Keys that never type text (the engine skips the translation for them).
bool typesNothing(int virtualKey) {
    switch (virtualKey) {
        case VK::kBackspace:
        case VK::kShift:
        case VK::kControl:
        case VK::kCapital:
        case VK::kEscape:
        case VK::kInsert:
        case VK::kDelete:
            return true;
        default:
            // The range 35 to 40 covers kEnd, kHome and the four arrow keys.
            return virtualKey >= VK::kEnd && virtualKey <= VK::kDown;
    }
}

char16_t toUpper(char16_t c) {
    // For example, 'q' (0x71) becomes 0x51 ('Q'), and 0x430 becomes 0x410.
    if ((c >= u'a' && c <= u'z') || (c >= 0x430 && c <= 0x44F)) {
        return static_cast<char16_t>(c - 0x20);  // Latin and basic Cyrillic
    }
    if (c >= 0x450 && c <= 0x45F) {
        return static_cast<char16_t>(c - 0x50);  // Cyrillic with diacritics (ё, є, ...)
    }
    // For example, 0xE9 becomes 0xC9. 0xF7 is excluded and returned unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return static_cast<char16_t>(c - 0x20);  // Latin-1 letters
    }
    // Anything outside these ranges, including digits and punctuation, is returned unchanged.
    return c;
}

}  // namespace

int virtualKeyFromSdl(SDL_Keycode symbol, SDL_Scancode scancode) {
    // SDL keycodes for letters are lower-case ASCII, so SDLK_c gives 'A' + 2 = 'C'.
    if (symbol >= SDLK_a && symbol <= SDLK_z) {
        return 'A' + (symbol - SDLK_a);
    }
    if (symbol >= SDLK_0 && symbol <= SDLK_9) {
        return '0' + (symbol - SDLK_0);
    }
    // The table is searched linearly and the first matching symbol wins.
    for (const KeyEntry& entry : kNamedKeys) {
        if (entry.symbol == symbol) {
            return entry.virtualKey;
        }
    }
    // The scancode names a physical key position. Letter keys of a non-Latin layout, whose symbols
    // are not a to z, therefore still get the code of the US key in that place.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    // SDL numbers the digit-row scancodes 1 to 9 and then 0, which is why 0 needs its own case.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    // Codes of 0 are rejected by typedCharacter as typing nothing.
    return 0;
}

int virtualKeyFromMouseButton(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return VK::kLeftButton;
        case SDL_BUTTON_RIGHT: return VK::kRightButton;
        case SDL_BUTTON_MIDDLE: return VK::kMiddleButton;
        default: return 0;
    }
}

char16_t typedCharacter(int virtualKey, SDL_Keycode symbol, bool upperCase) {
    if (virtualKey == 0 || typesNothing(virtualKey)) {
        return 0;
    }
    // Keypad symbols carry the scancode mask and would be rejected below, so this lookup must come
    // first.
    if (char16_t c = keypadCharacter(virtualKey)) {
        return c;
    }
    // The Return symbol is 13, below 32, so it must be handled before the control-character check.
    if (virtualKey == VK::kReturn) {
        return u'\r';
    }
    // Symbols of printable keys are the layout's unshifted character; others carry the
    // scancode mask and type nothing.
    if ((symbol & SDLK_SCANCODE_MASK) != 0 || symbol < 32 || symbol == 127 || symbol > 0xFFFF) {
        // The Tab symbol is 9, which makes Tab land here, so it is the one rejected key that still
        // types.
        return virtualKey == VK::kTab ? u'\t' : 0;
    }
    // In SDL2 the keycode of a printable key is its Unicode code point, so values up to 0xFFFF fit
    // in one UTF-16 unit.
    const char16_t c = static_cast<char16_t>(symbol);
    // Only letters change case here, because toUpper returns digits and punctuation unchanged.
    return upperCase ? toUpper(c) : c;
}

}  // namespace KEZ
