// KIEngineServices: what the application core needs from the layers above it.
//
// The core owns the start-up order and the frame loop but may not include window, renderer or
// audio code. The platform layer implements this interface and installs it before
// KCApplication::initialize; tests install fakes. With nothing installed the application runs
// headless: the clock ticks, callbacks run, every frame "begins" successfully and nothing is
// shown. The calls are made on the main thread only, in the order given below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/resource_hooks.h"
#include "engine/core/thread_registry.h"

// The audio device, handed over by whoever opens it (the media layer, above the platform): the
// platform's services answer the core's audio calls below with it.
class KIAudioDevice {
public:
    virtual ~KIAudioDevice() = default;
    // Opens the default device; false when there is none (sounds still load, silently).
    virtual bool open() = 0;
    // Closes the device and everything playing on it.
    virtual void close() = 0;
    // The streaming worker the frame loop runs; a worker without a function means none.
    virtual KS_WORKER worker() = 0;
    // Turns sound files into sounds for the repository; null when it cannot.
    virtual KISoundConverter* converter() = 0;
};

class KIEngineServices {
public:
    virtual ~KIEngineServices() = default;

    // ---- initialize, in this order --------------------------------------------------------------
    // Creates the input object and the window of width x height logical pixels with the title,
    // and reports the primary display's size. False when the window cannot be created.
    virtual bool createWindowAndInput(const std::string& title, int width, int height,
                                      int& desktopWidth, int& desktopHeight) = 0;
    // Called on the main thread before the engine starts any thread of its own. Starting the
    // display system can fork a helper process (an X session without a message bus gets one
    // launched), and a fork beside running threads can leave the helper stuck on a lock one of
    // them held: whatever may fork happens here, alone.
    virtual void startDisplay() {}
    // Creates the renderer for the window and applies the display mode. False on failure.
    virtual bool createRenderer(int width, int height, bool fullscreen,
                                bool keepDesktopResolution) = 0;
    // Creates the sound device and opens the default audio device. False when there is none;
    // the application then warns once and continues silently.
    virtual bool openAudio() = 0;

    // ---- while running --------------------------------------------------------------------------
    // Re-applies the display mode to the window and the renderer (KCApplication::setFullscreen).
    virtual void applyDisplayMode(int width, int height, bool fullscreen,
                                  bool keepDesktopResolution) = 0;
    // The colour a frame is cleared to, 0xAARRGGBB.
    virtual void setClearColor(std::uint32_t argb) = 0;
    // Begins a frame; KCResult::kSuccess means "draw", anything else skips this draw step.
    virtual std::int32_t beginFrame() = 0;
    // Flushes pending geometry, ends the scene and presents.
    virtual void endFrame() = 0;
    // Waits until the frame presented last has been carried out by the graphics device.
    virtual void finishFrame() {}
    // Ages the key states (pressed -> held, released -> up) once per update step.
    virtual void ageKeys() = 0;
    // Handles all pending window messages; this fires the input and focus callbacks.
    virtual void pumpMessages() = 0;
    // Blocks until a window message is pending, wakeLoop was called or `timeoutMs` passed,
    // without taking the message (pumpMessages handles it). Used between steps when the
    // application runs steps on demand.
    virtual void waitForEvents(std::uint32_t timeoutMs) = 0;
    // Callable from any thread: ends a waitForEvents in progress, or the next one at once.
    virtual void wakeLoop() {}
    // The sound streaming worker started by run(); a worker without a function means none.
    virtual KS_WORKER soundWorker() { return {}; }
    // The renderer's and the sound device's converters, handed to the repository when
    // initialize creates it and taken back at shutdown before those devices go (null:
    // textures and sounds cannot be loaded).
    virtual KITextureConverter* textureConverter() { return nullptr; }
    virtual KISoundConverter* soundConverter() { return nullptr; }

    // ---- shutdown, in this order (each must be safe when the object was never created) ----------
    virtual void destroyInput() = 0;
    virtual void destroyRenderer() = 0;
    virtual void destroyWindow() = 0;
    virtual void closeAudio() = 0;
};

namespace KEZ {

// Installs the services (nullptr removes them) and returns the previous ones.
std::unique_ptr<KIEngineServices> setEngineServices(std::unique_ptr<KIEngineServices> services);

// The installed services, or null when running headless.
KIEngineServices* engineServices();

}  // namespace KEZ
