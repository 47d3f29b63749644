#include "engine/gui/description_values.h"

#include <cstdlib>
#include <limits>

namespace KEZ {

namespace {

// strtol and friends need a terminated buffer; description values are short.
template <typename Fn>
auto withTerminated(std::string_view text, Fn fn) {
    const std::string copy(text);
    return fn(copy.c_str());
}

}  // namespace

bool readBool(std::string_view text) {
    if (text.empty()) return false;
    switch (text.front()) {
    case '1':
    case 't':
    case 'T':
    case 'y':
    case 'Y':
        return true;
    default:
        return false;
    }
}

std::int32_t readInt(std::string_view text) {
    return withTerminated(text, [](const char* s) {
        const long long v = std::strtoll(s, nullptr, 10);
        if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
        if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(v);
    });
}

std::uint32_t readUInt(std::string_view text) {
    return withTerminated(text, [](const char* s) {
        // A leading minus wraps as unsigned reading does in C ("-1" is 0xFFFFFFFF).
        const long long v = std::strtoll(s, nullptr, 10);
        return static_cast<std::uint32_t>(v);
    });
}

float readFloat(std::string_view text) {
    return withTerminated(text, [](const char* s) { return std::strtof(s, nullptr); });
}

std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> splitSpaces(std::string_view text) {
    if (text.empty()) return {};
    return splitAt(text, ' ');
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
    return withTerminated(text, [](const char* s) {
        return static_cast<std::uint32_t>(std::strtoull(s, nullptr, 16));
    });
}

bool readDecimalColor(std::string_view text, std::uint32_t& argb) {
    const auto pieces = splitSpaces(text);
    if (pieces.size() < 4) return false;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | (readUInt(pieces[i]) & 0xFFu);
    argb = value;
    return true;
}

}  // namespace KEZ
