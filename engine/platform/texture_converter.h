// The renderer seen from the repository: turns file bytes into textures and takes them back.
// The default texture is handed out for anything undecodable and is never released.
#pragma once

#include "engine/core/resource_hooks.h"

class KCRenderer;

class KCTextureConverter : public KITextureConverter {
public:
    explicit KCTextureConverter(KCRenderer& renderer) : renderer_(renderer) {}

    KCTexture* textureFromMemory(const std::uint8_t* bytes, std::uint32_t size) override;
    KCTexture* defaultTexture() override;
    void releaseTexture(KCTexture* texture) override;

private:
    KCRenderer& renderer_;
};
