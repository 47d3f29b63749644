// gcLoaderScreen: what the player sees while the game loads on the loader thread. From back to
// front a background, a logo and an animation, covered at first by full-screen splashes; each
// splash stays `splashTime` seconds (or until a key or button) and then fades out with a
// backdrop of its own. When loading has ended and every splash has begun to fade, the screen
// opens the window "Fade_Transition"; once its show effect is done the game takes over.
//
// Described by "data/share/main/other screen_loading.xml" (background, logo, animation,
// splashes with time_per_splash, time_fade, back_color and one child per splash holding FILE,
// POS and HOT_SPOT). A missing or broken description leaves the screen empty but working.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/loader.h"
#include "engine/gui/bots/bot_list.h"
#include "engine/media/animation.h"
#include "engine/media/quad.h"
#include "engine/media/sprite.h"

class KCTexture;

namespace KEZ {
class KCWindowManager;
}

class gcLoaderScreen : public KEZ::KC_LOADER {
public:
    static constexpr const char* kDescription = "data/share/main/other screen_loading.xml";
    static constexpr const char* kTransition = "Fade_Transition";

    // `work` runs on the loader thread and says whether loading succeeded; `windows` is where
    // "Fade_Transition" lives. Without splashes (-nosplash) the splash list stays empty.
    gcLoaderScreen(std::function<bool()> work, KEZ::KCWindowManager* windows,
                   bool withSplashes = true, const std::string& description = kDescription);
    ~gcLoaderScreen() override;

    G_SPRITE background;
    G_SPRITE logo;
    G_ANIMATION animation;
    float fadeTime = 0.2f;
    float splashTime = 2.0f;
    std::unique_ptr<KCQuad> backdrop;
    std::vector<std::unique_ptr<KCQuad>> splashes;
    bool transitionDone = false;
    std::uint32_t currentSplash = 0;
    float splashTimer = 0.0f;
    KEZ::KCBotList bots;

    // Loads the three sprites' graphics, starts the loader thread and the animation.
    void start() override;
    bool isFinished() override;
    void draw() override;
    void update() override;

    void skipSplash();
    bool fadeCurrentSplash();
    static void onTransitionOpened(std::uintptr_t self);

    // The loader thread's result: 1 success, KCResult::kLoaderFailed failure.
    std::int32_t result() const { return result_.load(); }
    bool loadingEnded() const { return progress.load() >= 100; }
    // Something on screen moves (splash, fade, animation).
    bool animating() const;

private:
    static std::int32_t runWork(KEZ::KC_LOADER* loader);
    void readDescription(const std::string& description, bool withSplashes);

    std::function<bool()> work_;
    KEZ::KCWindowManager* windows_ = nullptr;
    KCTexture* backdropTexture_ = nullptr;
    std::vector<KCTexture*> splashTextures_;
    std::atomic<std::int32_t> result_{0};
};
