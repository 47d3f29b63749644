// The editing rules of the one-line text box: what a key press does to the text and the
// cursor, and when a new text is accepted. Kept apart from the widget so the rules can be
// used and checked without fonts or textures; the widget supplies the measurements.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace KEZ {

// Virtual keys the editor reacts to.
namespace KEditKey {
constexpr std::int32_t kBackspace = 8;
constexpr std::int32_t kLeft = 37;
constexpr std::int32_t kRight = 39;
constexpr std::int32_t kDelete = 46;
}  // namespace KEditKey

// Text measurement in pixels, as the box's font lays text out.
class KILineMeasure {
public:
    virtual ~KILineMeasure() = default;
    virtual std::int32_t lineWidth(std::u16string_view text) const = 0;
    virtual std::int32_t advance(char16_t code) const = 0;
    virtual std::int32_t letterSpacing() const = 0;
};

struct KSLineEdit {
    std::u16string text;
    std::int32_t cursor = 0;                                         // index into text
    std::int32_t maxLength = -1;                                     // compared as unsigned: -1 = unlimited
    std::int32_t maxWidth = std::numeric_limits<std::int32_t>::max();  // pixels
    std::u16string forbidden;                                        // characters that cannot be typed

    // One key press: `key` is the virtual key pressed this frame, `typed` the first character
    // it typed. Returns 10 (a change) when a character was inserted, else 0: backspace, the
    // arrows and delete edit silently, and a refused character changes nothing.
    std::int32_t applyKey(std::int32_t key, char16_t typed, const KILineMeasure& measure,
                          float areaWidth);

    // Replaces the text when it fits (length, area width, maximum width); the cursor goes to 0.
    bool setText(std::u16string_view value, const KILineMeasure& measure, float areaWidth);

    // True for keys that never type a character (enter, shift, arrows, ...).
    static bool isControlKey(std::int32_t key);
};

}  // namespace KEZ
