// Widgets on a real offscreen renderer, with textures fetched by name from a temporary data
// root and the pointer and left button set in the engine's input table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gui/description_loader.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/checkbox5.h"
#include "engine/gui/widgets/checkbox_ios.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/gui_tree.h"
#include "engine/gui/widgets/page_number.h"
#include "engine/gui/widgets/panel.h"
#include "engine/gui/widgets/panel9.h"
#include "engine/gui/widgets/wlabel.h"
#include "kit/frame_clock.h"
#include "kit/offscreen_screen.h"
#include "kit/texture_root.h"

namespace {

using namespace KEZ;

// The renderer clears to black, so a pixel left at this colour was drawn by no widget, and
// countOther counts all the rest.
constexpr std::uint32_t kBackground = 0xFF000000u;
// One colour per frame of a five-frame strip: normal, hover, pressed, mark, disabled.
constexpr std::uint32_t kFrameColours[5] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                            0xFF808080u};

// Runs widgets on an offscreen renderer, with textures registered by name in a TextureRoot that
// counts references; the helpers write the pointer and left-button entries of the input table
// directly and then call the tree's dispatch methods.
class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ready());
        screen.renderer().clearColor = kBackground;
        // 5 frames of 40 x 30.
        textures.addImage("strip.png", 200, 30,
                          [](std::int32_t x, std::int32_t) { return kFrameColours[x / 40]; });
        // Plain images with no colour function; the image test reads panel.png as white when
        // drawn.
        textures.addImage("track.png", 80, 30);
        textures.addImage("knob.png", 30, 30);
        textures.addImage("panel.png", 100, 60);
        // Left half: the current page's mark; right half: the others'.
        textures.addImage("marks.png", 20, 10, [](std::int32_t x, std::int32_t) {
            return x < 10 ? 0xFFFF0000u : 0xFF00FF00u;
        });
    }

    // The pointer moves to (x, y) and the tree hears about it.
    KS_GUI_EVENT* moveTo(KC_GUI_TREE& tree, std::int32_t x, std::int32_t y) {
        // Sets the pointer fields directly and dispatches once, returning whatever the tree
        // reports, or null.
        screen.input().pointerX = x;
        screen.input().pointerY = y;
        return tree.dispatchPointerMove();
    }
    KS_GUI_EVENT* press(KC_GUI_TREE& tree) {
        // Entry 1 of keys is the left button: it holds 1 only while the tree dispatches the press,
        // and 2 after it.
        screen.input().keys[1] = 1;
        KS_GUI_EVENT* event = tree.dispatchButtonDown();
        screen.input().keys[1] = 2;
        return event;
    }
    KS_GUI_EVENT* release(KC_GUI_TREE& tree) {
        // The release dispatch sees 255, and the entry is left at 0 afterwards.
        screen.input().keys[1] = 255;
        KS_GUI_EVENT* event = tree.dispatchButtonUp();
        screen.input().keys[1] = 0;
        return event;
    }
    kit::Screenshot drawn(KC_GUI_TREE& tree) {
        // Each capture is one whole frame: beginFrame must return 1, every level of the tree is
        // drawn, and the frame is ended before pixels are read.
        EXPECT_EQ(screen.renderer().beginFrame(), 1);
        tree.drawLevels();
        screen.renderer().endFrame();
        return screen.capture();
    }
    template <class Widget, class... Args>
    Widget* add(KC_GUI_TREE& tree, Args&&... args) {
        // The tree owns the widget once attached; the returned raw pointer stays usable while the
        // tree lives.
        auto widget = std::make_unique<Widget>(std::forward<Args>(args)...);
        Widget* raw = widget.get();
        tree.root->attach(std::move(widget));
        return raw;
    }
    // The first vertex's u shows which frame of the five-frame strip is drawn: frame n starts at n
    // x 40 / 200, so 0.0 is normal and 0.8 disabled.
    static float shownU(const KCQuad& quad) { return quad.mesh.vertices[0].u; }

    kit::OffscreenScreen screen;
    kit::TextureRoot textures{screen.renderer()};
};

int gReleases = 0;
// Counts onRelease hook calls; the button test resets it before its release.
std::int32_t countRelease(std::uintptr_t) { return ++gReleases; }

