/*
 * Runs KCPlatformServices inside the application loop and also on its own. initialize creates the
 * window, renderer and input and publishes them through gSystemWindow, gRenderer and gInput.
 * stepFrame pumps input into the callbacks and draws, and shutdown clears those globals again. The
 * fixture installs the services and test callbacks before initialize and restores the callbacks,
 * message box handler and services afterwards. Two standalone tests check that the texture
 * converter appears only with a renderer, and that wakeLoop from another thread ends
 * waitForEvents.
 */
#include "engine/platform/platform_services.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/message_box.h"
#include "engine/core/repository.h"
#include "kit/offscreen_screen.h"
#include "kit/sdl_events.h"

namespace {

// recordKey fills this with each key code the loop passes to onKeyDown, in order.
std::vector<std::uintptr_t> gKeysDown;
int gDraws = 0;
kit::Screenshot gLastFrame;

std::int32_t recordKey(std::uintptr_t code) {
    gKeysDown.push_back(code);
    return 1;
}
std::int32_t initOk(std::uintptr_t) { return 1; }
// Draws a white 2 x 2 square at (40, 30) through the renderer the services created.
std::int32_t drawSquare(std::uintptr_t) {
    ++gDraws;
    // The square covers pixels 40..41 by 30..31, so pixel (42, 30) must keep the clear colour.
    const KCVertex v[4] = {{40, 30, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0},
                           {42, 30, 0, 0, 0, 0, 0xFFFFFFFF, 1, 0},
                           {42, 32, 0, 0, 0, 0, 0xFFFFFFFF, 1, 1},
                           {40, 32, 0, 0, 0, 0, 0xFFFFFFFF, 0, 1}};
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    gRenderer->submit(v, nullptr, 0x22002, 4, indices, 6);
    return 1;
}

class PlatformServicesInTheLoop : public testing::Test {
protected:
    void SetUp() override {
        gApp = KS_APP_CALLBACKS{};
        gApplication.resetDefaults();
        gApplication.drawRateLimit = 0;  // unpaced: every step draws
        gKeysDown.clear();
        gDraws = 0;
        // A no-op handler keeps error boxes from blocking the run; the old handler is kept for
        // TearDown.
        oldBox_ = KEZ::setMessageBoxHandler([](const std::string&, const std::string&) {});
        // This raw pointer stays valid while the engine owns the services, until TearDown passes
        // nullptr.
        auto owned = std::make_unique<KCPlatformServices>();
        services_ = owned.get();
        KEZ::setEngineServices(std::move(owned));
        gApp.onInit = {0, initOk};
        gApp.onKeyDown = {0, recordKey};
        gApp.onDraw = {0, drawSquare};
    }
    void TearDown() override {
        // Shutdown comes before the services are uninstalled; it clears the window, renderer and
        // input globals.
        gApplication.shutdown();
        KEZ::setEngineServices(nullptr);
        KEZ::setMessageBoxHandler(oldBox_);
        gApp = KS_APP_CALLBACKS{};
    }

