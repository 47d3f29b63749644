#include "engine/platform/input.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "engine/core/callbacks.h"
#include "kit/offscreen_screen.h"
#include "kit/sdl_events.h"

namespace {

// Records every input callback the pump fires, in order.
std::vector<std::string> gCalls;

std::int32_t onKeyDown(std::uintptr_t code) {
    gCalls.push_back("down " + std::to_string(code));
    return 1;
}
std::int32_t onKeyUp(std::uintptr_t code) {
    gCalls.push_back("up " + std::to_string(code));
    return 1;
}
std::int32_t onMouseMove(std::uintptr_t) {
    gCalls.push_back("move");
    return 1;
}
std::int32_t onMouseWheel(std::uintptr_t) {
    gCalls.push_back("wheel " + std::to_string(gInput != nullptr ? gInput->wheel : 0));
    return 1;
}
std::int32_t onClose(std::uintptr_t) {
    gCalls.push_back("close");
    return 1;
}
std::int32_t onFocusLost(std::uintptr_t) {
    gCalls.push_back("focus lost");
    return 1;
}
std::int32_t onFocusGained(std::uintptr_t) {
    gCalls.push_back("focus gained");
    return 1;
}

class InputThroughPump : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(screen.window().handle, nullptr);
        gCalls.clear();
        gApp.onKeyDown.function = onKeyDown;
        gApp.onKeyUp.function = onKeyUp;
        gApp.onMouseMove.function = onMouseMove;
        gApp.onMouseWheel.function = onMouseWheel;
        gApp.onClose.function = onClose;
        gApp.onFocusLost.function = onFocusLost;
        gApp.onFocusGained.function = onFocusGained;
    }
    void TearDown() override { gApp = KS_APP_CALLBACKS{}; }

    std::uint8_t key(int code) { return screen.input().keys[code]; }

    kit::OffscreenScreen screen;
};

TEST_F(InputThroughPump, PressAndReleaseWithinOneFrame) {
    // Release last: the key reports "went up" for one frame, then rests.
    kit::pushKey(SDLK_a, true);
    kit::pushKey(SDLK_a, false);
    screen.pump();
    EXPECT_EQ(key('A'), 255);
    EXPECT_EQ(screen.input().lastPressed, 'A');
    EXPECT_EQ(gCalls, (std::vector<std::string>{"down 65", "up 65"}));
    screen.nextFrame();
    EXPECT_EQ(key('A'), 0);
    EXPECT_EQ(screen.input().lastPressed, 0);

    // A release followed by a new press in the same frame: 255 read as -1, plus one, is 0.
    kit::pushKey(SDLK_b, true);
    screen.nextFrame();
    EXPECT_EQ(key('B'), 1);
    kit::pushKey(SDLK_b, false);
    kit::pushKey(SDLK_b, true);
    screen.nextFrame();
    EXPECT_EQ(key('B'), 0);
}

TEST_F(InputThroughPump, HoldingAKeyFor200FramesCyclesAndNeverRestarts) {
    kit::pushKey(SDLK_RIGHT, true);
    screen.pump();
    std::vector<int> seen{key(39)};
    for (int frame = 1; frame < 200; ++frame) {
        screen.nextFrame();
        seen.push_back(key(39));
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[124], 125);
    EXPECT_EQ(seen[125], 2);  // 126 wraps back to 2
    EXPECT_EQ(seen[199], 76);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], 2) << "frame " << i;
        EXPECT_LE(seen[i], 125) << "frame " << i;
    }
    // Key-repeat messages advance a held key, and never to 1.
    const int before = key(39);
    kit::pushKey(SDLK_RIGHT, true, KMOD_NONE, true);
    screen.pump();
    EXPECT_EQ(key(39), before + 1);
    kit::pushKey(SDLK_RIGHT, false);
    screen.nextFrame();
    EXPECT_EQ(key(39), 255);
    screen.nextFrame();
    EXPECT_EQ(key(39), 0);
}

