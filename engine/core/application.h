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
#include <functional>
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
    // Steps on demand. When set, the loop does not run on between steps: it waits for the next
    // window event, a wake() from any thread or the earliest deadline asked for with wakeAfter
    // or requestFrame, whichever comes first. With lazyFrames, a game at rest (nothing moving,
    // no input) so draws nothing and uses no processor; whatever moves asks for its next step
    // at its own rate.
    bool waitBetweenSteps = false;
    // The longest the loop waits between steps when nothing asked for one: a stop signal
    // clears `running` without an event to wake the wait, and is noticed within this.
    std::uint32_t longestWaitMs = 1000;

    // Restores every field above to its default and resets the pacing clock.
    void resetDefaults();

    // Creates the window and input, the renderer, the frame clock, the audio device and the
    // repository, fills the stepFrame/releaseResource table entries, then calls onInit.
    // Returns onInit's result: KCResult::kNoCallback when it is not registered.
    std::int32_t initialize(const std::string& newTitle);

    // Starts the sound worker, runs the loop until `running` is cleared, calls onLoopEnd.
    // The sound worker refills the streams on its own thread: a loop that waits does not
    // starve it.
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

    // Calls `then` once, after the next frame presented has been carried out by the graphics
    // device (the step waits for it): what it records, the player sees. Start-up timings.
    void afterNextPresent(std::function<void()> then);

    // With waitBetweenSteps: the next step is to run no later than `seconds` from now (0: at once).
    // Called on the main thread by whatever moves or counts time (an animation asks for its
    // next frame, a clock for its next second); the earliest request wins, and requests are
    // forgotten once a step runs, so each step asks again for what still moves.
    void wakeAfter(float seconds);
    // Something on screen changed (a label's text, a picture): the next step
    // runs at once, and frameRequested() tells its onDraw to draw. The request is kept until a
    // frame begins.
    void requestFrame();
    bool frameRequested() const { return frameRequested_; }
    // From any thread (a loader that finished, a purchase that completed): the loop runs a
    // step as soon as it can.
    void wake();

    // With waitBetweenSteps: how long the loop would wait after the step that just ran, in ms (0: it
    // steps again at once); `longestWaitMs` when nothing asked for a step.
    std::uint32_t nextWaitMs() const;
    // With waitBetweenSteps, between two steps: waits until an event is pending, a wake() came or
    // the requested deadline (at most `longestWaitMs`) is reached. The time waited is handed
    // to the next tick of the frame clock, which does not clamp it (see KCClock::tick).
    void waitForNextStep();
    // Time the loop spent waiting between steps somewhere else than in waitForNextStep (a
    // harness that moves a simulated clock on by the wait): credited to the next tick like it.
    void addWaited(std::uint32_t ms) { waitedMs_ += ms; }

private:
    bool frameBegun_ = false;
    bool wakeRequested_ = false;
    bool frameRequested_ = false;
    std::uint32_t wakeAtMs_ = 0;   // with wakeRequested_: when the next step is due
    std::uint32_t waitedMs_ = 0;   // waited since the last step, for the frame clock
    std::function<void()> afterPresent_;
    std::int32_t callOnUpdate();
};

// The application (one instance; `gApp` callbacks reach it through here).
extern KCApplication gApplication;

// The command-line options ("-name value" or a lone "-name" = true); created by the entry point,
// destroyed by shutdown.
extern std::unique_ptr<KCPropertyMap> appOptions;

// Written by the game: 0 while the loader screen runs, 1 once the game runs.
extern std::int32_t gGamePhase;
