/*
 * Tests KSLineEdit, the editing rules behind a text line, measured through KILineMeasure. Here
 * Monospace makes every character 10 pixels wide. applyKey returns the width a typed character
 * added, and 0 for refused characters, cursor moves and deletions. A typed character must satisfy
 * maxLength and maxWidth, and two of it must still fit in the input area. setText checks the same
 * length and width limits.
 */
#include "engine/gui/widgets/line_edit.h"

#include <gtest/gtest.h>

namespace {

using namespace KEZ;

// Every character is 10 pixels wide, like a monospaced font.
class Monospace final : public KILineMeasure {
public:
    // Width is 10 per UTF-16 unit, so every width in these tests is ten times the length.
    std::int32_t lineWidth(std::u16string_view text) const override {
        return static_cast<std::int32_t>(text.size()) * 10;
    }
    std::int32_t advance(char16_t) const override { return 10; }
    std::int32_t letterSpacing() const override { return 0; }
};

// An input area wide enough that width never limits the length tests.
constexpr float kWide = 1000.0f;

// Types one character with key code 65. The result is the width it added.
std::int32_t type(KSLineEdit& edit, char16_t c, float area = kWide) {
    return edit.applyKey(65, c, Monospace{}, area);
}

TEST(LineEdit, MaximumLengthRefusesTheNextLetterUntilOneIsDeleted) {
    KSLineEdit edit;
    edit.maxLength = 5;
    for (char16_t c : std::u16string_view(u"abcde")) EXPECT_EQ(type(edit, c), 10);
    // At maxLength 5 a sixth letter returns 0 and leaves the text unchanged.
    EXPECT_EQ(type(edit, u'f'), 0);
    EXPECT_EQ(edit.text, u"abcde");
    EXPECT_EQ(edit.applyKey(KEditKey::kBackspace, 8, Monospace{}, kWide), 0);  // silent edit
    EXPECT_EQ(edit.text, u"abcd");
    EXPECT_EQ(type(edit, u'f'), 10);
    EXPECT_EQ(edit.text, u"abcdf");
}

TEST(LineEdit, ForbiddenTabAndControlKeysTypeNothing) {
    KSLineEdit edit;
    edit.forbidden = u" *";
    EXPECT_EQ(type(edit, u' '), 0);
    EXPECT_EQ(type(edit, u'*'), 0);
    EXPECT_EQ(type(edit, u'\t'), 0);
    // Character 0 types nothing.
    EXPECT_EQ(type(edit, 0), 0);
    EXPECT_EQ(edit.applyKey(13, u'\r', Monospace{}, kWide), 0);  // enter types nothing
    EXPECT_TRUE(edit.text.empty());
    EXPECT_EQ(edit.cursor, 0);
}

TEST(LineEdit, CursorMovesAndDeletesInsideTheText) {
    KSLineEdit edit;
    edit.text = u"abc";
    edit.cursor = 0;
    const Monospace m;
    EXPECT_EQ(edit.applyKey(KEditKey::kLeft, 0, m, kWide), 0);  // at 0: nothing
    EXPECT_EQ(edit.cursor, 0);
    // The cursor counts characters. Moving from 0 to 1 puts X between a and b, and the cursor then
    // moves past X to 2.
    edit.applyKey(KEditKey::kRight, 0, m, kWide);
    EXPECT_EQ(type(edit, u'X'), 10);  // inserted at the cursor
    EXPECT_EQ(edit.text, u"aXbc");
    EXPECT_EQ(edit.cursor, 2);
    // Delete removes the character after the cursor (b), while backspace removes the one before
    // it.
    edit.applyKey(KEditKey::kDelete, 0, m, kWide);
    EXPECT_EQ(edit.text, u"aXc");
    edit.cursor = 3;
    edit.applyKey(KEditKey::kDelete, 0, m, kWide);  // at the end: nothing
    edit.applyKey(KEditKey::kRight, 0, m, kWide);   // at the end: stays
    EXPECT_EQ(edit.text, u"aXc");
    EXPECT_EQ(edit.cursor, 3);
    edit.cursor = 0;
    edit.applyKey(KEditKey::kBackspace, 0, m, kWide);  // at 0: nothing
    EXPECT_EQ(edit.text, u"aXc");
}

TEST(LineEdit, WidthLimits) {
    KSLineEdit edit;
    // The next character must fit twice over: 20 + 2 x 10 = 40 is not below 40.
    edit.text = u"ab";
    edit.cursor = 2;
    EXPECT_EQ(type(edit, u'c', 40.0f), 0);
    // At 41 the check 20 + 2 x 10 = 40 < 41 holds, so c goes in.
    EXPECT_EQ(type(edit, u'c', 41.0f), 10);
    edit.maxWidth = 30;  // the text is 30 wide now: no more letters
    // "abc" already reaches maxWidth 30, so d is refused even in the wide area.
    EXPECT_EQ(type(edit, u'd'), 0);
}

TEST(LineEdit, SetTextChecksLengthAndWidth) {
    KSLineEdit edit;
    const Monospace m;
    EXPECT_TRUE(edit.setText(u"hello", m, 50.0f));
    // A successful setText puts the cursor at 0.
    EXPECT_EQ(edit.cursor, 0);
    EXPECT_FALSE(edit.setText(u"hello!", m, 50.0f));  // 60 pixels do not fit
    // A refused setText keeps the previous text.
    EXPECT_EQ(edit.text, u"hello");
    edit.maxLength = 3;
    EXPECT_FALSE(edit.setText(u"abcd", m, kWide));
    EXPECT_TRUE(edit.setText(u"abc", m, kWide));
    edit.maxLength = -1;  // unlimited when read unsigned
    // Ninety characters pass because -1 read as unsigned is the largest possible limit.
    EXPECT_TRUE(edit.setText(std::u16string(90, u'x'), m, kWide));
}

}  // namespace
