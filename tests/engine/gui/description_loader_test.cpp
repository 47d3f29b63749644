/*
 * Feeds small XML descriptions through pugixml into buildGuiTree and checks the resulting tree:
 * which elements become widgets, which are dropped along with their subtrees, how transforms,
 * visibility and enabled state pass down, and how each widget kind reads its attributes and
 * scripts. The fixture keeps the document and the tree for one test. build parses a string and
 * builds from its GUI element, and find fetches a widget by ID below the root as the requested
 * type.
 */
#include "engine/gui/description_loader.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/checkbox5.h"
#include "engine/gui/widgets/linebox.h"
#include "engine/gui/widgets/listbox.h"
#include "engine/gui/widgets/page_number.h"
#include "engine/gui/widgets/panel.h"
#include "engine/gui/widgets/panel9.h"
#include "engine/gui/widgets/progress_bar.h"
#include "engine/gui/widgets/simple_slider.h"
#include "engine/gui/widgets/slider13.h"
#include "engine/gui/widgets/wlabel.h"

namespace {

using namespace KEZ;

class LoaderTest : public ::testing::Test {
protected:
    KC_GUI_TREE tree;
    pugi::xml_document doc;
    void build(const char* xml) {
        // A failed parse stops build here, before buildGuiTree runs, so a bad string produces no
        // widgets.
        ASSERT_TRUE(doc.load_string(xml));
        buildGuiTree(tree, doc.child("GUI"));
    }
    template <class T>
    T* find(std::int32_t id) {
        return tree.root->findChildAs<T>(id);
    }
};

constexpr const char* kSlider = R"(PROGRESS="t.png" RUNNER="r.png")";

// Element names match regardless of case: mixed-case simpleSlider and Slider13 both produce
// widgets.
TEST_F(LoaderTest, KindsAreCaseInsensitive) {
    build(R"(<GUI><simpleSlider ID="3" PROGRESS="t" RUNNER="r"/><Slider13 ID="4" TEXTURE="s" START="0 0" END="1 0"/></GUI>)");
    EXPECT_NE(find<KC_GUI_SIMPLE_SLIDER>(3), nullptr);
    EXPECT_NE(find<KC_GUI_SLIDER13>(4), nullptr);
}

// The first slider has no ID, so it and the slider in its CONTEXT are dropped. The LINEBOX lacks
// FONT_TEXTURE, UNKNOWN is no widget kind, and the comment node is skipped, leaving only 11, alone
// in one level.
TEST_F(LoaderTest, MissingRequiredKeysDropTheWholeSubtree) {
    build(R"(<GUI>
        <SIMPLESLIDER PROGRESS="t" RUNNER="r"><CONTEXT><SIMPLESLIDER ID="8" PROGRESS="t" RUNNER="r"/></CONTEXT></SIMPLESLIDER>
        <LINEBOX ID="9" TEXTURE="t" FONT="f"/>
        <UNKNOWN ID="10"/>
        <!-- a comment -->
        <SIMPLESLIDER ID="11" PROGRESS="t" RUNNER="r"/>
    </GUI>)");
    EXPECT_EQ(tree.root->findChild(8), nullptr);
    EXPECT_EQ(tree.root->findChild(9), nullptr);
    EXPECT_EQ(tree.root->findChild(10), nullptr);
    EXPECT_NE(tree.root->findChild(11), nullptr);
    EXPECT_EQ(tree.root->children.size(), 1u);
    ASSERT_EQ(tree.levels.size(), 1u);
    EXPECT_EQ(tree.levels[0].size(), 1u);
}

// TRANSFORM holds twelve numbers. The later POSITION replaces x and y and sets z back to 0, while
// the scale from the tenth value on stays 2.
TEST_F(LoaderTest, PositionAfterTransformWinsAndResetsDepth) {
    build(R"(<GUI><SIMPLESLIDER ID="1" PROGRESS="t" RUNNER="r">
        <TRANSFORM>1 2 5 0 0 0 0 0 0 2 2 1</TRANSFORM><POSITION>10 20</POSITION>
    </SIMPLESLIDER></GUI>)");
    const KCTransform& t = *find<KC_GUI_SIMPLE_SLIDER>(1)->transform;
    EXPECT_FLOAT_EQ(t.posX, 10.0f);
    EXPECT_FLOAT_EQ(t.posY, 20.0f);
    EXPECT_FLOAT_EQ(t.posZ, 0.0f);
    EXPECT_FLOAT_EQ(t.scaleX, 2.0f);  // the rest of TRANSFORM stays
}

// "no" on slider 1 also hides 2 and 3 inside its CONTEXT, while "Yes" and "1" count as visible. A
// CONTEXT child is linked to its parent both directly and through its transform.
TEST_F(LoaderTest, VisibilityCoversEveryDescendant) {
    build(R"(<GUI>
        <SIMPLESLIDER ID="1" PROGRESS="t" RUNNER="r" VISIBLE="no"><CONTEXT>
            <SIMPLESLIDER ID="2" PROGRESS="t" RUNNER="r"><CONTEXT>
                <SIMPLESLIDER ID="3" PROGRESS="t" RUNNER="r"/></CONTEXT></SIMPLESLIDER>
        </CONTEXT></SIMPLESLIDER>
        <SIMPLESLIDER ID="4" PROGRESS="t" RUNNER="r" VISIBLE="Yes"/>
        <SIMPLESLIDER ID="5" PROGRESS="t" RUNNER="r" VISIBLE="1"/>
        <SIMPLESLIDER ID="6" PROGRESS="t" RUNNER="r" ENABLE="false"><CONTEXT>
            <SIMPLESLIDER ID="7" PROGRESS="t" RUNNER="r"/></CONTEXT></SIMPLESLIDER>
    </GUI>)");
    for (int id : {1, 2, 3}) EXPECT_EQ(tree.root->findChild(id)->visible, 0) << id;
    for (int id : {4, 5}) EXPECT_EQ(tree.root->findChild(id)->visible, 1) << id;
    EXPECT_EQ(tree.root->findChild(6)->enabled, 0);
    EXPECT_EQ(find<KC_GUI_SIMPLE_SLIDER>(2)->transform->parent, find<KC_GUI_SIMPLE_SLIDER>(1)->transform.get());
    EXPECT_EQ(find<KC_GUI_SIMPLE_SLIDER>(2)->parent, find<KC_GUI_SIMPLE_SLIDER>(1));
}

// A zero MAXLEN becomes -1 and a zero MAXLENPIX becomes the int32 maximum, while nonzero values
// are kept (12, 90). The decimal FONT_COLOR "255 1 2 3" puts the first number in the top byte, and
// INPUT_AREA fills the insets in order.
TEST_F(LoaderTest, TextBoxKeys) {
    build(R"(<GUI><LINEBOX ID="2" TEXTURE="t" FONT="f" FONT_TEXTURE="g" MAXLEN="0" MAXLENPIX="0"
                 CARRY_BLINK_TIME="0.25" FONT_COLOR="255 1 2 3"><INPUT_AREA>1 2 3 4</INPUT_AREA></LINEBOX>
             <LINEBOX ID="3" TEXTURE="t" FONT="f" FONT_TEXTURE="g" MAXLEN="12" MAXLENPIX="90"/></GUI>)");
    KC_GUI_LINEBOX* box = find<KC_GUI_LINEBOX>(2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type, 4);
    EXPECT_EQ(box->edit.maxLength, -1);
    EXPECT_EQ(box->edit.maxWidth, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(box->fontColor, 0xFF010203u);
    EXPECT_FLOAT_EQ(box->blinkTime, 0.25f);
    EXPECT_FLOAT_EQ(box->insets[0], 1.0f);
    EXPECT_FLOAT_EQ(box->insets[3], 4.0f);
    EXPECT_EQ(find<KC_GUI_LINEBOX>(3)->edit.maxLength, 12);
    EXPECT_EQ(find<KC_GUI_LINEBOX>(3)->edit.maxWidth, 90);
}

// Only SCRIPTS entries whose EVENT is VALUE_CHANGED in exact case and whose text is not empty
// count, and the last one, "volume", becomes the hook. Its user data is the slider's address, and
// no function is bound yet. Slider 3 lacks END and is dropped.
TEST_F(LoaderTest, SliderKeysAndTheLastMatchingScript) {
    build(R"(<GUI>
        <SLIDER13 ID="2" TEXTURE="t" START="0 0" END="100 0" VALUE="250" STEP="10" RADIUS="12">
            <SCRIPTS><s EVENT="VALUE_CHANGED">first</s><s EVENT="value_changed">wrong case</s>
                     <s EVENT="VALUE_CHANGED"></s><s EVENT="VALUE_CHANGED">volume</s></SCRIPTS></SLIDER13>
        <SLIDER13 ID="3" TEXTURE="t" START="0 0"/>
    </GUI>)");
    KC_GUI_SLIDER13* slider = find<KC_GUI_SLIDER13>(2);
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->valueChanged, nullptr);
    EXPECT_EQ(slider->valueChanged->name, "volume");
    EXPECT_EQ(slider->valueChanged->userData, reinterpret_cast<std::uintptr_t>(slider));
    EXPECT_EQ(slider->valueChanged->function, nullptr);
    EXPECT_FLOAT_EQ(slider->value, 100.0f);  // limited to the range
    EXPECT_FLOAT_EQ(slider->step, 10.0f);
    EXPECT_FLOAT_EQ(slider->radius, 12.0f);
    EXPECT_EQ(tree.root->findChild(3), nullptr);  // END is required
}

// A lowercase tag still makes a type 1 button. A button without ID is dropped with the panel in
// its CONTEXT, and ENABLE="false" leaves a button in the kDisabled state.
TEST_F(LoaderTest, LowerCaseButtonAndRequiredKeys) {
    build(R"(<GUI>
        <button5 ID="3" TEXTURE="b.png"/>
        <BUTTON5 TEXTURE="b.png"><CONTEXT><PANEL ID="8" TEXTURE="p.png"/></CONTEXT></BUTTON5>
        <BUTTON5 ID="6" TEXTURE="b.png" ENABLE="false"/>
        <WLABEL ID="9" FONT="f.xml"/>
    </GUI>)");
    ASSERT_NE(find<KC_GUI_BUTTON5>(3), nullptr);
    EXPECT_EQ(find<KC_GUI_BUTTON5>(3)->type, 1);
    EXPECT_EQ(tree.root->findChild(8), nullptr);  // inside a button without "ID"
    EXPECT_EQ(tree.root->findChild(9), nullptr);  // a label without "FONT_TEXTURE"
    ASSERT_NE(find<KC_GUI_BUTTON5>(6), nullptr);
    EXPECT_EQ(find<KC_GUI_BUTTON5>(6)->state, KC_GUI_BUTTON5::kDisabled);
}

// HOT_SPOT sets the font alignment, and this FONT_COLOR is read as hex. SIZE "100  40" splits into
// 100 and an empty piece read as 0. GRAB takes the last non-empty exact-case script, with the
// panel's address as user data. PANEL9 maps TX_row_col to textureNames[row-1][col-1] and leaves
// unnamed cells empty.
TEST_F(LoaderTest, LabelPanelAndCheckBoxKeys) {
    build(R"(<GUI>
        <WLABEL ID="1" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="menu_title" LINE_HEIGHT="30" HOT_SPOT="3"
                FONT_COLOR="FF102030"/>
        <PANEL ID="2" TEXTURE="p.png" MOVABLE="no"><SIZE>100  40</SIZE><SCRIPTS>
            <s EVENT="GRAB">first</s><s EVENT="grab">wrong case</s><s EVENT="GRAB"></s><s EVENT="GRAB">second</s>
        </SCRIPTS></PANEL>
        <PANEL9 ID="3" TX_1_1="a.png" TX_3_3="z.png" MOVABLE="yes"/>
        <checkbox ID="4" TEXTURE="c.png"/>
    </GUI>)");
    KC_GUI_WLABEL* label = find<KC_GUI_WLABEL>(1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, u"menu_title");  // a key until the window manager translates it
    EXPECT_EQ(label->lineHeightOverride, 30u);
    EXPECT_EQ(label->font.align, 3);
    EXPECT_EQ(label->font.colour, 0xFF102030u);
    KC_GUI_PANEL* panel = find<KC_GUI_PANEL>(2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->movable, 0);
    EXPECT_FLOAT_EQ(panel->width, 100.0f);
    EXPECT_FLOAT_EQ(panel->height, 0.0f);  // two spaces: an empty height
    ASSERT_NE(panel->dragHook, nullptr);
    EXPECT_EQ(panel->dragHook->name, "second");
    EXPECT_EQ(panel->dragHook->userData, reinterpret_cast<std::uintptr_t>(panel));
    KC_GUI_PANEL9* frame = find<KC_GUI_PANEL9>(3);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->textureNames[0][0], "a.png");
    EXPECT_EQ(frame->textureNames[2][2], "z.png");
    EXPECT_TRUE(frame->textureNames[1][1].empty());
    EXPECT_EQ(frame->movable, 1);
    EXPECT_NE(find<KC_GUI_CHECKBOX5>(4), nullptr);
}

