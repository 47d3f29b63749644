#include "engine/gui/text/wide_format.h"

#include <gtest/gtest.h>

#include "engine/core/utf16.h"

namespace {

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
    ASSERT_TRUE(KEZ::formatWideArgs(out, 50, u"%*d|%c|%lld|%u", 4, 7, u'\u044f', 1234567890123ll, 3u));
    EXPECT_EQ(out, u"   7|\u044f|1234567890123|3");
}

}  // namespace
