/*
 * Installs a fresh KCRepository over a TempRoot as the global gRepository, wired to a texture
 * converter on the given renderer, and tears it down in the destructor. Each added file is written
 * into the temporary folder, and the root is then mounted again so the repository lists it.
 * addImage turns ARGB colours into RGBA bytes for KEZ::writePng. references reads the reference
 * count the repository keeps on an entry.
 */
#include "kit/texture_root.h"

#include <vector>

#include "engine/core/repository.h"
#include "engine/platform/texture.h"
#include "engine/platform/texture_converter.h"

namespace kit {

TextureRoot::TextureRoot(KCRenderer& renderer)
    : converter_(std::make_unique<KCTextureConverter>(renderer)) {
    // root_ is declared before converter_, so its folder already exists when the repository is
    // built on it.
    gRepository = std::make_unique<KCRepository>(root_.path());
    gRepository->setTextureConverter(converter_.get());
}

TextureRoot::~TextureRoot() {
    if (gRepository) {
        // Garbage is collected and the repository reset while the converter still exists;
        // converter_ is destroyed only after this body, and root_ last, which deletes the folder.
        gRepository->collectGarbage();
        gRepository.reset();
    }
}

void TextureRoot::addImage(const std::string& name, std::int32_t w, std::int32_t h,
                           std::uint32_t argb) {
    // A colour function that ignores its coordinates gives a solid image.
    addImage(name, w, h, [argb](std::int32_t, std::int32_t) { return argb; });
}

void TextureRoot::addImage(const std::string& name, std::int32_t w, std::int32_t h,
                           const std::function<std::uint32_t(std::int32_t, std::int32_t)>& colourAt) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t argb = colourAt(x, y);
            // The bytes go red, green, blue, then alpha: ARGB 0x80FF2010 becomes FF 20 10 80.
            rgba.push_back(static_cast<std::uint8_t>(argb >> 16));
            rgba.push_back(static_cast<std::uint8_t>(argb >> 8));
            rgba.push_back(static_cast<std::uint8_t>(argb));
            rgba.push_back(static_cast<std::uint8_t>(argb >> 24));
        }
    }
    KEZ::writePng((root_.path() + name).c_str(), w, h, rgba.data());
    // Mounting "" again rescans the root, so the new file gets an entry.
    gRepository->mount("");
}

void TextureRoot::addFile(const std::string& name, const std::string& content) {
    root_.write(name, content);
    gRepository->mount("");
}

std::int32_t TextureRoot::references(const std::string& name) const {
    const KCFileEntry* entry = gRepository ? gRepository->findFile(name) : nullptr;
    // Also -1 when no repository is installed.
    return entry != nullptr ? static_cast<std::int32_t>(entry->refs) : -1;
}

}  // namespace kit
