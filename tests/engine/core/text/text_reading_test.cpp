/*
 * Checks the text reading helpers against expected results. Splitting on a separator keeps empty
 * pieces, while word splitting drops blanks. Flags look only at the first character. The
 * whole-text number parsers reject trailing text, leading space, overflow and non-finite values,
 * while the leading parsers read only a prefix. The range overloads include both bounds: 5 in 0..5
 * and 10.0 in 0.0..10.0 are accepted.
 */
#include "engine/core/text/text_reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace KEZ::text;
using Pieces = std::vector<std::string>;

TEST(TextReading, SplitKeepsEveryPieceAndWordsDropBlanks) {
    // A doubled or trailing separator yields an empty piece, so in these cases n separators give
    // n+1 pieces, and the empty string still gives one piece.
    EXPECT_EQ(split("1|2||3", '|'), (Pieces{"1", "2", "", "3"}));
    EXPECT_EQ(split("a b ", ' '), (Pieces{"a", "b", ""}));
    EXPECT_EQ(split("", ' '), (Pieces{""}));
    EXPECT_EQ(splitWords(" a \t b\r\n"), (Pieces{"a", "b"}));
    EXPECT_TRUE(splitWords(" \t ").empty());
    EXPECT_EQ(trim("\t x y \r\n"), "x y");
    EXPECT_EQ(trim("   "), "");
}

TEST(TextReading, FlagsLookAtTheFirstCharacterOnly) {
    // Each true case starts with 1, t, T, y or Y. On the false side, " 1" shows that a leading
    // space is not skipped, and "on" shows that only the first character counts.
    for (const char* yes : {"1", "true", "True", "yes", "Y"}) EXPECT_TRUE(readFlag(yes)) << yes;
    for (const char* no : {"", "0", "false", "no", " 1", "on"}) EXPECT_FALSE(readFlag(no)) << no;
}

TEST(TextReading, WholeIntegers) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    const Case cases[] = {
        {"42", 42},          {"+7", 7},     {"-7", -7},    {"", std::nullopt},
        {"12px", std::nullopt}, {" 1", std::nullopt}, {"+-1", std::nullopt}, {"-", std::nullopt},
        {"99999999999999999999", std::nullopt},  // overflow is not a number
    };
    // Each text must be an integer as a whole: a unit suffix, a leading space, a doubled sign, a
    // lone sign or a value past long long all give nullopt.
    for (const Case& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
    EXPECT_EQ(parseInteger("5", 0, 5), 5);
    EXPECT_EQ(parseInteger("6", 0, 5), std::nullopt);
    // Hex digits are accepted in either case, while a sign or a 0x prefix makes the text not a
    // number.
    EXPECT_EQ(parseHex("FF00ff00"), 0xFF00FF00u);
    EXPECT_EQ(parseHex("-1"), std::nullopt);
    EXPECT_EQ(parseHex("0x10"), std::nullopt);
}

TEST(TextReading, WholeFloatsAreFiniteDecimals) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1.5", 1.5},           {"-2", -2.0},          {"+.5", 0.5},          {"3e2", 300.0},
        {"inf", std::nullopt},  {"-inf", std::nullopt}, {"nan", std::nullopt}, {"infinity", std::nullopt},
        {"0x1p4", std::nullopt}, {"1e999", std::nullopt}, {"1.5s", std::nullopt}, {"", std::nullopt},
    };
    // Infinities, NaN, hexadecimal floats and out-of-range exponents such as 1e999 all give
    // nullopt, so every accepted value here is a finite decimal.
    for (const Case& c : cases) EXPECT_EQ(parseFloat(c.text), c.value) << c.text;
    EXPECT_EQ(parseFloat("10", 0.0, 10.0), 10.0);
    EXPECT_EQ(parseFloat("10.5", 0.0, 10.0), std::nullopt);
}

TEST(TextReading, LeadingNumbersReadAsFarAsTheyGo) {
    EXPECT_EQ(leadingInteger("12px"), 12);
    // Unlike parseInteger, leading whitespace is skipped here, and reading stops at the space
    // before 4.
    EXPECT_EQ(leadingInteger("  -3 4"), -3);
    EXPECT_EQ(leadingInteger("px"), std::nullopt);
    EXPECT_EQ(leadingInteger("99999999999999999999"), std::nullopt);
    EXPECT_EQ(leadingFloat("2.5e1 apples"), 25.0);
    EXPECT_EQ(leadingFloat("0x1p4"), 0.0);  // the hexadecimal part is not read
    // A lone dot and the empty string hold no digits, so nothing is read from them.
    for (const char* bad : {"inf", "nan", "-inf", "1e999", "", "."}) {
        EXPECT_EQ(leadingFloat(bad), std::nullopt) << bad;
    }
    // Finite as a double but not as a float.
    EXPECT_EQ(leadingFloat32("1e300"), std::nullopt);
    // -0.25 is exact in binary, so the float result compares equal with no rounding.
    EXPECT_EQ(leadingFloat32("-0.25"), -0.25f);
}

}  // namespace
