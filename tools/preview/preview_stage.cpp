/*
 * Sets up and tears down the offscreen drawing environment that previews draw on. open checks the
 * root, selects SDL's offscreen video driver, and creates a 1024 x 768 window and renderer. It
 * then makes the global gRepository on the root, with a texture converter bound to the renderer,
 * and mounts the root and each extra path. render draws one frame and saves the back buffer as
 * PNG. The destructor takes these down in reverse order.
 */
#include "tools/preview/preview_stage.h"

#include <cstdlib>

#include "engine/core/callbacks.h"
#include "engine/core/directory.h"
#include "engine/core/repository.h"
#include "engine/platform/renderer.h"
#include "engine/platform/system_window.h"
#include "engine/platform/texture.h"
#include "engine/platform/texture_converter.h"

namespace preview {

namespace {
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
}  // namespace

PreviewStage::PreviewStage() = default;

PreviewStage::~PreviewStage() {
    // Textures go back before the renderer that made them.
    if (gRepository) {
        // Collects unused resources while the converter and renderer still exist, then detaches
        // the converter before the repository goes away.
        gRepository->collectGarbage();
        gRepository->setTextureConverter(nullptr);
        gRepository.reset();
    }
    // The converter refers to the renderer, so it is destroyed first; the window goes last because
    // the renderer was initialised on it.
    textures_.reset();
    renderer_.reset();
    window_.reset();
}

bool PreviewStage::open(const std::string& root, const std::vector<std::string>& mounts, std::string& error) {
    if (!KEZ::isDirectory(root)) {
        error = root + ": no such folder";
        return false;
    }
    // Previews never show a window: draw through EGL without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = std::make_unique<KCSystemWindow>(kWidth, kHeight);
    window_->createWindow("morvane-preview");
    renderer_ = std::make_unique<KCRenderer>();
    // Either failure, no native window or no device, means there is nothing to draw on, so open
    // stops before touching the repository.
    if (window_->handle == nullptr || renderer_->initDevice(window_.get(), 0.1f, 0.0f) != KCResult::kSuccess) {
        error = "no offscreen OpenGL 3.3 device";
        return false;
    }
    renderer_->setDisplayMode(kWidth, kHeight, false, false);

    gRepository = std::make_unique<KCRepository>(root);
    textures_ = std::make_unique<KCTextureConverter>(*renderer_);
    gRepository->setTextureConverter(textures_.get());
    // The empty path mounts the root itself, whose folder check passed above.
    gRepository->mount("");
    for (const std::string& path : mounts) {
        const std::int32_t result = gRepository->mount(path);
        // kMountExists is accepted, so a path mounted twice is not an error.
        if (result != KCResult::kSuccess && result != KCResult::kMountExists) {
            error = "cannot mount \"" + path + "\" (missing or empty)";
            return false;
        }
    }
    return true;
}

bool PreviewStage::render(std::uint32_t clear, const std::function<void()>& draw, const std::string& pngPath,
                          std::string& error) {
    // The clear colour is taken as AARRGGBB, the same form parseColour reads.
    renderer_->clearColor = clear;
    if (renderer_->beginFrame() != KCResult::kSuccess) {
        error = "cannot begin a frame";
        return false;
    }
    draw();
    // The frame is ended before the back buffer is read, so the read sees everything `draw`
    // produced.
    renderer_->endFrame();
    std::vector<std::uint8_t> rgba;
    std::int32_t w = 0, h = 0;
    // The size comes from the read itself rather than kWidth and kHeight, and either a failed read
    // or a failed write is reported as the PNG not being written.
    if (!renderer_->readBackBuffer(rgba, w, h) || !KEZ::writePng(pngPath.c_str(), w, h, rgba.data())) {
        error = pngPath + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace preview