TEST_F(Widgets, ButtonGoesThroughHoverPressAndClickShowingTheMatchingFrames) {
    KC_GUI_TREE tree;
    auto* button = add<KC_GUI_BUTTON5>(tree, 4, "strip.png");
    button->setPosition(100, 100, 0);
    button->onRelease = std::make_unique<KS_GUI_HOOK>();
    button->onRelease->function = &countRelease;
    tree.rebuildLevels();
    // Before loadGraphics, a move over the button reports nothing.
    EXPECT_EQ(moveTo(tree, 120, 110), nullptr);  // no graphics yet: no input
    tree.loadGraphics();
    // One reference for the strip, and the width is one 40-pixel frame, not the whole 200.
    EXPECT_EQ(textures.references("strip.png"), 1);
    EXPECT_EQ(button->getWidth(), 40.0f);
    EXPECT_EQ(drawn(tree).argb(120, 110), kFrameColours[0]);

    KS_GUI_EVENT* event = moveTo(tree, 120, 110);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->id, 4);
    EXPECT_EQ(event->eventCode, KEvent::kEnter);
    EXPECT_EQ(drawn(tree).argb(120, 110), kFrameColours[1]);

    // The press gives the pressed state and the third frame.
    event = press(tree);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kPress);
    EXPECT_EQ(button->state, KC_GUI_BUTTON5::kPressed);
    EXPECT_EQ(drawn(tree).argb(120, 110), kFrameColours[2]);

    gReleases = 0;
    event = release(tree);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kRelease);
    EXPECT_EQ(gReleases, 1);
    // The pointer is still over the button, so after the click it returns to hover rather than
    // normal.
    EXPECT_EQ(button->state, KC_GUI_BUTTON5::kHover);

    button->setEnabled(false);
    EXPECT_EQ(drawn(tree).argb(120, 110), kFrameColours[4]);
    // Releasing graphics drops the strip's reference to 0; loading again fetches it by name and
    // counts 1.
    tree.releaseGraphics();
    EXPECT_EQ(textures.references("strip.png"), 0);
    tree.loadGraphics();  // fetched again by name
    EXPECT_EQ(textures.references("strip.png"), 1);
}

TEST_F(Widgets, PressMoveOffAndReleaseIsNoClick) {
    KC_GUI_TREE tree;
    auto* button = add<KC_GUI_BUTTON5>(tree, 1, "strip.png");
    // No position is set, so (10, 10) is over the button and (300, 300) is off it.
    tree.loadGraphics();
    moveTo(tree, 10, 10);
    ASSERT_NE(press(tree), nullptr);
    // Leaving while pressed reports kLeave and returns the button to normal and its first frame,
    // and the release afterwards reports no click.
    KS_GUI_EVENT* event = moveTo(tree, 300, 300);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kLeave);
    EXPECT_EQ(button->state, KC_GUI_BUTTON5::kNormal);
    EXPECT_FLOAT_EQ(shownU(*button->quad), 0.0f);
    EXPECT_EQ(release(tree), nullptr);
}

TEST_F(Widgets, DisabledButtonIgnoresPressesUntilEnabledAgain) {
    KC_GUI_TREE tree;
    auto* button = add<KC_GUI_BUTTON5>(tree, 1, "strip.png");
    tree.loadGraphics();
    button->setEnabled(false);
    // 0.8 = 4 x 40 / 200, the fifth frame, disabled.
    EXPECT_FLOAT_EQ(shownU(*button->quad), 0.8f);
    // While disabled, neither the move nor the press reports anything, and the state stays
    // disabled.
    EXPECT_EQ(moveTo(tree, 10, 10), nullptr);
    EXPECT_EQ(press(tree), nullptr);
    EXPECT_EQ(button->state, KC_GUI_BUTTON5::kDisabled);
    // Enabling gives normal, not hover, even though the pointer is over it.
    button->setEnabled(true);
    EXPECT_EQ(button->state, KC_GUI_BUTTON5::kNormal);
    EXPECT_FLOAT_EQ(shownU(*button->quad), 0.0f);
}

