/*
 * Turns description-file text into booleans, integers, floats, pairs, lists and colours; each
 * reader falls back to 0 or false instead of failing. The list readers split on single spaces and
 * pass each piece to the scalar readers, so one bad piece reads as 0 without rejecting the whole
 * list.
 */
#include "engine/gui/description_values.h"

#include <cctype>
#include <limits>
#include <optional>

#include "engine/core/text/text_reading.h"

namespace KEZ {

bool readBool(std::string_view text) { return text::readFlag(text); }

std::int32_t readInt(std::string_view text) {
    const std::optional<long long> value = text::leadingInteger(text);
    constexpr long long kMin = std::numeric_limits<std::int32_t>::min();
    constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
    // Out-of-range values read as 0 instead of being clamped: "3000000000" gives 0.
    if (!value || *value < kMin || *value > kMax) return 0;
    return static_cast<std::int32_t>(*value);
}

std::uint32_t readUInt(std::string_view text) {
    const std::optional<long long> value = text::leadingInteger(text);
    constexpr long long kMax = std::numeric_limits<std::uint32_t>::max();
    // Accepts -4294967295..4294967295; anything beyond that reads as 0.
    if (!value || *value < -kMax || *value > kMax) return 0;
    // A leading minus wraps as unsigned reading does in C ("-1" is 0xFFFFFFFF).
    return static_cast<std::uint32_t>(*value);
}

float readFloat(std::string_view text) { return text::leadingFloat32(text).value_or(0.0f); }

std::vector<std::string> splitSpaces(std::string_view text) {
    if (text.empty()) return {};
    return text::split(text, ' ');
}

bool readIntPair(std::string_view text, std::int32_t& first, std::int32_t& second) {
    const auto pieces = splitSpaces(text);
    if (pieces.size() < 2) return false;
    first = readInt(pieces[0]);
    second = readInt(pieces[1]);
    return true;
}

bool readFloatPair(std::string_view text, float& first, float& second) {
    const auto pieces = splitSpaces(text);
    if (pieces.size() < 2) return false;
    first = readFloat(pieces[0]);
    second = readFloat(pieces[1]);
    return true;
}

bool readFloats(std::string_view text, std::size_t count, float* out) {
    const auto pieces = splitSpaces(text);
    if (pieces.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i) out[i] = readFloat(pieces[i]);
    return true;
}

std::uint32_t readHexColor(std::string_view text) {
    // As far as the hexadecimal digits go, after leading blanks; more than eight digits is not
    // a colour.
    text = text::trim(text);
    std::size_t digits = 0;
    while (digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits])) != 0) ++digits;
    const std::optional<std::uint64_t> value = text::parseHex(text.substr(0, digits));
    // A value above 0xFFFFFFFF reads as 0, while leading zeros past eight digits still fit.
    if (!value || *value > std::numeric_limits<std::uint32_t>::max()) return 0;
    return static_cast<std::uint32_t>(*value);
}

bool readDecimalColor(std::string_view text, std::uint32_t& argb) {
    const auto pieces = splitSpaces(text);
    if (pieces.size() < 4) return false;
    std::uint32_t value = 0;
    // Each piece is masked to one byte and shifted in first to last: "255 1 2 3" gives 0xFF010203,
    // and "256" becomes 0.
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | (readUInt(pieces[i]) & 0xFFu);
    argb = value;
    return true;
}

}  // namespace KEZ