TEST_F(InputThroughPump, TypedTextFollowsCapsXorShift) {
    struct Case {
        SDL_Keycode symbol;
        std::uint16_t modifiers;
        char16_t typed;
        std::uint8_t caseEntry;
        SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    };
    const Case cases[] = {
        {SDLK_q, KMOD_NONE, u'q', 0},
        {SDLK_q, KMOD_LSHIFT, u'Q', 1},
        {SDLK_q, KMOD_CAPS, u'Q', 1},
        {SDLK_q, KMOD_CAPS | KMOD_RSHIFT, u'q', 0},
        {SDLK_5, KMOD_LSHIFT, u'5', 1},             // digits stay unshifted
        {SDLK_SLASH, KMOD_LSHIFT, u'/', 1},         // and so does punctuation
        {SDLK_SPACE, KMOD_NONE, u' ', 0},
        {SDLK_KP_7, KMOD_NONE, u'7', 0},
        {SDLK_RETURN, KMOD_NONE, u'\r', 0},
        {static_cast<SDL_Keycode>(0x439), KMOD_LSHIFT, u'\u0419', 1, SDL_SCANCODE_Q},  // Cyrillic layout
    };
    for (const Case& c : cases) {
        kit::pushKey(c.symbol, true, c.modifiers, false, c.scancode);
        screen.nextFrame();
        EXPECT_EQ(screen.input().typed[0], c.typed) << "key " << c.symbol << " mod " << c.modifiers;
        EXPECT_EQ(key(KCInput::kCaseEntry), c.caseEntry) << "key " << c.symbol;
        kit::pushKey(c.symbol, false, c.modifiers, false, c.scancode);
        screen.nextFrame();
        EXPECT_EQ(screen.input().typed[0], 0);  // cleared every frame
    }
}

TEST_F(InputThroughPump, EditingKeysTypeNothingAndCapsLockIsNeverAged) {
    for (SDL_Keycode symbol : {SDLK_BACKSPACE, SDLK_ESCAPE, SDLK_LEFT, SDLK_DELETE, SDLK_HOME, SDLK_F1}) {
        kit::pushKey(symbol, true);
        screen.nextFrame();
        EXPECT_EQ(screen.input().typed[0], 0) << symbol;
        EXPECT_NE(screen.input().lastPressed, 0) << symbol;
        kit::pushKey(symbol, false);
    }
    kit::pushKey(SDLK_CAPSLOCK, true, KMOD_CAPS);
    kit::pushKey(SDLK_CAPSLOCK, false, KMOD_CAPS);
    screen.nextFrame();
    EXPECT_EQ(key(20), 1);  // holds the case, not a key state
    for (int i = 0; i < 5; ++i) {
        screen.nextFrame();
    }
    EXPECT_EQ(key(20), 1);
    EXPECT_EQ(screen.input().lastPressed, 0);
}

TEST_F(InputThroughPump, MouseButtonsUseCodes1_2_4) {
    kit::pushMouseButton(SDL_BUTTON_LEFT, true);
    kit::pushMouseButton(SDL_BUTTON_RIGHT, true);
    kit::pushMouseButton(SDL_BUTTON_MIDDLE, true);
    kit::pushMouseButton(SDL_BUTTON_X1, true);  // not an engine button: passes unnoticed
    screen.pump();
    EXPECT_EQ(key(1), 1);
    EXPECT_EQ(key(2), 1);
    EXPECT_EQ(key(4), 1);
    EXPECT_EQ(screen.input().lastPressed, 4);
    screen.nextFrame();
    kit::pushMouseButton(SDL_BUTTON_RIGHT, false);
    screen.pump();
    EXPECT_EQ(key(1), 2);
    EXPECT_EQ(key(2), 255);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"down 1", "down 2", "down 4", "up 2"}));
}

TEST_F(InputThroughPump, TheWheelReportsItsNotchesUpPositiveAlsoWhenFlipped) {
    const auto pushWheel = [](int y, bool flipped) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    pushWheel(2, false);
    pushWheel(-1, false);
    pushWheel(3, true);  // "natural" scrolling: the same turn, reported the other way
    pushWheel(0, false);  // a sideways turn only: no notch up or down
    screen.pump();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"wheel 2", "wheel -1", "wheel -3"}));
    EXPECT_EQ(key(4), 0) << "the wheel is no button";
}

// A pointer position in window pixels and where it lands in logical pixels.
struct PointerCase {
    int windowX, windowY, logicalX, logicalY;
};

void expectPointerMaps(kit::OffscreenScreen& screen, std::initializer_list<PointerCase> cases) {
    for (const PointerCase& c : cases) {
        kit::pushMouseMotion(c.windowX, c.windowY);
        screen.pump();
        EXPECT_EQ(screen.input().pointerX, c.logicalX) << c.windowX;
        EXPECT_EQ(screen.input().pointerY, c.logicalY) << c.windowY;
    }
}