TEST_F(Widgets, ButtonRechecksHoverWhileThePointerStandsStill) {
    // Each frame advances the clock by 0.05 s.
    kit::FrameClock clock(0.05f);
    KC_GUI_TREE tree;
    auto* button = add<KC_GUI_BUTTON5>(tree, 1, "strip.png");
    tree.loadGraphics();
    moveTo(tree, 10, 10);
    ASSERT_EQ(button->state, KC_GUI_BUTTON5::kHover);
    button->setPosition(500, 500, 0);  // slides away under the pointer
    // One frame is 0.05 s, short of the 0.1 s interval, so the button stays hovered.
    clock.run(1, [&] { EXPECT_EQ(tree.dispatchUpdate(), nullptr); });
    EXPECT_EQ(button->state, KC_GUI_BUTTON5::kHover);  // not yet 0.1 s
    // The second frame reaches 0.1 s: the hover is rechecked and dropped, yet dispatchUpdate
    // returns null.
    clock.run(1, [&] { EXPECT_EQ(tree.dispatchUpdate(), nullptr); });  // changes, unreported
    EXPECT_EQ(button->state, KC_GUI_BUTTON5::kNormal);
}

TEST_F(Widgets, PressingTheEarlierOfTwoOverlappingButtonsOnly) {
    KC_GUI_TREE tree;
    // Both buttons sit at the default position and overlap fully.
    auto* first = add<KC_GUI_BUTTON5>(tree, 1, "strip.png");
    auto* second = add<KC_GUI_BUTTON5>(tree, 2, "strip.png");
    tree.loadGraphics();
    moveTo(tree, 10, 10);   // the first reports the enter; the second is not asked
    moveTo(tree, 11, 10);   // now the second enters too
    // With both hovered, the press goes only to the button added first; the later one gets neither
    // the focus nor the pressed state.
    KS_GUI_EVENT* event = press(tree);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->id, 1);
    EXPECT_EQ(first->state, KC_GUI_BUTTON5::kPressed);
    EXPECT_EQ(second->focused, 0);  // the press took the focus path
    EXPECT_NE(second->state, KC_GUI_BUTTON5::kPressed);
}

TEST_F(Widgets, CheckBoxTogglesAndStaysHoveredAfterUnchecking) {
    KC_GUI_TREE tree;
    auto* box = add<KC_GUI_CHECKBOX5>(tree, 3, "strip.png");
    box->setPosition(200, 200, 0);
    tree.rebuildLevels();
    tree.loadGraphics();
    // (200, 200) is over the box; a press and release then toggle it on, reported as kRelease.
    ASSERT_NE(moveTo(tree, 200, 200), nullptr);
    press(tree);
    KS_GUI_EVENT* event = release(tree);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kRelease);
    EXPECT_TRUE(box->isChecked());
    // Checked and pressed again under the pointer: box frame then mark.
    const kit::Screenshot checkedShot = drawn(tree);
    // The checked box draws the fourth frame, the mark colour.
    EXPECT_EQ(checkedShot.argb(200, 200), kFrameColours[3]);

    moveTo(tree, 201, 200);  // entering while checked marks the pointer as over
    ASSERT_NE(press(tree), nullptr);
    event = release(tree);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kRelease);
    EXPECT_FALSE(box->isChecked());
    // Unchecking leaves the box in hover, drawn with the second frame, as the pointer never left.
    EXPECT_EQ(box->state, KC_GUI_CHECKBOX5::kHover);
    EXPECT_EQ(drawn(tree).argb(200, 200), kFrameColours[1]);

    box->setChecked(true, true);
    EXPECT_TRUE(box->isChecked());
}

TEST_F(Widgets, SwitchIgnoresASecondClickWhileTheKnobSlidesButStillReportsIt) {
    kit::FrameClock clock;
    KC_GUI_TREE tree;
    auto* sw = add<KC_GUI_CHECKBOX_IOS>(tree, 5, "track.png", "knob.png");
    sw->setPosition(300, 300, 0);
    // Called before the knob exists, it still sets the checked state.
    sw->setChecked(false, true);  // no knob yet: nothing happens
    EXPECT_TRUE(sw->isChecked());
    tree.loadGraphics();
    // The 30-wide knob on the 80-wide track, centred at the position, rests (80 - 30) / 2 = 25
    // either side of it: at -25 when checked.
    EXPECT_FLOAT_EQ(sw->knob->transform().posX, -25.0f);  // on: left
    moveTo(tree, 300, 300);
    // The switch reports kRelease on the press itself and toggles at once, starting the knob's
    // slide.
    KS_GUI_EVENT* event = press(tree);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kRelease);
    EXPECT_FALSE(sw->isChecked());
    // 0.1 s into the slide, the second press is still reported but changes nothing.
    clock.runFor(0.1f, [&] { tree.dispatchUpdate(); });
    event = press(tree);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kRelease);
    EXPECT_FALSE(sw->isChecked());  // ignored while moving
    // After 0.4 s in all the slide has finished: ready is 1 and the knob rests at +25, unchecked.
    clock.runFor(0.3f, [&] { tree.dispatchUpdate(); });
    EXPECT_EQ(sw->ready, 1);
    EXPECT_FLOAT_EQ(sw->knob->transform().posX, 25.0f);
    // Now a press toggles back to checked and starts a new slide, during which setChecked is
    // refused.
    ASSERT_NE(press(tree), nullptr);
    EXPECT_TRUE(sw->isChecked());
    sw->setChecked(false, true);  // refused: still sliding
    EXPECT_TRUE(sw->isChecked());
    // 341 is one pixel past the track's right edge, 300 + 40.
    EXPECT_EQ(moveTo(tree, 341, 300), nullptr);
    EXPECT_EQ(press(tree), nullptr);  // outside the track
}

