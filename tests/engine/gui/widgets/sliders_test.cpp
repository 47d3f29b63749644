/*
 * Checks sliders and a progress bar on a staged GUI whose fixture builds a 200 x 10 track strip
 * with an empty and a filled frame, and a 20 x 20 runner. Each test places a widget and loads its
 * graphics. It then changes pointer or button state in the input and calls the widget's dispatch
 * methods in the order a frame would, checking the returned event codes, the value, the runner's
 * offset and drawn pixel colours. The Slider13 tests need no stage or textures: they use their own
 * KCInput and count value-change hook calls through a file-level counter.
 */
#include <gtest/gtest.h>

#include "engine/gui/widgets/progress_bar.h"
#include "engine/gui/widgets/simple_slider.h"
#include "engine/gui/widgets/slider13.h"
#include "kit/gui_assets.h"
#include "kit/gui_stage.h"

namespace {

using namespace KEZ;

// Pixel colours the screenshots are compared with: the track's empty and filled frames, and the
// runner.
constexpr std::uint32_t kEmpty = 0xFF404040u;
constexpr std::uint32_t kFilled = 0xFF00A000u;
constexpr std::uint32_t kRunner = 0xFFE0E0E0u;

class SliderTest : public ::testing::Test {
protected:
    kit::GuiStage stage;
    void SetUp() override {
        ASSERT_TRUE(stage.ready());
        // Two 100-wide frames side by side; the tests expect the widgets to take one frame, 100,
        // as their width.
        kit::addStrip(stage.textures, "track.png", {kEmpty, kFilled}, 100, 10);  // 200 x 10
        kit::addStrip(stage.textures, "runner.png", {kRunner}, 20, 20);
    }
    KCInput& input() { return stage.screen.input(); }
};

TEST_F(SliderTest, SimpleSliderStaysOnItsTrack) {
    KC_GUI_SIMPLE_SLIDER slider(1, "track.png", "runner.png");
    slider.setPosition(400.0f, 300.0f, 0.0f);
    slider.loadGraphics();
    EXPECT_FLOAT_EQ(slider.trackWidth, 100.0f);
    // 80 is the 100-wide track less the 20-wide runner, so the runner's centre can move 40 either
    // side of the track's centre.
    EXPECT_FLOAT_EQ(slider.travel, 80.0f);
    slider.setValue(0.5f);
    // Offsets are from the slider's position, so 0.5 puts the runner at x = 400 on screen.
    EXPECT_FLOAT_EQ(slider.runner->transform().posX, 0.0f);  // the middle of the track

    // Grab the runner and drag it far beyond either end.
    input().pointerMoved(400, 300);
    slider.dispatchPointerMove();
    input().buttonDown(1);
    KS_GUI_EVENT* e = slider.dispatchButtonDown();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->eventCode, 7);
    // 900 is 500 right of the centre, far past the 40 the runner can travel, so the value clamps
    // to 1.
    input().pointerMoved(900, 300);
    e = slider.dispatchPointerMove();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->eventCode, 9);
    EXPECT_FLOAT_EQ(slider.value, 1.0f);
    // The same distance to the left clamps the value to 0.
    input().pointerMoved(0, 300);
    slider.dispatchPointerMove();
    EXPECT_FLOAT_EQ(slider.value, 0.0f);
    input().buttonUp(1);
    e = slider.dispatchButtonUp();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->eventCode, 8);
    EXPECT_EQ(slider.dragging, 0);
}

// The release may never reach the slider (Escape closed its window mid-drag): the next move
// with the button up ends the drag, and the runner no longer follows the pointer.
TEST_F(SliderTest, ADragWhoseReleaseWasLostEndsAtTheNextMove) {
    KC_GUI_SIMPLE_SLIDER slider(1, "track.png", "runner.png");
    slider.setPosition(400.0f, 300.0f, 0.0f);
    slider.loadGraphics();
    slider.setValue(0.5f);
    input().pointerMoved(400, 300);
    slider.dispatchPointerMove();
    input().buttonDown(1);
    ASSERT_NE(slider.dispatchButtonDown(), nullptr);
    input().pointerMoved(420, 300);
    slider.dispatchPointerMove();
    const float held = slider.value;
    input().buttonUp(1);  // released elsewhere: the slider is not told
    // The button goes up in the input with no dispatch, and ageKeys moves the key state on, so the
    // next move finds the button up.
    input().ageKeys();
    input().pointerMoved(900, 300);
    // That move reports code 8, the same as a normal release, and leaves the value where the move
    // to 420 put it.
    KS_GUI_EVENT* e = slider.dispatchPointerMove();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->eventCode, 8);
    EXPECT_EQ(slider.dragging, 0);
    EXPECT_FLOAT_EQ(slider.value, held);
    input().pointerMoved(0, 300);
    slider.dispatchPointerMove();
    EXPECT_FLOAT_EQ(slider.value, held);
}

