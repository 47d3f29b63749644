// KCPlatformServices: the implementation of the platform contract (platform.h) behind the
// application core's services interface. The core's initialize/run/shutdown reach SDL and
// OpenGL only through this.
//
// The sound device is the media layer's: it is handed over as a KIAudioDevice, which answers
// the audio calls (without one there is no sound device).
#pragma once

#include <memory>

#include "engine/core/engine_services.h"
#include "engine/platform/input.h"
#include "engine/platform/renderer.h"
#include "engine/platform/system_window.h"
#include "engine/platform/texture_converter.h"

class KCPlatformServices : public KIEngineServices {
public:
    explicit KCPlatformServices(std::unique_ptr<KIAudioDevice> audio = nullptr);
    ~KCPlatformServices() override;

    bool createWindowAndInput(const std::string& title, int width, int height, int& desktopWidth,
                              int& desktopHeight) override;
    bool createRenderer(int width, int height, bool fullscreen, bool keepDesktopResolution) override;
    bool openAudio() override;
    void startDisplay() override;
    void applyDisplayMode(int width, int height, bool fullscreen, bool keepDesktopResolution) override;
    void setClearColor(std::uint32_t argb) override;
    std::int32_t beginFrame() override;
    void endFrame() override;
    void finishFrame() override;
    void ageKeys() override;
    void pumpMessages() override;
    void waitForEvents(std::uint32_t timeoutMs) override;
    void wakeLoop() override;
    void destroyInput() override;
    void destroyRenderer() override;
    void destroyWindow() override;
    void closeAudio() override;
    KS_WORKER soundWorker() override;
    KISoundConverter* soundConverter() override;

    // The renderer as the repository's texture converter; null until the renderer exists.
    KITextureConverter* textureConverter() override;

    KCInput* input() { return input_.get(); }
    KCSystemWindow* window() { return window_.get(); }
    KCRenderer* renderer() { return renderer_.get(); }

private:
    std::unique_ptr<KIAudioDevice> audio_;
    std::unique_ptr<KCInput> input_;
    std::unique_ptr<KCSystemWindow> window_;
    std::unique_ptr<KCRenderer> renderer_;
    std::unique_ptr<KCTextureConverter> textures_;
};
