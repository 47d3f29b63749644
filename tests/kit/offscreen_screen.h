// An offscreen window with its input and renderer, as the engine creates them, for tests that
// draw or pump real SDL events (SDL_VIDEODRIVER=offscreen renders through EGL with no display).
//
//   kit::OffscreenScreen screen;
//   ASSERT_TRUE(screen.ready());
//   screen.renderer().beginFrame(); ...submit...; screen.renderer().endFrame();
//   kit::Screenshot shot = screen.capture();
//   EXPECT_EQ(shot.argb(10, 20), 0xFFFFFFFFu);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/renderer.h"
#include "engine/platform/system_window.h"

namespace kit {

// The back buffer as read after a frame: pixel probes in ARGB words.
class Screenshot {
public:
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    // ARGB of the pixel at (x, y); 0 outside the picture.
    std::uint32_t argb(std::int32_t x, std::int32_t y) const;
    // Number of pixels whose ARGB differs from `background`.
    std::size_t countOther(std::uint32_t background) const;
    // Bounding box of the pixels that differ from `background`; false when there are none.
    bool boundsOfOther(std::uint32_t background, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                       std::int32_t& bottom) const;
    bool savePng(const std::string& path) const;
};

class OffscreenScreen {
public:
    // A windowed logical screen of width x height (the engine's default 1024 x 768).
    explicit OffscreenScreen(std::int32_t width = 1024, std::int32_t height = 768);
    ~OffscreenScreen();

    // True when the window and the OpenGL device exist.
    bool ready() const;

    KCInput& input() { return *input_; }
    KCSystemWindow& window() { return *window_; }
    KCRenderer& renderer() { return *renderer_; }

    // One update step's input work, in the engine's order: age the keys, then pump.
    void nextFrame();
    // Pump without ageing (several event batches inside one frame).
    void pump();
    // Reads what the last frame drew.
    Screenshot capture();

    // Switches display mode as the engine's setFullscreen does: window first, then renderer.
    void setDisplayMode(std::int32_t w, std::int32_t h, bool fullscreen, bool keep);

private:
    std::unique_ptr<KCInput> input_;
    std::unique_ptr<KCSystemWindow> window_;
    std::unique_ptr<KCRenderer> renderer_;
    bool ready_ = false;
};

}  // namespace kit
