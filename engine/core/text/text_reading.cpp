/*
 * Reads pieces, flags and numbers out of text. The number readers drop one leading '+' before
 * std::from_chars, which rejects it. The floating readers all pass through decimalAt, which turns
 * away anything not starting like a decimal and any non-finite result. The parse* forms then also
 * require that reading stopped at the text's last character, and their range overloads check
 * bounds afterwards.
 */
#include "engine/core/text/text_reading.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace KEZ::text {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars takes no '+'; a sign followed by another sign is not a number.
std::string_view withoutPlus(std::string_view text) {
    // A lone "+" is kept, so from_chars rejects it.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

// Only decimal numbers start with a digit or a point and a digit after the sign; this keeps
// "inf", "nan" and "infinity" out, which from_chars would accept.
bool startsDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    // ".5" and "-.5" pass; "." or "-" alone fails here before from_chars sees it.
    return isDigit(text.front()) || (text.size() > 1 && text.front() == '.' && isDigit(text[1]));
}

// Reads a finite decimal double at the start; `stop` is where reading ended.
std::optional<double> decimalAt(std::string_view text, const char*& stop) {
    if (!startsDecimal(text)) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::general);
    // Text too large for a double, such as "1e400", gives result_out_of_range and so is empty; on
    // failure `stop` is left unchanged.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    stop = end;
    return value;
}

}  // namespace

std::string_view trim(std::string_view text) {
    text = withoutLeadingBlanks(text);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        // substr with npos takes the rest, so the last piece is always added: "a," gives "a" and
        // "".
        pieces.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    for (;;) {
        text = withoutLeadingBlanks(text);
        if (text.empty()) return words;
        std::size_t length = 0;
        while (length < text.size() && !isBlank(text[length])) ++length;
        words.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
    }
}

bool readFlag(std::string_view text) {
    if (text.empty()) return false;
    const char first = text.front();
    // Only the first character counts: "10" and "yes!" are true, "0" and "no" false.
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

std::optional<long long> parseInteger(std::string_view text) {
    text = withoutPlus(text);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop check rejects trailing text ("12px") and, since blanks are not stripped here, "
    // 12"; values beyond long long give result_out_of_range.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text, long long min, long long max) {
    const std::optional<long long> value = parseInteger(text);
    // With bounds 0 and 255, "300" reads as 300 and is then empty.
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parseHex(std::string_view text) {
    // from_chars would take a leading '-' for signed types only; keep signs out explicitly.
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // No "0x" prefix is accepted: in "0xFF" reading stops at 'x' and the stop check rejects it;
    // more than 16 significant digits overflow to result_out_of_range.
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<double> parseFloat(std::string_view text) {
    text = withoutPlus(text);
    const char* stop = nullptr;
    const std::optional<double> value = decimalAt(text, stop);
    // Trailing text is rejected as in parseInteger: "3.5f" is empty.
    if (!value || stop != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseFloat(std::string_view text, double min, double max) {
    const std::optional<double> value = parseFloat(text);
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

std::optional<long long> leadingInteger(std::string_view text) {
    text = withoutPlus(withoutLeadingBlanks(text));
    long long value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Where reading stopped is ignored, so "  +12px" gives 12; text with no digit after the blanks
    // and sign gives invalid_argument and is empty.
    if (error != std::errc()) return std::nullopt;
    return value;
}

std::optional<double> leadingFloat(std::string_view text) {
    text = withoutPlus(withoutLeadingBlanks(text));
    const char* stop = nullptr;
    return decimalAt(text, stop);
}

std::optional<float> leadingFloat32(std::string_view text) {
    const std::optional<double> value = leadingFloat(text);
    constexpr double kMax = std::numeric_limits<float>::max();
    // Values decimalAt accepts but float cannot hold, such as 1e39, are empty.
    if (!value || *value > kMax || *value < -kMax) return std::nullopt;
    return static_cast<float>(*value);
}

}  // namespace KEZ::text
