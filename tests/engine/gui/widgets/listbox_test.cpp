// The list box with a real font and textures, driven through KCInput.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/description_loader.h"
#include "engine/gui/gui_tree.h"
#include "engine/gui/widgets/listbox.h"
#include "engine/gui/widgets/wlabel.h"
#include "kit/gui_assets.h"
#include "kit/gui_input.h"

namespace {

using namespace KEZ;

// Panel colour, used for both the panel texture and the second panel texture given to the list.
constexpr std::uint32_t kBox = 0xFF303060u;

class GuiInputTest : public kit::GuiWidgetTest {
protected:
    void SetUp() override {
        kit::GuiWidgetTest::SetUp();
        // A 200 x 90 panel holds three 30-pixel rows, and the highlight strip is one row tall.
        kit::addStrip(stage.textures, "panel.png", {kBox}, 200, 90);
        kit::addStrip(stage.textures, "highlight.png", {0xFF808000u}, 200, 30);
        kit::addBlockFont(stage.textures, "block.xml", "block.png");
    }
};

class ListBoxTest : public GuiInputTest {
protected:
    std::unique_ptr<KC_GUI_LISTBOX> list;
    void SetUp() override {
        GuiInputTest::SetUp();
        list = std::make_unique<KC_GUI_LISTBOX>(6, "highlight.png", "panel.png", "panel.png", "block.xml",
                                                "block.png");
        // Five items but room for three rows, so the last two are reached only by scrolling.
        for (const char* name : {"ann", "bob", "cid", "dan", "eve"}) list->addItem(name);
        list->setPosition(500.0f, 300.0f, 0.0f);
        list->loadGraphics();
    }
};

TEST_F(ListBoxTest, ClickSelectsTheRowUnderThePointer) {
    EXPECT_EQ(list->rowHeight, 30);
    pointAt(*list, 500, 300);  // the middle row of a 90-pixel panel centred at 300
    // Pointing at the list gives it focus before any press.
    ASSERT_EQ(list->focused, 1);
    // The panel spans y 255 to 345, so its rows start at 255, 285 and 315, and y 300 falls in row
    // 1.
    EXPECT_EQ(press(*list), 7);
    EXPECT_EQ(list->selected, 1);
    ASSERT_NE(list->selectedText(), nullptr);
    EXPECT_EQ(*list->selectedText(), u"bob");
}

TEST_F(ListBoxTest, ArrowsMoveTheSelectionPastTheVisibleRows) {
    pointAt(*list, 500, 300);
    list->selected = 2;
    // Key 40 moves the selection down and key 38 moves it up.
    key(*list, 40, 0);
    EXPECT_EQ(list->selected, 3);  // selected although only three rows are drawn
    key(*list, 40, 0);
    key(*list, 40, 0);
    // Index 4 is the last item, so the extra down press leaves the selection there.
    EXPECT_EQ(list->selected, 4);
    // Six up presses from 4 stop at 0.
    for (int i = 0; i < 6; ++i) key(*list, 38, 0);
    EXPECT_EQ(list->selected, 0);
}

TEST_F(ListBoxTest, DrawsOnlyTheFirstVisibleRows) {
    list->setFontColor(0xFFFFFFFFu);
    list->selected = -1;
    const kit::Screenshot shot = stage.draw([&] { list->draw(); });
    auto rowHasText = [&](int top) {
        for (int y = top; y < top + 30; ++y) {
            for (int x = 400; x < 600; ++x) {
                if (shot.argb(x, y) == 0xFFFFFFFFu) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(rowHasText(255));
    EXPECT_TRUE(rowHasText(285));
    EXPECT_TRUE(rowHasText(315));
    // y 345 is just below the panel, so nothing is drawn there.
    EXPECT_FALSE(rowHasText(345));
}

// Every item can be reached: the arrows scroll the rows along with the selection, a click
// picks the item shown in the row, and selecting by text brings that item into view.
TEST_F(ListBoxTest, TheListScrollsToKeepTheSelectionInView) {
    pointAt(*list, 500, 300);
    list->selected = 2;
    // Moving to index 4 scrolls so that 4 is the last of three rows: firstRow = 4 - 3 + 1 = 2.
    key(*list, 40, 0);
    key(*list, 40, 0);
    EXPECT_EQ(list->selected, 4);
    EXPECT_EQ(list->firstRow, 2);  // eve is drawn in the last row
    EXPECT_TRUE(list->moreAbove());
    EXPECT_FALSE(list->moreBelow());
    pointAt(*list, 500, 260);  // the top row
    EXPECT_EQ(press(*list), 7);
    // The top row now shows item firstRow + 0 = 2, which is cid.
    EXPECT_EQ(*list->selectedText(), u"cid");
    list->selectByText(u"ann");
    EXPECT_EQ(list->firstRow, 0);
    list->selectByText(u"eve");
    EXPECT_EQ(list->firstRow, 2);
    // The largest firstRow is 5 items minus 3 rows = 2.
    list->scrollTo(99);
    EXPECT_EQ(list->firstRow, 2);  // never past the last full page of rows
    list->scrollTo(-3);
    EXPECT_EQ(list->firstRow, 0);

    list->setFontColor(0xFFFFFFFFu);
    list->selected = -1;
    list->scrollTo(2);
    const kit::Screenshot shot = stage.draw([&] { list->draw(); });
    bool bottomRowDrawn = false;
    for (int y = 315; y < 345 && !bottomRowDrawn; ++y) {
        for (int x = 400; x < 600; ++x) bottomRowDrawn = bottomRowDrawn || shot.argb(x, y) == 0xFFFFFFFFu;
    }
    // After scrolling to 2, the third row shows eve.
    EXPECT_TRUE(bottomRowDrawn);
}

TEST(ListBoxRules, SelectionHelpers) {
    // y 256 is one pixel into a panel spanning 255 to 345, so it gives row 0. y 500 lies below the
    // panel and gives the last item. With no items the result is -1.
    EXPECT_EQ(KC_GUI_LISTBOX::rowAt(500.0f, 300.0f, 90.0f, 30, 5), 4);  // below the panel: last item
    EXPECT_EQ(KC_GUI_LISTBOX::rowAt(256.0f, 300.0f, 90.0f, 30, 5), 0);
    EXPECT_EQ(KC_GUI_LISTBOX::rowAt(300.0f, 300.0f, 90.0f, 30, 0), -1);
    // The step is clamped: down (40) at the last index and up (38) at 0 leave the selection
    // unchanged.
    EXPECT_EQ(KC_GUI_LISTBOX::stepSelection(4, 40, 5), 4);
    EXPECT_EQ(KC_GUI_LISTBOX::stepSelection(0, 38, 5), 0);
}

TEST_F(ListBoxTest, TextFadesWithTheList) {
    list->setFontColor(0xFFFFFFFFu);
    list->selected = 0;
    // At alpha 0 only the background shows, text and highlight included. At 1 they are drawn
    // again.
    list->setAlphaTree(0.0f);
    EXPECT_EQ(stage.draw([&] { list->draw(); }).countOther(kit::GuiStage::kBackground), 0u);
    list->setAlphaTree(1.0f);
    EXPECT_GT(stage.draw([&] { list->draw(); }).countOther(kit::GuiStage::kBackground), 0u);
}

TEST_F(GuiInputTest, ListBoxSizeFromTheDescriptionIsKeptUntilTheGraphicsExist) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<GUI><LISTBOX ID="1" LIST_TEXTURE="highlight.png"
        PANEL_TEXTURE="panel.png" SLIDER12_TEXTURE="panel.png" FONT="block.xml" FONT_TEXTURE="block.png">
        <SIZE>300 120</SIZE></LISTBOX></GUI>)"));
    KC_GUI_TREE tree;
    // SIZE 300 x 120 from the description is still applied once loadGraphics creates the panel.
    buildGuiTree(tree, document.child("GUI"));
    auto* sized = tree.root->findChildAs<KC_GUI_LISTBOX>(1);
    ASSERT_NE(sized, nullptr);
    tree.loadGraphics();
    EXPECT_FLOAT_EQ(sized->listPanel->getWidth(), 300.0f);
    EXPECT_FLOAT_EQ(sized->listPanel->getHeight(), 120.0f);
    EXPECT_FLOAT_EQ(sized->inputArea.width(), 300.0f);
    // 120 split over three rows gives 40.
    EXPECT_EQ(sized->rowHeight, 40);  // three rows share the height
}

TEST_F(GuiInputTest, LabelKeepsTheAlphaOfItsDescribedColour) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<GUI><WLABEL ID="1" FONT="block.xml" FONT_TEXTURE="block.png"
        TEXT="A" FONT_COLOR="80FF0000"/></GUI>)"));
    KC_GUI_TREE tree;
    buildGuiTree(tree, document.child("GUI"));
    auto* label = tree.root->findChildAs<KC_GUI_WLABEL>(1);
    ASSERT_NE(label, nullptr);
    tree.loadGraphics();
    ASSERT_EQ(label->loaded, 1);
    // FONT_COLOR is read as hex ARGB, so its alpha is 0x80.
    EXPECT_EQ(label->font.colour, 0x80FF0000u);
    label->setAlphaTree(0.5f);
    // setAlphaTree scales the described alpha: 0x80 x 0.5 = 0x40. Alpha 1.0 restores 0x80 rather
    // than making the text fully opaque.
    EXPECT_EQ(label->font.colour, 0x40FF0000u);
    label->setAlphaTree(1.0f);
    EXPECT_EQ(label->font.colour, 0x80FF0000u);
}

}  // namespace
