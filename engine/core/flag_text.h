// Booleans in sound, particle, GUI and animation files: true when the text starts with
// 1, t, T, y or Y ("1", "true", "Yes", ...), false otherwise (also when empty).
#pragma once

namespace KEZ {

inline bool flagFromText(const char* text) {
    if (text == nullptr) return false;
    const char first = text[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

}  // namespace KEZ