TEST_F(Widgets, DraggedPanelKeepsThePointFixedUnderThePointer) {
    KC_GUI_TREE tree;
    auto* panel = add<KC_GUI_PANEL>(tree, 6, "panel.png");
    panel->setPosition(200, 200, 0);
    tree.loadGraphics();
    EXPECT_EQ(panel->getWidth(), 100.0f);
    // The 100-wide panel is grabbed at (230, 210), an offset of (30, 10) from its position.
    KS_GUI_EVENT* event = moveTo(tree, 230, 210);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kEnter);
    ASSERT_NE(press(tree), nullptr);
    // Moving the pointer by (100, 50) to (330, 260) moves the panel by the same amount, to (300,
    // 250).
    event = moveTo(tree, 330, 260);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kDrag);
    EXPECT_EQ(panel->transform->posX, 300.0f);
    EXPECT_EQ(panel->transform->posY, 250.0f);
    // A jump far off the panel: reported as leaving, and the panel still follows.
    event = moveTo(tree, 700, 500);
    ASSERT_NE(event, nullptr);
    // 670 = 700 - 30: the grab offset is kept even when the pointer jumps far.
    EXPECT_EQ(panel->transform->posX, 670.0f);
    EXPECT_EQ(release(tree), nullptr);  // the pointer was last reported off the panel
    EXPECT_EQ(panel->grabbed, 0);       // ... but the panel is let go all the same
    // Once let go, further moves leave the panel at 670.
    moveTo(tree, 600, 400);
    EXPECT_EQ(panel->transform->posX, 670.0f);

    // With movable cleared, a press and a move leave it where it is.
    panel->movable = 0;
    moveTo(tree, 670, 490);
    press(tree);
    moveTo(tree, 600, 400);
    EXPECT_EQ(panel->transform->posX, 670.0f);
}

TEST_F(Widgets, NinePiecePanelStretchesItsEdgesAndKeepsItsCorners) {
    // Corners are 10 x 8; edges and centre are 4 x 4.
    textures.addImage("c.png", 10, 8);
    textures.addImage("e.png", 4, 4);
    KC_GUI_TREE tree;
    auto* frame = add<KC_GUI_PANEL9>(tree, 7);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) frame->textureNames[r][c] = (r != 1 && c != 1) ? "c.png" : "e.png";
    frame->setSize(100, 50);
    tree.loadGraphics();
    // The minimums are two corners, 2 x 10 = 20 wide and 2 x 8 = 16 high, leaving the centre 100 -
    // 20 = 80 by 50 - 16 = 34.
    EXPECT_EQ(frame->minWidth, 20.0f);
    EXPECT_EQ(frame->minHeight, 16.0f);
    EXPECT_EQ(frame->quads[1][1]->mesh.quadWidth(), 80.0f);
    EXPECT_EQ(frame->quads[1][1]->mesh.quadHeight(), 34.0f);
    EXPECT_EQ(frame->quads[0][0]->mesh.quadWidth(), 10.0f);
    EXPECT_EQ(frame->quads[0][2]->transform().posX, 40.0f);  // -50 + 10 + 80
    EXPECT_EQ(frame->quads[2][0]->transform().posY, 17.0f);  // -25 + 8 + 34
    // Too small a size is raised to the minimum, 20 wide, and the centre shrinks to 0.
    frame->setSize(5, 5);
    EXPECT_EQ(frame->getWidth(), 20.0f);
    EXPECT_EQ(frame->quads[1][1]->mesh.quadWidth(), 0.0f);
    // The frame is not movable by default.
    EXPECT_EQ(frame->movable, 0);
}

