// GuiStage: an offscreen screen (window, input, renderer) with a TextureRoot as the engine's
// repository, for tests that load real widgets and windows by name and look at what they draw.
//
//   kit::GuiStage stage;
//   ASSERT_TRUE(stage.ready());
//   kit::addStrip(stage.textures, "button.png", {...}, 40, 20);
//   ... build widgets or windows ...
//   kit::Screenshot shot = stage.draw([&] { window.draw(); });
#pragma once

#include <functional>

#include "kit/offscreen_screen.h"
#include "kit/texture_root.h"

namespace kit {

class GuiStage {
public:
    static constexpr std::uint32_t kBackground = 0xFF000000u;

    OffscreenScreen screen;
    TextureRoot textures{screen.renderer()};

    GuiStage() { screen.renderer().clearColor = kBackground; }

    bool ready() const { return screen.ready(); }
    // One frame drawn by `draw` on the background colour, read back.
    Screenshot draw(const std::function<void()>& draw);
};

}  // namespace kit