// ROW_TEXTURE is kept only alongside DRAW_COUNT, and DRAW_COUNT="0" becomes a visible count of
// 99999. MAX_ROW only sets maxItems. Decimal "255 0 0 255" packs to 0xFF0000FF.
TEST_F(LoaderTest, ListBoxKeys) {
    build(R"(<GUI>
        <LISTBOX ID="1" LIST_TEXTURE="l" PANEL_TEXTURE="p" SLIDER12_TEXTURE="s" FONT="f" FONT_TEXTURE="g"
                 ROW_TEXTURE="row" VISIBLE_COUNT="4" MAX_ROW="2" FONT_COLOR="255 0 0 255">
            <ITEMS><i>one</i><i>two</i><i>three</i></ITEMS></LISTBOX>
        <LISTBOX ID="2" LIST_TEXTURE="l" PANEL_TEXTURE="p" SLIDER12_TEXTURE="s" FONT="f" FONT_TEXTURE="g"
                 ROW_TEXTURE="row" DRAW_COUNT="0"/>
        <LISTBOX ID="3" LIST_TEXTURE="l" PANEL_TEXTURE="p" FONT="f" FONT_TEXTURE="g"/>
    </GUI>)");
    KC_GUI_LISTBOX* first = find<KC_GUI_LISTBOX>(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->rowTextureName.empty());  // ROW_TEXTURE without DRAW_COUNT
    EXPECT_EQ(first->visibleCount, 4);
    EXPECT_EQ(first->items.size(), 3u);  // MAX_ROW applies after the items were read
    EXPECT_EQ(first->maxItems, 2u);
    EXPECT_EQ(first->fontColor, 0xFF0000FFu);
    EXPECT_EQ(find<KC_GUI_LISTBOX>(2)->rowTextureName, "row");
    EXPECT_EQ(find<KC_GUI_LISTBOX>(2)->visibleCount, 99999);
    EXPECT_EQ(tree.root->findChild(3), nullptr);  // SLIDER12_TEXTURE is required
}