TEST_F(Widgets, PageNumberDisablesTheEndButtonsAndTurnsPages) {
    KC_GUI_TREE tree;
    auto* pager = add<KCGUI_PageNumber>(tree, 8);
    pager->markTexture = "marks.png";
    pager->setPosition(500, 600, 0);
    auto prev = std::make_unique<KC_GUI_BUTTON5>(81, "strip.png");
    prev->setPosition(-100, 0, 0);
    auto next = std::make_unique<KC_GUI_BUTTON5>(82, "strip.png");
    next->setPosition(100, 0, 0);
    pager->setButton(0, std::move(prev));
    pager->setButton(1, std::move(next));
    // Counts pageChanged calls; reset before the click.
    static int changes = 0;
    pager->pageChanged.function = [](std::uintptr_t) -> std::int32_t { return ++changes; };
    tree.rebuildLevels();
    tree.loadGraphics();

    pager->setPageCount(1);
    // Only the two disabled buttons (40 x 30 each): one page draws no marks.
    EXPECT_EQ(drawn(tree).countOther(kBackground), 2u * 40u * 30u);
    // On the only page, the previous button is disabled.
    EXPECT_EQ(pager->previous->state, KC_GUI_BUTTON5::kDisabled);

    pager->setPageCount(3);
    EXPECT_EQ(pager->previous->state, KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(pager->next->state, KC_GUI_BUTTON5::kNormal);
    const kit::Screenshot marks = drawn(tree);
    // Marks 10 wide from 500 - (3 / 2) x 10.
    EXPECT_EQ(marks.argb(490 + 5, 605), 0xFFFF0000u);  // the first of three marks: current
    EXPECT_EQ(marks.argb(500 + 5, 605), 0xFF00FF00u);
    EXPECT_EQ(marks.argb(510 + 5, 605), 0xFF00FF00u);  // the third
    EXPECT_EQ(marks.argb(520 + 5, 605), kBackground);
    // 485 lies before the first mark: 3 / 2 is 1 in integer arithmetic, so the marks begin at 490,
    // one per 10 pixels.
    EXPECT_EQ(marks.argb(485, 605), kBackground);

    changes = 0;
    // (610, 610) is over the next button, placed 100 right of the pager at 500; the click turns to
    // page 1 and is reported with the pager's id 8, not the button's 82.
    moveTo(tree, 610, 610);
    ASSERT_NE(press(tree), nullptr);
    KS_GUI_EVENT* event = release(tree);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->id, 8);
    EXPECT_EQ(event->eventCode, KEvent::kRelease);
    EXPECT_EQ(pager->current, 1);
    EXPECT_EQ(changes, 1);
    // Leaving the first page enables the previous button.
    EXPECT_EQ(pager->previous->state, KC_GUI_BUTTON5::kNormal);
    const kit::Screenshot turned = drawn(tree);
    // The current mark moves to the second slot.
    EXPECT_EQ(turned.argb(490 + 5, 605), 0xFF00FF00u);
    EXPECT_EQ(turned.argb(500 + 5, 605), 0xFFFF0000u);
}

TEST_F(Widgets, ImageReportsOnlyEventsSetOnItAndGroupsByTexture) {
    KC_GUI_TREE tree;
    auto* image = add<KC_GUI_IMAGE>(tree, 9);
    image->sprite.file = "panel.png";
    image->setPosition(100, 100, 0);
    tree.loadGraphics();
    EXPECT_EQ(image->getWidth(), 100.0f);
    EXPECT_NE(image->getTexture(), nullptr);
    // With no eventCode set, the image reports nothing for a press.
    EXPECT_EQ(press(tree), nullptr);
    image->eventCode = KEvent::kRelease;
    // Once eventCode is set, the press reports with the image's id.
    KS_GUI_EVENT* event = press(tree);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->id, 9);
    image->setAlphaTree(0.5f);
    // Alpha 0.5 puts 128 in the top byte of the vertex colour.
    EXPECT_EQ(image->sprite.mesh.vertices[0].colour >> 24, 128u);
    tree.rebuildLevels();
    // White at half alpha over black gives 0x80 in each channel.
    EXPECT_EQ(drawn(tree).argb(100, 100), 0xFF808080u);  // half white over black
    tree.releaseGraphics();
    EXPECT_EQ(textures.references("panel.png"), 0);
}

