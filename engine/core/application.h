// KCApplication: the engine's start-up, frame loop and shut-down.
//
// A game does not write a loop: its onMain registers callbacks in `gApp`, calls initialize,
// then run. The loop ends when something clears `running` (the game's onClose, an exit
// confirmation, a failed load); onLoopEnd then calls shutdown. Window, renderer, input and audio
// come from the KIEngineServices the platform layer installs; without them the loop runs
// headless.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/property_map.h"
#include "engine/core/thread_registry.h"

class KCApplication {
public:
    KCApplication();
    KCApplication(const KCApplication&) = delete;
    KCApplication& operator=(const KCApplication&) = delete;

    // Display flags passed to the window and the renderer.
    bool fullscreen = false;
    bool keepDesktopResolution = false;
    // The loop runs while this is set. Atomic so a signal handler may clear it.
    std::atomic<bool> running{false};
    std::string title = "Morvane Game";
    std::int32_t desktopWidth = 0;
    std::int32_t desktopHeight = 0;
    std::int32_t width = 1024;
    std::int32_t height = 768;
    std::uint32_t framesPerSecond = 0;   // draws counted in the last full second
    std::int32_t drawRateLimit = 60;     // draws per second, 0 = unlimited
    std::uint32_t updatesPerSecond = 0;  // updates counted in the last full second
    std::int32_t updateRateLimit = 0;    // updates per second, 0 = unlimited
    float drawAccum = 0.0f;              // seconds accumulated in the current draw second
    float updateAccum = 0.0f;            // seconds accumulated in the current update second
    KCClock paceClock;                   // measures time for update pacing only
    std::int32_t drawCount = 0;
    std::int32_t updateCount = 0;
    KS_THREAD_RECORD* soundThread = nullptr;  // owned by the thread registry

    // When set, the draw step does not begin a frame by itself: onDraw calls beginFrame once
    // it knows there is something to draw, and only a begun frame is ended and presented. A
    // game uses it to skip drawing while nothing on screen changed; its callbacks still run.
    bool lazyFrames = false;

    // Restores every field above to its default and resets the pacing clock.
    void resetDefaults();

    // Creates the window and input, the renderer, the frame clock, the audio device and the
    // repository, fills the stepFrame/releaseResource table entries, then calls onInit.
    // Returns onInit's result: KCResult::kNoCallback when it is not registered.
    std::int32_t initialize(const std::string& newTitle);

    // Starts the sound worker, runs the loop until `running` is cleared, calls onLoopEnd.
    void run();

    // Terminates the sound worker and destroys input, renderer, window, frame clock, audio,
    // repository and the options, in that order. Returns 1.
    std::int32_t shutdown();

    // One update step and one draw step: KCResult::kStopOrBusy (without drawing) when
    // `running` is cleared before or after the update, else 1.
    std::int32_t stepFrame();

    // Logical size 1024 x 768, `fullscreen` = flag, `keepDesktopResolution` = 1, and the
    // display mode re-applied; nothing happens when all four are already current.
    void setFullscreen(bool flag);

    // The two halves of a loop iteration. updateStep returns false when pacing ended it early
    // (the iteration then draws nothing).
    bool updateStep();
    void drawStep();

    // With lazyFrames, called from onDraw: begins the frame of this draw step (once). False
    // when the frame cannot be drawn (device not ready).
    bool beginFrame();

private:
    bool frameBegun_ = false;
    std::int32_t callOnUpdate();
};

// The application (one instance; `gApp` callbacks reach it through here).
extern KCApplication gApplication;

// The command-line options ("-name value" or a lone "-name" = true); created by the entry point,
// destroyed by shutdown.
extern std::unique_ptr<KCPropertyMap> appOptions;

// Written by the game: 0 while the loader screen runs, 1 once the game runs.
extern std::int32_t gGamePhase;
