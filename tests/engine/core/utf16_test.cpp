/*
 * Checks UTF-8 to UTF-16 conversion in both directions. A string mixing 1- to 4-byte characters
 * round-trips, while a truncated sequence, an overlong encoding or a lone surrogate becomes
 * U+FFFD.
 */
#include "engine/core/utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, RoundTripsAndReplacesMalformedBytes) {
    const std::string text = "A\u00e9\u0416\u20ac\U0001F600";
    const std::u16string wide = KEZ::utf8ToUtf16(text);
    EXPECT_EQ(wide.size(), 6u);  // the emoji takes a surrogate pair
    EXPECT_EQ(KEZ::utf16ToUtf8(wide), text);
    EXPECT_EQ(KEZ::utf8ToUtf16("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(KEZ::utf8ToUtf16("\xC0\x80"), u"\uFFFD");  // overlong
    EXPECT_EQ(KEZ::utf16ToUtf8(std::u16string(1, u'\xD800')), "\uFFFD");
}

}  // namespace
