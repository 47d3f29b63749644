// The stage every preview draws on: an offscreen 1024 x 768 window with the engine's renderer,
// and the engine repository on the data root with the requested mounts and the renderer as
// its texture converter, exactly as the game reads its content.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KCRenderer;
class KCSystemWindow;
class KCTextureConverter;

namespace preview {

class PreviewStage {
public:
    PreviewStage();
    ~PreviewStage();
    PreviewStage(const PreviewStage&) = delete;
    PreviewStage& operator=(const PreviewStage&) = delete;

    // Opens the screen and the repository. False with `error` set when there is no OpenGL
    // device, the root is not a folder or a mount fails.
    bool open(const std::string& root, const std::vector<std::string>& mounts, std::string& error);

    // Clears one frame to `clear`, runs `draw`, and writes what was drawn to `pngPath`.
    bool render(std::uint32_t clear, const std::function<void()>& draw, const std::string& pngPath,
                std::string& error);

private:
    std::unique_ptr<KCSystemWindow> window_;
    std::unique_ptr<KCRenderer> renderer_;
    std::unique_ptr<KCTextureConverter> textures_;
};

}  // namespace preview
