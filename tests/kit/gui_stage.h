// GuiStage: everything a GUI test needs to load and draw real widgets offscreen — a temporary
// data root that is the repository's root (files written into it are found by name), an
// offscreen window with input and renderer, and the renderer's texture converter installed in
// the repository. One per test; it restores the engine's globals when it goes away.
//
//   kit::GuiStage stage;
//   ASSERT_TRUE(stage.ready());
//   kit::writeStrip(stage.root, "button.png", {...}, 40, 20);
//   stage.rescan();                       // after writing files
//   ... build widgets or windows ...
//   kit::Screenshot shot = stage.draw([&] { window.draw(); });
#pragma once

#include <functional>
#include <memory>

#include "engine/platform/texture_converter.h"
#include "kit/offscreen_screen.h"
#include "kit/temp_root.h"

namespace kit {

class GuiStage {
public:
    static constexpr std::uint32_t kBackground = 0xFF000000u;

    TempRoot root;
    OffscreenScreen screen;

    GuiStage();
    ~GuiStage();
    GuiStage(const GuiStage&) = delete;
    GuiStage& operator=(const GuiStage&) = delete;

    bool ready() const { return screen.ready() && converter_ != nullptr; }
    // Lists the data root again (call after writing files into `root`).
    void rescan();
    // One frame drawn by `draw` on the background colour, read back.
    Screenshot draw(const std::function<void()>& draw);

private:
    std::unique_ptr<KCTextureConverter> converter_;
};

}  // namespace kit
