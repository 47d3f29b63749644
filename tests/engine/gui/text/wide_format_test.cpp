/*
 * Tests KEZ::formatWideArgs and KEZ::formatWideChecked, printf-style formatting into a UTF-16
 * string limited to a capacity in UTF-16 units. The variadic form takes C-style arguments. The
 * checked form takes an array of typed KSFormatArg values and copies conversions it cannot satisfy
 * as written. Both return false, leaving an empty output, when the result or a requested field
 * size exceeds the capacity, and they check this before building the text.
 */
#include "engine/gui/text/wide_format.h"

#include <gtest/gtest.h>

#include "engine/core/utf16.h"

namespace {

// Formats with one int, one UTF-16 string and one double. A failure becomes a marker string, so
// the table cases compare as text.
std::string formatted(std::size_t capacity, const char16_t* format, int n, const char16_t* s, double f) {
    std::u16string out;
    if (!KEZ::formatWideArgs(out, capacity, format, n, s, f)) return "<too long>";
    return KEZ::utf16ToUtf8(out);
}

TEST(WideFormat, ConversionsWidthsAndLimits) {
    struct Case {
        const char16_t* format;
        std::size_t capacity;
        const char* expected;
    };
    // Capacity counts UTF-16 units. "[-42]" is five units, so capacity 5 passes and 4 fails. %x
    // prints -42 as its 32-bit pattern, %.1s keeps one unit, and a lone trailing % is dropped.
    const Case cases[] = {
        {u"%d|%s|%.2f", 100, "-42|\u0416\u00e9|3.14"},
        {u"%5i|%-4s|%05.1f", 100, "  -42|\u0416\u00e9  |003.1"},
        {u"%x %%|%.1s", 100, "ffffffd6 %|\u0416"},
        {u"[%3d]", 5, "[-42]"},
        {u"[%3d]", 4, "<too long>"},
        {u"plain %", 100, "plain "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatted(c.capacity, c.format, -42, u"\u0416\u00e9", 3.14159), c.expected)
            << KEZ::utf16ToUtf8(c.format);
    }
}

TEST(WideFormat, StarWidthCharactersAndSixtyFourBitNumbers) {
    std::u16string out;
    // * takes the width 4 from the next argument, %c takes a UTF-16 unit, and %lld takes a 64-bit
    // value.
    ASSERT_TRUE(KEZ::formatWideArgs(out, 50, u"%*d|%c|%lld|%u", 4, 7, u'\u044f', 1234567890123ll, 3u));
    EXPECT_EQ(out, u"   7|\u044f|1234567890123|3");
}

// Widths and precisions come from translated texts: they may be anything.
TEST(WideFormat, FieldSizesBeyondTheCapacityFailWithoutBuildingTheText) {
    std::u16string out = u"old";
    EXPECT_FALSE(KEZ::formatWideArgs(out, 600, u"[%99999999999d]", 5));
    // A failure clears the old output as well as returning false.
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(KEZ::formatWideArgs(out, 600, u"%300000000s", u"a"));
    EXPECT_FALSE(KEZ::formatWideArgs(out, 600, u"%.99999999999f", 1.0));
    EXPECT_FALSE(KEZ::formatWideArgs(out, 10, u"%*d", 2000000000, 1));
    // A huge precision on %s is only an upper bound, so the call succeeds. %.0s writes nothing.
    EXPECT_TRUE(KEZ::formatWideArgs(out, 600, u"%.99999999999s|%.0s", u"abc", u"x"));
    EXPECT_EQ(out, u"abc|");
    // A width exactly equal to the capacity still fits.
    EXPECT_TRUE(KEZ::formatWideArgs(out, 600, u"%600d", 1));
    EXPECT_EQ(out.size(), 600u);
}

TEST(WideFormat, CheckedArgumentsLeaveMismatchedConversionsAsWritten) {
    struct Case {
        const char16_t* format;
        const char* expected;
    };
    const Case cases[] = {
        {u"Delete %s (%d)?", "Delete Anna (3)?"},
        {u"Delete %d?", "Delete %d?"},           // a number asked for a name
        {u"%s %s!", "Anna %s!"},                  // a name asked for a number
        {u"%s %d %d %s", "Anna 3 %d %s"},         // more conversions than arguments
        {u"%n%p%5.2f|%*s", "%n%p%5.2f|%*s"},      // never taken from the arguments
        {u"%-6s|%03d|%x", "Anna  |003|%x"},
        {u"%s %i", "Anna 3"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        // Every case formats against the same two typed arguments: a name, then a number.
        const KEZ::KSFormatArg args[] = {u"Anna", 3};
        // Mismatched, surplus and unsupported conversions are copied literally, and the call still
        // succeeds.
        EXPECT_TRUE(KEZ::formatWideChecked(out, 100, c.format, args)) << KEZ::utf16ToUtf8(c.format);
        EXPECT_EQ(KEZ::utf16ToUtf8(out), c.expected) << KEZ::utf16ToUtf8(c.format);
    }
    std::u16string out;
    const KEZ::KSFormatArg args[] = {-7, 2.5, u'\u044f', 40u};
    // %x of 40u gives 28, and %c writes the UTF-16 unit itself.
    EXPECT_TRUE(KEZ::formatWideChecked(out, 100, u"%d %.1f %c %x", args));
    EXPECT_EQ(out, u"-7 2.5 \u044f 28");
    // A field size beyond the capacity still fails in the checked form.
    EXPECT_FALSE(KEZ::formatWideChecked(out, 100, u"%300000000d", args));
}

}  // namespace
