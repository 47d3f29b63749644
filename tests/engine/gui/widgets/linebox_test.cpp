// The text box with a real font and texture, driven through KCInput.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/widgets/linebox.h"
#include "kit/gui_assets.h"
#include "kit/gui_input.h"

namespace {

using namespace KEZ;

constexpr std::uint32_t kBox = 0xFF303060u;

class GuiInputTest : public kit::GuiWidgetTest {
protected:
    void SetUp() override {
        kit::GuiWidgetTest::SetUp();
        kit::addStrip(stage.textures, "box.png", {kBox}, 200, 30);
        kit::addBlockFont(stage.textures, "block.xml", "block.png");
    }
};

class TextBoxTest : public GuiInputTest {
protected:
    std::unique_ptr<KC_GUI_LINEBOX> box;
    void SetUp() override {
        GuiInputTest::SetUp();
        box = std::make_unique<KC_GUI_LINEBOX>(2, "box.png", "block.xml", "block.png");
        box->setPosition(300.0f, 200.0f, 0.0f);
        box->loadGraphics();
        pointAt(*box, 300, 200);
        EXPECT_EQ(press(*box), 7);
        ASSERT_EQ(box->focused, 1);
    }
};

TEST_F(TextBoxTest, MaximumLengthAndBackspace) {
    box->edit.maxLength = 5;
    type(*box, u"abcde");
    EXPECT_EQ(key(*box, 70, u'f'), 0);
    EXPECT_EQ(box->getText(), u"abcde");
    EXPECT_EQ(key(*box, 8, 8), 0);
    EXPECT_EQ(key(*box, 70, u'f'), 10);
    EXPECT_EQ(box->getText(), u"abcdf");
}

TEST_F(TextBoxTest, ForbiddenCharactersAndEdgesOfTheText) {
    box->edit.forbidden = u" ";
    EXPECT_EQ(key(*box, 32, u' '), 0);
    EXPECT_TRUE(box->getText().empty());
    type(*box, u"ab");
    key(*box, 37, 0);
    key(*box, 37, 0);
    key(*box, 37, 0);  // already at 0
    EXPECT_EQ(box->edit.cursor, 0);
    key(*box, 39, 0);
    key(*box, 39, 0);
    key(*box, 46, 0);  // delete at the end: nothing
    EXPECT_EQ(box->getText(), u"ab");
}

TEST_F(TextBoxTest, TextStopsAtTheInputAreaWidth) {
    // The area is 200 - 4 - 4 = 192 wide; each letter takes 10, and the next must fit twice.
    type(*box, std::u16string(40, u'x'));
    EXPECT_EQ(box->getText().size(), 18u);  // at 17 letters 170 + 2 x 10 < 192 still lets one in
    EXPECT_FALSE(box->setText(std::u16string(20, u'y')));
    EXPECT_TRUE(box->setText(u"short"));
    EXPECT_EQ(box->edit.cursor, 0);
}

TEST_F(TextBoxTest, FocusLockAndCursorBlink) {
    box->focusLocked = 1;
    pointAt(*box, 10, 10);
    press(*box);
    EXPECT_EQ(box->focused, 1);

    box->focusLocked = 0;
    press(*box);
    EXPECT_EQ(box->focused, 0);
    clock.run(2, [&] { box->dispatchUpdate(); });
    EXPECT_EQ(box->cursorVisible, 0);
}

TEST_F(TextBoxTest, DrawsTheBoxAndTheTextFromTheLeft) {
    type(*box, u"HI");
    box->cursorVisible = 0;
    const kit::Screenshot shot = stage.draw([&] { box->draw(); });
    EXPECT_EQ(shot.argb(300, 190), kBox);  // the box, above the text
    std::int32_t l = 0, t = 0, r = 0, b = 0;
    // The glyphs are white: find them inside the box.
    int white = 0;
    for (int x = 200; x < 400; ++x) {
        for (int y = 185; y < 215; ++y) white += shot.argb(x, y) == 0xFFFFFFFFu ? 1 : 0;
    }
    EXPECT_GT(white, 100);
    (void)l, (void)t, (void)r, (void)b;
    EXPECT_EQ(shot.argb(390, 200), kBox);  // left aligned: nothing at the right end
}

TEST_F(TextBoxTest, CharactersWithoutGlyphsFillTheAreaLikeOthers) {
    // The block font has no e-acute: each is drawn as a "?" as wide as any letter.
    type(*box, std::u16string(60, u'\u00e9'));
    EXPECT_EQ(box->getText().size(), 18u);
}

}  // namespace
