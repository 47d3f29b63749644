/*
 * Checks that toWide and toUtf8 round-trip multilingual text, and that malformed input turns into
 * U+FFFD in place of the broken sequence while the characters after it are kept. It also checks
 * widenBytes, which maps each byte to the code unit of the same value instead of decoding it as
 * UTF-8.
 */
#include "engine/core/wide_text.h"

#include <gtest/gtest.h>

namespace {

TEST(WideText, RoundTripsMultilingualText) {
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x8E\xB2";  // Grüße € 🎲
    const std::u16string wide = KEZ::toWide(utf8);
    EXPECT_EQ(wide, u"Gr\u00FC\u00DFe \u20AC \U0001F3B2");
    EXPECT_EQ(KEZ::toUtf8(wide), utf8);
}

TEST(WideText, BrokenInputBecomesReplacementCharacters) {
    EXPECT_EQ(KEZ::toWide("a\xC3"), u"a\uFFFD");            // truncated sequence
    EXPECT_EQ(KEZ::toWide("\xC0\xAF" "b"), u"\uFFFDb");     // overlong slash
    EXPECT_EQ(KEZ::toWide("\xFF" "c"), u"\uFFFDc");
    EXPECT_EQ(KEZ::toUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(WideText, WidenBytesKeepsEachByte) {
    EXPECT_EQ(KEZ::widenBytes("A\xE9"), std::u16string(u"A\u00E9"));
}

}  // namespace
