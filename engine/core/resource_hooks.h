// How the repository turns bytes into textures and sounds without knowing the renderer or
// the sound device, which sit above the core. The renderer and the sound device install
// these converters into the repository; without them loadTexture and loadSound give null.
#pragma once

#include <cstdint>

class KCTexture;
class KCSoundStream;

// Installed by the renderer.
class KITextureConverter {
public:
    virtual ~KITextureConverter() = default;
    // A texture decoded from the bytes; the default texture when they cannot be decoded.
    virtual KCTexture* textureFromMemory(const std::uint8_t* bytes, std::uint32_t size) = 0;
    // The texture shown for anything missing. It is never released.
    virtual KCTexture* defaultTexture() = 0;
    // Gives a texture back to the renderer (which ignores its default texture).
    virtual void releaseTexture(KCTexture* texture) = 0;
};

// Installed by the sound device. The stream keeps reading the bytes it was created from;
// the repository keeps them alive until it has destroyed the stream.
class KISoundConverter {
public:
    virtual ~KISoundConverter() = default;
    virtual KCSoundStream* createStream(const std::uint8_t* bytes, std::uint32_t size,
                                        int bufferCount, bool whole) = 0;
    // Removes the stream from the device's list and deletes it.
    virtual void destroyStream(KCSoundStream* stream) = 0;
};