TEST_F(SliderTest, SimpleSliderDrawsFilledUpToTheRunner) {
    KC_GUI_SIMPLE_SLIDER slider(1, "track.png", "runner.png");
    slider.setPosition(400.0f, 300.0f, 0.0f);
    slider.loadGraphics();
    slider.setValue(0.5f);
    const kit::Screenshot shot = stage.draw([&] { slider.draw(); });
    // The 100-wide track centred at 400 spans 350 to 450, and at 0.5 the filled part reaches the
    // runner at 400, so 360 is filled, 440 empty and 400 covered by the runner.
    EXPECT_EQ(shot.argb(360, 300), kFilled);
    EXPECT_EQ(shot.argb(440, 300), kEmpty);
    EXPECT_EQ(shot.argb(400, 300), kRunner);
}

// Counts calls of the valueChanged hook in the Slider13 test; reset before the hook is set.
int gChanges = 0;

TEST(Slider13, EndButtonStepsAndStopsAtTheMaximum) {
    KCInput input;
    // No texture, and ends at -50 and 50 about the position, so the runner's offset runs from -50
    // to 50.
    KC_GUI_SLIDER13 slider(2, "", {-50.0f, 0.0f}, {50.0f, 0.0f});
    slider.setPosition(500.0f, 400.0f, 0.0f);
    gChanges = 0;
    slider.valueChanged = std::make_unique<KS_GUI_HOOK>();
    slider.valueChanged->function = [](std::uintptr_t) { return ++gChanges; };
    // Setting a value calls the hook once.
    slider.setValue(98.0f);
    EXPECT_EQ(gChanges, 1);
    // The end button sits radius x distance = 30 pixels beyond END.
    input.pointerMoved(580, 400);
    KS_GUI_EVENT* e = slider.dispatchPointerMove();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->eventCode, 3);
    input.buttonDown(1);
    e = slider.dispatchButtonDown();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->eventCode, 7);
    // Ages the key state between down and up, so the release is seen as a change of its own.
    input.ageKeys();
    input.buttonUp(1);
    e = slider.dispatchButtonUp();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->eventCode, 10);
    // From 98 the end button reaches 100 and goes no further, with a second hook call and the
    // runner at END's offset, 50.
    EXPECT_FLOAT_EQ(slider.value, 100.0f);
    EXPECT_EQ(gChanges, 2);
    EXPECT_FLOAT_EQ(slider.parts[KC_BASESLIDER::kRunner].posX, 50.0f);
}

// Left at the origin, so the start button is at -50 - 30 = -80; from 3, one click ends at the
// minimum, 0.
TEST(Slider13, StartButtonStepsDownAndStopsAtTheMinimum) {
    KCInput input;
    KC_GUI_SLIDER13 slider(2, "", {-50.0f, 0.0f}, {50.0f, 0.0f});
    slider.setValue(3.0f);
    input.pointerMoved(-80, 0);
    slider.dispatchPointerMove();
    input.buttonDown(1);
    slider.dispatchButtonDown();
    input.ageKeys();
    input.buttonUp(1);
    slider.dispatchButtonUp();
    EXPECT_FLOAT_EQ(slider.value, 0.0f);
}

TEST_F(SliderTest, ProgressBarFillsFromTheLeft) {
    pugi::xml_document doc;
    // The bar is built from an XML element naming one texture, the two-frame track strip.
    ASSERT_TRUE(doc.load_string("<PROGRESS_BAR ID=\"1\" TEXTURE=\"track.png\"/>"));
    KC_GUI_PROGRESS_BAR bar(1, doc.first_child());
    bar.setPosition(400.0f, 300.0f, 0.0f);
    bar.loadGraphics();
    EXPECT_FLOAT_EQ(bar.barWidth, 100.0f);
    bar.fraction = 0.25f;
    bar.relayout();
    EXPECT_EQ(bar.pending, 1);
    const kit::Screenshot shot = stage.draw([&] { bar.draw(); });
    // A fraction of 0.25 on the 100-wide bar centred at 400 fills 350 to 375, so 360 is filled and
    // 390 empty.
    EXPECT_EQ(shot.argb(360, 300), kFilled);  // inside the first quarter
    EXPECT_EQ(shot.argb(390, 300), kEmpty);
}

}  // namespace