TEST_F(Widgets, LabelKeepsItsColourThroughLoadingAndFadesOnlyItsAlpha) {
    textures.addImage("glyphs.png", 64, 64);
    // A font with one glyph, id 65, 8 x 10 in size, with a 12-pixel line height.
    textures.addFile("font.xml",
                     "<font><info face=\"t\"/><common lineHeight=\"12\" scaleW=\"64\" scaleH=\"64\"/>"
                     "<chars><char id=\"65\" x=\"0\" y=\"0\" width=\"8\" height=\"10\" xadvance=\"9\"/>"
                     "</chars></font>");
    KC_GUI_TREE tree;
    auto* label = add<KC_GUI_WLABEL>(tree, 2, "font.xml", "glyphs.png");
    label->font.setColour(0xFF3366CCu);
    label->setText("AAA");
    // Set before loading, the override replaces the file's 12 with 30.
    label->lineHeightOverride = 30;
    tree.loadGraphics();
    ASSERT_EQ(label->loaded, 1);
    EXPECT_EQ(label->font.lineHeight, 30u);
    EXPECT_EQ(label->font.colour, 0xFF3366CCu);
    // Fading to 0 clears only the alpha byte of the font colour; the RGB set earlier stays.
    label->setAlphaTree(0.0f);
    EXPECT_EQ(label->font.colour, 0x003366CCu);
    label->setAlphaTree(1.0f);
    label->setPosition(200, 200, 0);
    tree.rebuildLevels();
    EXPECT_GT(drawn(tree).countOther(kBackground), 0u);
    // Releasing drops both the glyph texture and the font description.
    tree.releaseGraphics();
    EXPECT_EQ(textures.references("glyphs.png"), 0);
    EXPECT_EQ(textures.references("font.xml"), 0);

    // A missing font leaves loaded at 0 and keeps no reference to the glyph texture either.
    auto* broken = add<KC_GUI_WLABEL>(tree, 3, "missing.xml", "glyphs.png");
    broken->loadGraphics();
    EXPECT_EQ(broken->loaded, 0);
    EXPECT_EQ(textures.references("glyphs.png"), 0);
}

TEST_F(Widgets, ButtonWithAPivotIsHitWhereItIsDrawn) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<GUI><BUTTON5 ID="1" TEXTURE="strip.png">
        <TRANSFORM>100 100 0 20 15 0 0 0 0 1 1 1</TRANSFORM></BUTTON5></GUI>)"));
    KC_GUI_TREE tree;
    // Built from XML, so the TRANSFORM element supplies both the position and the pivot.
    buildGuiTree(tree, document.child("GUI"));
    tree.loadGraphics();
    // The pivot (20, 15) of a 40 x 30 button at (100, 100): drawn over (80, 85) .. (120, 115).
    const kit::Screenshot shot = drawn(tree);
    EXPECT_EQ(shot.argb(85, 90), kFrameColours[0]);
    EXPECT_EQ(shot.argb(130, 120), kBackground);
    // The hit area follows the pivot: (85, 90), inside the drawn area, gives kEnter, and (130,
    // 120), outside it, gives kLeave.
    KS_GUI_EVENT* event = moveTo(tree, 85, 90);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kEnter);
    event = moveTo(tree, 130, 120);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->eventCode, KEvent::kLeave);
}

TEST_F(Widgets, PageNumberFadesItsButtonsAndMarks) {
    KC_GUI_TREE tree;
    auto* pager = add<KCGUI_PageNumber>(tree, 8);
    pager->markTexture = "marks.png";
    pager->setPosition(500, 600, 0);
    auto next = std::make_unique<KC_GUI_BUTTON5>(82, "strip.png");
    next->setPosition(100, 0, 0);
    pager->setButton(1, std::move(next));
    pager->setPageCount(3);
    tree.rebuildLevels();
    // Faded out before loading.
    tree.root->setAlphaTree(0.0f);
    tree.loadGraphics();  // graphics loaded while faded out stay faded out
    EXPECT_EQ(drawn(tree).countOther(kBackground), 0u);
    tree.root->setAlphaTree(1.0f);
    // Fading back in shows the next button and the marks; fading out again hides them all.
    EXPECT_GT(drawn(tree).countOther(kBackground), 0u);
    tree.root->setAlphaTree(0.0f);
    EXPECT_EQ(drawn(tree).countOther(kBackground), 0u);
}

}  // namespace
