// Reading values out of text: the one place for splitting, trimming, numbers and flags.
//
// Everything read from data files, command texts and tool options goes through these, so a
// value is either read whole and checked or rejected; nothing here throws, allocates globals or
// depends on anything but the standard library (the puzzle logic that builds without the
// engine uses it too).
//
// Two ways to read a number:
//   parse*   the whole text must be the number ("12", "-3.5"); anything else is empty.
//   leading* the number at the start, read as far as it goes ("12px" is 12), for the data
//            formats whose authors rely on that; no number at the start is empty.
// Both read decimal only: hexadecimal floats, "inf" and "nan" are not numbers, and a value too
// large for the result type is empty rather than saturated or wrapped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KEZ::text {

// Without leading and trailing blanks (space, tab, CR, LF, vertical tab, form feed).
std::string_view trim(std::string_view text);

// Splits at every `separator`, keeping empty pieces: "a  b" at ' ' gives "a", "", "b"; an empty
// text gives one empty piece.
std::vector<std::string> split(std::string_view text, char separator);

// The words between runs of blanks, never empty pieces: " a  b " gives "a", "b".
std::vector<std::string> splitWords(std::string_view text);

// Booleans of the GUI, sound, particle and animation files: true when the first character is
// one of 1, t, T, y, Y ("1", "true", "Yes"); false otherwise, also when empty.
bool readFlag(std::string_view text);

// A whole decimal integer with an optional sign ('+' or '-').
std::optional<long long> parseInteger(std::string_view text);
// The same, empty unless min <= value <= max.
std::optional<long long> parseInteger(std::string_view text, long long min, long long max);
// Whole unsigned hexadecimal digits without a prefix ("FF00ff00").
std::optional<std::uint64_t> parseHex(std::string_view text);

// A whole finite decimal number ("1", "-2.5", "3e2", ".5").
std::optional<double> parseFloat(std::string_view text);
// The same, empty unless min <= value <= max.
std::optional<double> parseFloat(std::string_view text, double min, double max);

// The decimal integer at the start, after optional blanks and a sign: "12px" is 12.
std::optional<long long> leadingInteger(std::string_view text);
// The finite decimal number at the start, after optional blanks and a sign: "0.5s" is 0.5.
std::optional<double> leadingFloat(std::string_view text);
// The same as a float: empty when the value does not fit a float.
std::optional<float> leadingFloat32(std::string_view text);

}  // namespace KEZ::text
