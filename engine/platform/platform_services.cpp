/*
 * Forwards the core's service calls to a window, an input table, a renderer, a texture converter
 * and an optional audio device, all owned by one object. createWindowAndInput must come before
 * createRenderer, which uses the window to make its GL context. The other forwarding calls do
 * nothing, or report failure, empty or null, when their object or the audio device is absent.
 * Teardown runs input, then textures and renderer, then window. installPlatform sets the desktop
 * message box as the core's handler and installs a fresh instance as the engine's services.
 */
#include "engine/platform/platform_services.h"

#include "engine/core/callbacks.h"
#include "engine/core/message_box.h"
#include "engine/platform/platform.h"

KCPlatformServices::KCPlatformServices(std::unique_ptr<KIAudioDevice> audio) : audio_(std::move(audio)) {}

KCPlatformServices::~KCPlatformServices() {
    // The engine's teardown order, also when shutdown never ran.
    destroyInput();
    // The renderer's GL context was made on the window, so it goes before the window does.
    destroyRenderer();
    destroyWindow();
}

bool KCPlatformServices::createWindowAndInput(const std::string& title, int width, int height,
                                              int& desktopWidth, int& desktopHeight) {
    input_ = std::make_unique<KCInput>();
    window_ = std::make_unique<KCSystemWindow>(width, height);
    window_->createWindow(title);
    desktopWidth = window_->desktopWidth;
    desktopHeight = window_->desktopHeight;
    // The desktop size is copied even when creation failed; success is only whether the window got
    // a handle.
    return window_->handle != nullptr;
}

bool KCPlatformServices::createRenderer(int width, int height, bool fullscreen, bool keepDesktopResolution) {
    renderer_ = std::make_unique<KCRenderer>();
    // A far plane of 0 makes the renderer derive it from the logical height when it builds the
    // projection.
    if (renderer_->initDevice(window_.get(), 0.1f, 0.0f) != KCResult::kSuccess) {
        return false;
    }
    // The renderer starts at 1024 x 768 windowed, and its own setDisplayMode returns early for an
    // unchanged mode; the window is only touched when its mode differs.
    if (window_->width != width || window_->height != height || window_->fullscreen != fullscreen ||
        window_->keepDesktopResolution != keepDesktopResolution) {
        window_->setDisplayMode(width, height, fullscreen, keepDesktopResolution);
    }
    renderer_->setDisplayMode(width, height, fullscreen, keepDesktopResolution);
    textures_ = std::make_unique<KCTextureConverter>(*renderer_);
    return true;
}

bool KCPlatformServices::openAudio() { return audio_ && audio_->open(); }

void KCPlatformServices::startDisplay() { startVideo(); }

void KCPlatformServices::closeAudio() {
    if (audio_) audio_->close();
}

KS_WORKER KCPlatformServices::soundWorker() { return audio_ ? audio_->worker() : KS_WORKER{}; }

KISoundConverter* KCPlatformServices::soundConverter() { return audio_ ? audio_->converter() : nullptr; }

void KCPlatformServices::applyDisplayMode(int width, int height, bool fullscreen, bool keepDesktopResolution) {
    if (window_) {
        window_->setDisplayMode(width, height, fullscreen, keepDesktopResolution);
    }
    if (renderer_) {
        renderer_->setDisplayMode(width, height, fullscreen, keepDesktopResolution);
    }
}

void KCPlatformServices::setClearColor(std::uint32_t argb) {
    if (renderer_) {
        renderer_->clearColor = argb;
    }
}

std::int32_t KCPlatformServices::beginFrame() {
    return renderer_ ? renderer_->beginFrame() : KCResult::kFailure;
}

void KCPlatformServices::endFrame() {
    if (renderer_) {
        renderer_->endFrame();
    }
}

void KCPlatformServices::finishFrame() {
    if (renderer_) renderer_->finish();
}

void KCPlatformServices::ageKeys() {
    if (input_) {
        input_->ageKeys();
    }
}

void KCPlatformServices::pumpMessages() {
    if (window_ && input_) {
        window_->pumpMessages(*input_);
    }
}

void KCPlatformServices::waitForEvents(std::uint32_t timeoutMs) {
    KCSystemWindow::waitForEvents(timeoutMs);
}

void KCPlatformServices::wakeLoop() { KCSystemWindow::wakeLoop(); }

void KCPlatformServices::destroyInput() { input_.reset(); }

void KCPlatformServices::destroyRenderer() {
    // The texture converter is built on the renderer, so it is released first.
    textures_.reset();
    renderer_.reset();
}

void KCPlatformServices::destroyWindow() { window_.reset(); }

KITextureConverter* KCPlatformServices::textureConverter() { return textures_.get(); }

namespace KEZ {

void installPlatform(std::unique_ptr<KIAudioDevice> audio) {
    setMessageBoxHandler(showDesktopMessageBox);
    setEngineServices(std::make_unique<KCPlatformServices>(std::move(audio)));
}

}  // namespace KEZ