TEST_F(InputThroughPump, PointerKeepsPreviousPositionAndMapsThroughTheLetterbox) {
    kit::pushMouseMotion(100, 50);
    kit::pushMouseMotion(130, 70);
    screen.pump();
    EXPECT_EQ(screen.input().pointerX, 130);
    EXPECT_EQ(screen.input().pointerY, 70);
    EXPECT_EQ(screen.input().previousX, 100);
    EXPECT_EQ(screen.input().previousY, 50);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"move", "move"}));

    // Full screen on a 1920 x 1080 desktop: scale 1.40625, 240 pixels of pillar-box each side.
    KCSystemWindow& window = screen.window();
    window.overrideDesktopSize(1920, 1080);
    window.setDisplayMode(1024, 768, true, true);
    screen.pump();  // a real window system reports the pointer anew after the mode change
    EXPECT_FLOAT_EQ(window.scale, 1.40625f);
    EXPECT_FLOAT_EQ(window.offsetX, 240.0f);
    EXPECT_FLOAT_EQ(window.offsetY, 0.0f);
    expectPointerMaps(screen, {{240, 0, 0, 0}, {960, 540, 512, 384}, {1679, 1079, 1023, 767}});
    // Without keepDesktopResolution positions pass through unchanged.
    window.setDisplayMode(1024, 768, true, false);
    screen.pump();
    kit::pushMouseMotion(300, 200);
    screen.pump();
    EXPECT_EQ(screen.input().pointerX, 300);
}

// A window manager may hand the window another size than asked for: the picture then keeps
// its aspect with bars (the renderer presents through fitInto) and the pointer maps the same.
TEST_F(InputThroughPump, WindowedPointerFollowsTheLetterboxOfTheRealWindowSize) {
    KCSystemWindow& window = screen.window();
    SDL_SetWindowSize(window.handle, 2048, 768);
    screen.pump();  // the size change arrives as an event
    EXPECT_FLOAT_EQ(window.scale, 1.0f);
    EXPECT_FLOAT_EQ(window.offsetX, 512.0f);
    expectPointerMaps(screen, {{512, 0, 0, 0}, {1024, 384, 512, 384}, {1535, 767, 1023, 767}});
    SDL_SetWindowSize(window.handle, 1024, 768);
    screen.pump();
    EXPECT_FLOAT_EQ(window.offsetX, 0.0f);
}

TEST(Letterbox, FitKeepsTheAspectCentred) {
    struct Case {
        int w, h, areaW, areaH;
        float scale, offsetX, offsetY;
    };
    for (const Case c : {Case{1024, 768, 1024, 768, 1.0f, 0.0f, 0.0f}, Case{1024, 768, 1920, 1080, 1.40625f, 240.0f, 0.0f},
                         Case{1024, 768, 1024, 1024, 1.0f, 0.0f, 128.0f}, Case{1024, 768, 512, 384, 0.5f, 0.0f, 0.0f},
                         Case{1024, 768, 0, 0, 1.0f, 0.0f, 0.0f}}) {
        const KS_LETTERBOX fit = fitInto(c.w, c.h, c.areaW, c.areaH);
        EXPECT_FLOAT_EQ(fit.scale, c.scale) << c.areaW << "x" << c.areaH;
        EXPECT_FLOAT_EQ(fit.offsetX, c.offsetX) << c.areaW << "x" << c.areaH;
        EXPECT_FLOAT_EQ(fit.offsetY, c.offsetY) << c.areaW << "x" << c.areaH;
    }
}

// SDL would turn SIGTERM and SIGINT into a quit event that tools never read, so a tool with a
// window ignored both; with the video started they must keep their usual effect.
TEST_F(InputThroughPump, VideoLeavesTerminationSignalsAlone) {
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction current {};
        ASSERT_EQ(sigaction(signal, nullptr, &current), 0);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << signal;
    }
}

TEST_F(InputThroughPump, CloseRequestReachesTheGameOnceAndTheWindowStays) {
    SDL_Window* handle = screen.window().handle;
    kit::pushWindowEvent(handle, SDL_WINDOWEVENT_CLOSE);
    kit::pushQuit();  // SDL follows the last window's close with a quit event
    screen.pump();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"close"}));
    EXPECT_EQ(screen.window().handle, handle);

    gCalls.clear();
    kit::pushWindowEvent(handle, SDL_WINDOWEVENT_FOCUS_LOST);
    kit::pushWindowEvent(handle, SDL_WINDOWEVENT_FOCUS_GAINED);
    kit::pushQuit();  // a quit on its own (a signal) is a close request too
    screen.pump();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"focus lost", "focus gained", "close"}));
}

TEST(InputAgeing, AgesEveryStateByTheRules) {
    KCInput input;
    input.keys[10] = 1;
    input.keys[11] = 125;
    input.keys[12] = 255;
    input.keys[20] = 1;
    input.keys[13] = 0;
    input.lastPressed = 10;
    input.typed[0] = u'x';
    input.ageKeys();
    EXPECT_EQ(input.keys[10], 2);
    EXPECT_EQ(input.keys[11], 2);
    EXPECT_EQ(input.keys[12], 0);
    EXPECT_EQ(input.keys[20], 1);
    EXPECT_EQ(input.keys[13], 0);
    EXPECT_EQ(input.lastPressed, 0);
    EXPECT_EQ(input.typed[0], 0);
    EXPECT_TRUE(input.isDown(10));
    EXPECT_FALSE(input.isDown(12));
}

}  // namespace
