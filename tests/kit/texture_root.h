// TextureRoot: a repository over a temporary data root whose image files become real textures
// of the given renderer, for tests of widgets and other things that fetch textures by name.
// While it lives it is the engine's repository (gRepository); it collects its garbage and goes
// away with the object.
//
//   kit::OffscreenScreen screen;
//   kit::TextureRoot textures(screen.renderer());
//   textures.addImage("button.png", 200, 40);   // solid white unless told otherwise
//   ... widget.loadGraphics() ...
//   EXPECT_EQ(textures.references("button.png"), 1);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/temp_root.h"

class KCRenderer;
class KCTextureConverter;

namespace kit {

class TextureRoot {
public:
    explicit TextureRoot(KCRenderer& renderer);
    ~TextureRoot();
    TextureRoot(const TextureRoot&) = delete;
    TextureRoot& operator=(const TextureRoot&) = delete;

    // Writes a solid w x h PNG of colour `argb` under `name` and rescans the root.
    void addImage(const std::string& name, std::int32_t w, std::int32_t h,
                  std::uint32_t argb = 0xFFFFFFFFu);
    // The same with the colour of each pixel from `colourAt`(x, y).
    void addImage(const std::string& name, std::int32_t w, std::int32_t h,
                  const std::function<std::uint32_t(std::int32_t, std::int32_t)>& colourAt);
    // Writes any file (an XML description, ...) and rescans the root.
    void addFile(const std::string& name, const std::string& content);

    // References currently held on the entry `name` (-1 when there is no such entry).
    std::int32_t references(const std::string& name) const;

    const TempRoot& root() const { return root_; }

private:
    TempRoot root_;
    std::unique_ptr<KCTextureConverter> converter_;
};

}  // namespace kit
