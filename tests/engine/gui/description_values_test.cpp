/*
 * Checks the readers that turn description text into values: booleans by first character, numbers
 * parsed as far as they go, pairs and lists split at single spaces, and packed colours. Each
 * reader yields 0, or fails and leaves its outputs alone, when the text does not fit.
 */
#include "engine/gui/description_values.h"

#include <gtest/gtest.h>

namespace {

using namespace KEZ;

// Only a leading 1, t, T, y or Y counts as true, so a leading space or "on" reads false.
TEST(DescriptionValues, BooleansLookAtTheFirstCharacter) {
    for (const char* yes : {"1", "true", "True", "yes", "Yes", "y"}) EXPECT_TRUE(readBool(yes)) << yes;
    for (const char* no : {"", "0", "false", "no", "No", " 1", "on"}) EXPECT_FALSE(readBool(no)) << no;
}

TEST(DescriptionValues, NumbersReadAsFarAsTheyGo) {
    EXPECT_EQ(readInt("12px"), 12);
    EXPECT_EQ(readInt("px"), 0);
    EXPECT_EQ(readInt("-7"), -7);
    // A negative text read as unsigned wraps around to the all-ones value.
    EXPECT_EQ(readUInt("-1"), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(readFloat("2.5e1 apples"), 25.0f);
    EXPECT_FLOAT_EQ(readFloat("x"), 0.0f);
}

// Each single space splits, so "100  40" has an empty middle piece that reads 0. One piece alone
// fails without writing.
TEST(DescriptionValues, PairsSplitAtEverySingleSpace) {
    std::int32_t w = -1, h = -1;
    ASSERT_TRUE(readIntPair("100  40", w, h));  // two spaces: an empty second value
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 0);
    w = h = 5;
    EXPECT_FALSE(readIntPair("100", w, h));
    EXPECT_EQ(w, 5);  // unchanged
    float x = 0, y = 0;
    ASSERT_TRUE(readFloatPair("1.5 -2", x, y));
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, -2.0f);
}

// Fewer values than the count makes the call fail and writes nothing into the array.
TEST(DescriptionValues, NumberListsNeedEveryValue) {
    float values[12] = {};
    EXPECT_FALSE(readFloats("1 2 3", 12, values));
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    ASSERT_TRUE(readFloats("1 2 3 4 5 6 7 8 9 10 11 12", 12, values));
    EXPECT_FLOAT_EQ(values[11], 12.0f);
}

TEST(DescriptionValues, Colours) {
    EXPECT_EQ(readHexColor("FF000000"), 0xFF000000u);
    EXPECT_EQ(readHexColor("80ff8000"), 0x80FF8000u);
    std::uint32_t c = 0x12345678;
    // Decimal colours need four values, the first going to the top byte. Three values fail and
    // keep c.
    EXPECT_FALSE(readDecimalColor("255 0 0", c));
    EXPECT_EQ(c, 0x12345678u);
    ASSERT_TRUE(readDecimalColor("255 16 32 48", c));
    EXPECT_EQ(c, 0xFF102030u);
}

TEST(DescriptionValues, EmptyTextHasNoValues) { EXPECT_TRUE(splitSpaces("").empty()); }

// Values that are not finite decimal numbers of the target's range read as 0, the value of
// an unreadable one, instead of infinities that never finish a timer or counts that overflow.
TEST(DescriptionValues, OutOfRangeNumbersReadAsZero) {
    for (const char* bad : {"inf", "nan", "-infinity", "0x1p4", "1e300", "1e999"}) {
        EXPECT_EQ(readFloat(bad), 0.0f) << bad;
    }
    EXPECT_EQ(readInt("99999999999"), 0);
    EXPECT_EQ(readInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(readUInt("99999999999"), 0u);
    EXPECT_EQ(readUInt("4294967295"), 0xFFFFFFFFu);
    EXPECT_EQ(readHexColor("1FF000000"), 0u);  // nine digits is not a colour
    float pair[2] = {7, 7};
    ASSERT_TRUE(readFloatPair("nan 3", pair[0], pair[1]));
    EXPECT_EQ(pair[0], 0.0f);
    EXPECT_EQ(pair[1], 3.0f);
}

}  // namespace