// The two BUTTONS entries, by ID 1 and 2, become the previous and next buttons with their own
// textures and transforms, each transform parented to the page number's.
TEST_F(LoaderTest, PageNumberButtons) {
    build(R"(<GUI><PAGE_NUMBER ID="7" FILE="mark.png" DRAW_PAGINATION="false"><BUTTONS>
        <b ID="1" TEXTURE="prev.png"><TRANSFORM>-100 0 0 0 0 0 0 0 0 1 1 1</TRANSFORM></b>
        <b ID="2" TEXTURE="next.png"><TRANSFORM>100 0 0 0 0 0 0 0 0 1 1 1</TRANSFORM></b>
    </BUTTONS></PAGE_NUMBER></GUI>)");
    KCGUI_PageNumber* pages = find<KCGUI_PageNumber>(7);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->markTexture, "mark.png");
    EXPECT_EQ(pages->drawPagination, 0);
    ASSERT_NE(pages->previous, nullptr);
    ASSERT_NE(pages->next, nullptr);
    EXPECT_EQ(pages->next->textureName, "next.png");
    EXPECT_FLOAT_EQ(pages->previous->transform->posX, -100.0f);
    EXPECT_EQ(pages->next->transform->parent, pages->transform.get());
}

// ENABLE="0" on the outer panel disables every object beneath it, through the nested panel down to
// button 4, which also takes the kDisabled state.
TEST_F(LoaderTest, DisabledParentsDisableTheirContext) {
    build(R"(<GUI><PANEL ID="1" TEXTURE="p.png" ENABLE="0"><CONTEXT>
        <BUTTON5 ID="2" TEXTURE="b.png"/>
        <PANEL ID="3" TEXTURE="p.png"><CONTEXT><BUTTON5 ID="4" TEXTURE="b.png"/></CONTEXT></PANEL>
    </CONTEXT></PANEL></GUI>)");
    for (std::int32_t id : {1, 2, 3, 4}) {
        ASSERT_NE(tree.root->findChild(id), nullptr) << id;
        EXPECT_EQ(tree.root->findChild(id)->enabled, 0) << id;
    }
    EXPECT_EQ(find<KC_GUI_BUTTON5>(4)->state, KC_GUI_BUTTON5::kDisabled);
}

}  // namespace
