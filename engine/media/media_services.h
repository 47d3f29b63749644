// KCMediaServices: the engine services with sound added on top of the platform's.
//
// The application core asks one KIEngineServices for window, renderer and audio, but the
// platform layer sits below media and cannot open the sound device. This wrapper forwards
// everything else to the platform's services and answers the audio calls itself: the sound
// device (gSoundDevice), its streaming worker and its converter for the repository. Without
// platform services (tests, tools) the display side behaves as the headless application does.
#pragma once

#include <memory>

#include "engine/core/engine_services.h"

class KCMediaServices final : public KIEngineServices {
public:
    explicit KCMediaServices(std::unique_ptr<KIEngineServices> platform);

    bool createWindowAndInput(const std::string& title, int width, int height,
                              int& desktopWidth, int& desktopHeight) override;
    bool createRenderer(int width, int height, bool fullscreen,
                        bool keepDesktopResolution) override;
    // Creates gSoundDevice and opens the default audio device; false when there is none (the
    // device then stays, silent, so sounds still load).
    bool openAudio() override;
    void applyDisplayMode(int width, int height, bool fullscreen,
                          bool keepDesktopResolution) override;
    void setClearColor(std::uint32_t argb) override;
    std::int32_t beginFrame() override;
    void endFrame() override;
    void ageKeys() override;
    void pumpMessages() override;
    KS_WORKER soundWorker() override;
    KITextureConverter* textureConverter() override;
    KISoundConverter* soundConverter() override;
    void destroyInput() override;
    void destroyRenderer() override;
    void destroyWindow() override;
    // Closes the device and destroys gSoundDevice with its streams.
    void closeAudio() override;

    KIEngineServices* platform() const { return platform_.get(); }

private:
    std::unique_ptr<KIEngineServices> platform_;
};

namespace KEZ {

// Wraps the installed engine services (or none) in KCMediaServices, once: the game calls it
// before initialize so that the application also opens the sound device.
void installMediaServices();

}  // namespace KEZ