    KCPlatformServices* services_ = nullptr;
    KEZ::MessageBoxHandler oldBox_ = nullptr;
};

TEST_F(PlatformServicesInTheLoop, InitializeOpensTheWindowAndTheLoopDrawsAndPumps) {
    // The title mixes ASCII, a long dash and Cyrillic, to check that UTF-8 reaches the window
    // unchanged.
    ASSERT_EQ(gApplication.initialize("Tessalune — тест"), 1);
    ASSERT_NE(gSystemWindow, nullptr);
    ASSERT_NE(gRenderer, nullptr);
    ASSERT_NE(gInput, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(gSystemWindow->handle), "Tessalune — тест");
    EXPECT_EQ(gApplication.desktopWidth, gSystemWindow->desktopWidth);
    EXPECT_TRUE(gRenderer->hasDevice());

    // The repository loads textures through the renderer; undecodable bytes give the
    // default texture, which it never releases.
    ASSERT_NE(gRepository, nullptr);
    KCFileEntry missing;
    missing.name = "no such picture.png";
    EXPECT_EQ(gRepository->loadTexture(missing), gRenderer->defaultTexture);
    EXPECT_NE(gRenderer->defaultTexture, nullptr);

    services_->setClearColor(0xFF102030);
    kit::pushKey(SDLK_a, true);
    gApplication.running = true;
    EXPECT_EQ(gApplication.stepFrame(), 1);
    // SDLK_a arrives as the upper-case code 'A' (65). It is new this frame, so its state is 1.
    EXPECT_EQ(gKeysDown, (std::vector<std::uintptr_t>{'A'}));
    EXPECT_EQ(gInput->keys['A'], 1);
    EXPECT_EQ(gDraws, 1);
    EXPECT_EQ(gRenderer->batches, 1u);

    std::vector<std::uint8_t> rgba;
    std::int32_t w = 0, h = 0;
    ASSERT_TRUE(gRenderer->readBackBuffer(rgba, w, h));
    // Reads the first byte of pixel (x, y), which is the red channel in RGBA order.
    auto at = [&](int x, int y) { return rgba[static_cast<std::size_t>((y * w + x) * 4)]; };
    EXPECT_EQ(at(40, 30), 0xFF);
    EXPECT_EQ(at(41, 31), 0xFF);
    EXPECT_EQ(at(42, 30), 0x10);  // the clear colour's red

    // The next step ages the key: held.
    EXPECT_EQ(gApplication.stepFrame(), 1);
    EXPECT_EQ(gInput->keys['A'], 2);

    // Shutdown destroys input, renderer and window.
    gApplication.shutdown();
    EXPECT_EQ(gInput, nullptr);
    EXPECT_EQ(gRenderer, nullptr);
    EXPECT_EQ(gSystemWindow, nullptr);
}

TEST_F(PlatformServicesInTheLoop, SetFullscreenReachesWindowAndRenderer) {
    ASSERT_EQ(gApplication.initialize(""), 1);
    gSystemWindow->overrideDesktopSize(1920, 1080);
    gApplication.setFullscreen(true);
    EXPECT_TRUE(gSystemWindow->fullscreen);
    // 1080 / 768 = 1.40625, so the logical 1024 becomes 1440 pixels of the 1920-wide back buffer,
    // and the letterbox x scale is 1440 / 1920 = 0.75.
    EXPECT_FLOAT_EQ(gSystemWindow->scale, 1.40625f);
    EXPECT_EQ(gRenderer->backBufferWidth, 1920);
    EXPECT_FLOAT_EQ(gRenderer->letterbox.m[0][0], 0.75f);
    gApplication.setFullscreen(false);
    EXPECT_FALSE(gSystemWindow->fullscreen);
    EXPECT_EQ(gRenderer->backBufferWidth, 1024);
}

TEST(PlatformServices, TexturesReachTheRepositoryThroughTheConverter) {
    KCPlatformServices services;
    int dw = 0, dh = 0;
    ASSERT_TRUE(services.createWindowAndInput("", 1024, 768, dw, dh));
    // A window and input alone give no converter.
    EXPECT_EQ(services.textureConverter(), nullptr);
    ASSERT_TRUE(services.createRenderer(1024, 768, false, false));
    KITextureConverter* converter = services.textureConverter();
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->defaultTexture(), services.renderer()->defaultTexture);
    const std::uint8_t junk[4] = {1, 2, 3, 4};
    // Bytes that do not decode come back as the default texture, not as null.
    EXPECT_EQ(converter->textureFromMemory(junk, sizeof junk), converter->defaultTexture());
    // Taken after the junk decode, so only the creations and releases below can change it.
    const std::size_t count = services.renderer()->textureCount();
    converter->releaseTexture(converter->defaultTexture());  // never released
    EXPECT_EQ(services.renderer()->textureCount(), count);
    KCTexture* made = services.renderer()->createTexture(2, 2);
    converter->releaseTexture(made);
    // The count is back to its earlier value: the created texture was removed, unlike the default
    // one.
    EXPECT_EQ(services.renderer()->textureCount(), count);
}

// A loop at rest waits on the window system; a worker's wake ends the wait (queued once however
// often it is asked for before the pump drops it).
TEST(PlatformServices, AWakeFromAnotherThreadEndsTheWait) {
    KCPlatformServices services;
    int dw = 0, dh = 0;
    ASSERT_TRUE(services.createWindowAndInput("", 1024, 768, dw, dh));
    services.pumpMessages();  // whatever the new window queued
    // Counts the user events still queued without removing them; with a null buffer, SDL_PEEKEVENT
    // only counts.
    const auto wakes = [] {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT);
    };
    ASSERT_EQ(wakes(), 0);

    constexpr std::uint32_t kLong = 60000;
    // A second round shows that a wake works again after the pump has dropped the previous one.
    for (int round = 0; round < 2; ++round) {
        std::thread worker([&] {
            services.wakeLoop();
            services.wakeLoop();
        });
        const auto before = std::chrono::steady_clock::now();
        services.waitForEvents(kLong);  // returns once the wake is queued
        worker.join();
        // Well under a minute means the wait ended on the wake, not on its timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(kLong));
        EXPECT_EQ(wakes(), 1);
        services.pumpMessages();
        EXPECT_EQ(wakes(), 0);
    }
}

}  // namespace
