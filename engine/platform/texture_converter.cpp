/*
 * Forwards each repository request straight to the renderer it was built with: decoding bytes into
 * textures, handing out the default texture, and releasing textures.
 */
#include "engine/platform/texture_converter.h"

#include "engine/platform/renderer.h"

KCTexture* KCTextureConverter::textureFromMemory(const std::uint8_t* bytes, std::uint32_t size) {
    return renderer_.textureFromMemory(bytes, size);
}

KCTexture* KCTextureConverter::defaultTexture() { return renderer_.defaultTexture; }

void KCTextureConverter::releaseTexture(KCTexture* texture) {
    // The renderer itself refuses its default texture.
    renderer_.releaseTexture(texture);
}
