// A window built from an XML description with real widgets, driven by SDL events through the
// engine's message pump and the application's input callbacks, drawn offscreen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/gui/windows/window_simple.h"
#include "kit/frame_clock.h"
#include "kit/gui_assets.h"
#include "kit/gui_stage.h"
#include "kit/sdl_events.h"

namespace {

using namespace KEZ;

constexpr std::uint32_t kNormal = 0xFFC00000u;
constexpr std::uint32_t kHover = 0xFF00C000u;
constexpr std::uint32_t kPressed = 0xFF0000C0u;
constexpr std::uint32_t kMark = 0xFFC0C000u;
constexpr std::uint32_t kDisabled = 0xFF606060u;

constexpr const char* kMenu = R"(<window _type="G_WINDOW_SIMPLE" _name="menu" _typeOpen="SH_MOMENTAL"
        _typeClose="SH_MOMENTAL" _typePos="POS_IN_PIX" _position="0 0">
  <GUI>
    <BUTTON5 ID="3" TEXTURE="button.png"><POSITION>100 100</POSITION></BUTTON5>
    <CHECKBOX ID="4" TEXTURE="check.png"><POSITION>300 100</POSITION></CHECKBOX>
    <WLABEL ID="5" FONT="block.xml" FONT_TEXTURE="block.png" TEXT="HI" HOT_SPOT="0">
      <POSITION>500 100</POSITION>
    </WLABEL>
  </GUI>
</window>)";

// The manager the input callbacks lead to (key callbacks receive only the key code).
KCWindowManager* gManager = nullptr;

std::unique_ptr<KCWindow> makeSimple(std::uintptr_t, const pugi::xml_node& element) {
    if (std::string(element.attribute("_type").value()) != "G_WINDOW_SIMPLE") return nullptr;
    auto window = std::make_unique<KCWindow_Simple>();
    window->loadDescription(element);
    window->computePositions();
    return window;
}

class WindowOnScreen : public ::testing::Test {
protected:
    kit::GuiStage stage;
    kit::FrameClock clock;
    KCWindowManager manager;
    std::vector<std::string> events;

    void SetUp() override {
        ASSERT_TRUE(stage.ready());
        const std::vector<std::uint32_t> frames = {kNormal, kHover, kPressed, kMark, kDisabled};
        kit::addStrip(stage.textures, "button.png", frames, 40, 20);
        kit::addStrip(stage.textures, "check.png", frames, 20, 20);
        kit::addBlockFont(stage.textures, "block.xml", "block.png");
        stage.textures.addFile("menu.xml", kMenu);

        manager.factory = &makeSimple;
        manager.eventHook.user = reinterpret_cast<std::uintptr_t>(&events);
        manager.eventHook.function = [](std::uintptr_t user, const std::string& e) {
            reinterpret_cast<std::vector<std::string>*>(user)->push_back(e);
        };
        // The input callbacks lead to the window manager, as the game wires them.
        gManager = &manager;
        gApp.onMouseMove = {0, [](std::uintptr_t) { return gManager->pointerMove() ? 1 : 0; }};
        gApp.onKeyDown = {0, [](std::uintptr_t code) {
                              return gManager->buttonDown(static_cast<std::int32_t>(code)) ? 1 : 0;
                          }};
        gApp.onKeyUp = {0, [](std::uintptr_t code) {
                            return gManager->buttonUp(static_cast<std::int32_t>(code)) ? 1 : 0;
                        }};
    }

    void TearDown() override {
        gApp.onMouseMove = {};
        gApp.onKeyDown = {};
        gApp.onKeyUp = {};
        gManager = nullptr;
    }

    // One frame: events in, the input step (age keys, pump), the manager's update, a picture.
    kit::Screenshot frame(const std::function<void()>& inject = {}) {
        if (inject) inject();
        stage.screen.nextFrame();
        clock.run(1, [&] { manager.update(); });
        return stage.draw([&] { manager.draw(); });
    }
};

TEST_F(WindowOnScreen, ClickingTheButtonShowsItsFramesAndReportsTheClick) {
    ASSERT_NE(manager.createWindow("menu.xml"), nullptr);
    ASSERT_NE(manager.show("menu"), nullptr);
    frame();
    kit::Screenshot shot = frame();
    EXPECT_EQ(shot.argb(120, 110), kNormal);
    EXPECT_EQ(shot.argb(300, 100), kNormal);
    EXPECT_EQ(shot.argb(503, 105), 0xFFFFFFFFu);  // the label's first glyph
    EXPECT_EQ(shot.argb(513, 105), 0xFFFFFFFFu);  // and its second, 10 pixels on

    shot = frame([] { kit::pushMouseMotion(120, 110); });
    EXPECT_EQ(shot.argb(120, 110), kHover);

    shot = frame([] { kit::pushMouseButton(SDL_BUTTON_LEFT, true, 120, 110); });
    EXPECT_EQ(shot.argb(120, 110), kPressed);
    EXPECT_EQ(events, std::vector<std::string>{"open.menu"});

    shot = frame([] { kit::pushMouseButton(SDL_BUTTON_LEFT, false, 120, 110); });
    EXPECT_EQ(shot.argb(120, 110), kHover);
    EXPECT_EQ(events, (std::vector<std::string>{"open.menu", "click.menu.3"}));

    // Leaving the button returns it to its normal frame. That leave is the one event of its
    // dispatch, so the check box sees the pointer at the next move.
    frame([] { kit::pushMouseMotion(300, 100); });
    frame([] { kit::pushMouseMotion(301, 101); });
    frame([] { kit::pushMouseButton(SDL_BUTTON_LEFT, true, 300, 100); });
    shot = frame([] { kit::pushMouseButton(SDL_BUTTON_LEFT, false, 300, 100); });
    EXPECT_EQ(shot.argb(120, 110), kNormal);
    EXPECT_EQ(shot.argb(300, 100), kMark);
    EXPECT_EQ(events.back(), "click.menu.4");
}

}  // namespace
