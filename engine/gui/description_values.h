// Reading the value formats of GUI description files: booleans, numbers, pairs, colours and
// number lists. Every reader is lenient in the way content authors rely on: numbers are read as
// far as they go ("12px" is 12, "px" is 0), and a list with too few values leaves the target
// untouched (the reader returns false). A value that is not a finite decimal number of the
// target's range ("inf", "nan", "0x1p4", "99999999999") reads as 0, like any unreadable one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KEZ {

// True when the first character is one of 1, t, T, y, Y.
bool readBool(std::string_view text);
std::int32_t readInt(std::string_view text);
std::uint32_t readUInt(std::string_view text);
float readFloat(std::string_view text);

// Splits at every single space: "a  b" gives "a", "", "b"; an empty text has no values.
std::vector<std::string> splitSpaces(std::string_view text);

// Two numbers separated by one space; false (targets unchanged) with fewer than two values.
bool readIntPair(std::string_view text, std::int32_t& first, std::int32_t& second);
bool readFloatPair(std::string_view text, float& first, float& second);
// `count` numbers separated by single spaces into `out`; false (unchanged) with fewer values.
bool readFloats(std::string_view text, std::size_t count, float* out);

// An unsigned hexadecimal number read as 0xAARRGGBB ("FF000000" is opaque black).
std::uint32_t readHexColor(std::string_view text);
// "a r g b" in decimal (0..255 each); false (unchanged) with fewer than four values.
bool readDecimalColor(std::string_view text, std::uint32_t& argb);

}  // namespace KEZ
