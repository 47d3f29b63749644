/*
 * Applies the one-line editor's rules. applyKey first clamps the cursor into the text, then
 * handles backspace, the arrows and delete. Any other key inserts its typed character only after
 * the length, width, key and forbidden-character checks pass. setText accepts a whole new text
 * under similar limits. All measurements come from the caller's KILineMeasure.
 */
#include "engine/gui/widgets/line_edit.h"

namespace KEZ {

namespace {

bool withinLength(std::size_t length, std::int32_t maxLength, bool strictlyBelow) {
    // applyKey asks for strictly below the limit before inserting, and setText asks for at most
    // the limit, so either way the text ends with no more than maxLength units.
    const auto limit = static_cast<std::uint32_t>(maxLength);
    const auto len = static_cast<std::uint64_t>(length);
    return strictlyBelow ? len < limit : len <= limit;
}

}  // namespace

bool KSLineEdit::isControlKey(std::int32_t key) {
    switch (key) {
    case 8: case 13: case 16: case 17: case 20: case 27: case 35: case 36:
    case 37: case 38: case 39: case 40: case 45: case 46:
        return true;
    default:
        return false;
    }
}

std::int32_t KSLineEdit::applyKey(std::int32_t key, char16_t typed, const KILineMeasure& measure,
                                  float areaWidth) {
    const auto length = static_cast<std::int32_t>(text.size());
    if (cursor < 0) cursor = 0;
    if (cursor > length) cursor = length;
    switch (key) {
    case KEditKey::kBackspace:
        if (cursor > 0) {
            text.erase(static_cast<std::size_t>(cursor - 1), 1);
            cursor -= 1;
        }
        return 0;
    case KEditKey::kLeft:
        if (cursor > 0) cursor -= 1;
        return 0;
    case KEditKey::kRight:
        if (cursor < length) cursor += 1;
        return 0;
    case KEditKey::kDelete:
        if (cursor < length) text.erase(static_cast<std::size_t>(cursor), 1);
        return 0;
    default:
        break;
    }
    if (typed == 0 || typed == u'\t') return 0;
    if (!withinLength(text.size(), maxLength, true)) return 0;
    const std::int32_t width = measure.lineWidth(text);
    // maxWidth is checked against the width before the new character is added.
    if (width >= maxWidth) return 0;
    if (isControlKey(key)) return 0;
    if (forbidden.find(typed) != std::u16string::npos) return 0;
    // The room check counts the new character twice. With width 90, advance 6 and spacing 1 this
    // gives 104, which is accepted only when the area is wider than 104.
    const float grown = static_cast<float>(width) +
                        2.0f * static_cast<float>(measure.advance(typed) + measure.letterSpacing());
    if (!(grown < areaWidth)) return 0;
    text.insert(text.begin() + cursor, typed);
    cursor += 1;
    return 10;
}

bool KSLineEdit::setText(std::u16string_view value, const KILineMeasure& measure, float areaWidth) {
    if (!withinLength(value.size(), maxLength, false)) return false;
    const std::int32_t width = measure.lineWidth(value);
    if (static_cast<float>(width) > areaWidth || width > maxWidth) return false;
    text.assign(value);
    cursor = 0;
    return true;
}

}  // namespace KEZ
