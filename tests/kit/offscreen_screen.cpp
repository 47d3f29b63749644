/*
 * Screenshot holds the read-back pixels as RGBA bytes. It answers ARGB queries and scans for
 * pixels that differ from a background. OffscreenScreen creates input, window and renderer in that
 * order, and is ready only if the renderer's device started.
 */
#include "kit/offscreen_screen.h"

#include <algorithm>

#include "engine/core/callbacks.h"
#include "engine/platform/texture.h"

namespace kit {

std::uint32_t Screenshot::argb(std::int32_t x, std::int32_t y) const {
    // Outside the image the answer is 0, which differs from the opaque black background the stage
    // uses.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    // Row-major, 4 bytes a pixel. With width 100, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 =
    // 812.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    // Bytes R, G, B, A are repacked as A<<24 | R<<16 | G<<8 | B, the inverse of the order
    // writeStrip produces.
    return static_cast<std::uint32_t>(rgba[at + 3]) << 24 | static_cast<std::uint32_t>(rgba[at]) << 16 |
           static_cast<std::uint32_t>(rgba[at + 1]) << 8 | rgba[at + 2];
}

std::size_t Screenshot::countOther(std::uint32_t background) const {
    std::size_t count = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            count += argb(x, y) != background ? 1 : 0;
        }
    }
    return count;
}

bool Screenshot::boundsOfOther(std::uint32_t background, std::int32_t& left, std::int32_t& top,
                               std::int32_t& right, std::int32_t& bottom) const {
    bool any = false;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (argb(x, y) == background) {
                continue;
            }
            // The first differing pixel seeds all four bounds. With no such pixel, the outputs
            // stay untouched and the result is false.
            if (!any) {
                left = right = x;
                top = bottom = y;
                any = true;
            }
            // The bounds are inclusive. Differing pixels at (5, 2) and (9, 7) give left 5, top 2,
            // right 9, bottom 7.
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return any;
}

bool Screenshot::savePng(const std::string& path) const {
    return KEZ::writePng(path.c_str(), width, height, rgba.data());
}

OffscreenScreen::OffscreenScreen(std::int32_t width, std::int32_t height)
    : input_(std::make_unique<KCInput>()),
      window_(std::make_unique<KCSystemWindow>(width, height)),
      renderer_(std::make_unique<KCRenderer>()) {
    window_->createWindow("Tessalune test");
    // If device start-up fails, the window still exists, but no display mode is set and `ready_`
    // stays false.
    if (renderer_->initDevice(window_.get(), 0.1f, 0.0f) == KCResult::kSuccess) {
        renderer_->setDisplayMode(width, height, false, false);
        ready_ = true;
    }
    pump();  // whatever the window system queued while the window appeared
}

OffscreenScreen::~OffscreenScreen() {
    // The engine's order: input, renderer, then the window.
    input_.reset();
    renderer_.reset();
    window_.reset();
}

bool OffscreenScreen::ready() const { return ready_; }

void OffscreenScreen::nextFrame() {
    input_->ageKeys();
    // Keys are aged before the pump, so messages from this frame count as new changes against the
    // last frame.
    pump();
}

void OffscreenScreen::pump() { window_->pumpMessages(*input_); }

Screenshot OffscreenScreen::capture() {
    Screenshot shot;
    // The renderer fills in the width and height along with the bytes.
    renderer_->readBackBuffer(shot.rgba, shot.width, shot.height);
    return shot;
}

void OffscreenScreen::setDisplayMode(std::int32_t w, std::int32_t h, bool fullscreen, bool keep) {
    // The window is resized before the renderer, so the renderer works on a window that already
    // has the new mode.
    window_->setDisplayMode(w, h, fullscreen, keep);
    renderer_->setDisplayMode(w, h, fullscreen, keep);
}

}  // namespace kit
