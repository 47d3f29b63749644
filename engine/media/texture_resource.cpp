#include "engine/media/texture_resource.h"

#include "engine/core/repository.h"
#include "engine/platform/renderer.h"

namespace KEZ {

KCTexture* defaultTexture() { return gRenderer != nullptr ? gRenderer->defaultTexture : nullptr; }

KCTexture* acquireTexture(const std::string& name) {
    if (gRepository == nullptr || name.empty()) return defaultTexture();
    KCFileEntry* entry = gRepository->findFile(name);
    if (entry == nullptr) return defaultTexture();
    KCTexture* texture = gRepository->loadTexture(*entry);
    if (texture == nullptr || texture == defaultTexture()) return defaultTexture();
    // Only a texture the entry really holds is counted: the default texture is never released,
    // so a reference taken for it could never be given back.
    if (entry->texture == texture) ++entry->refs;
    return texture;
}

void releaseTexture(KCTexture* texture) {
    if (texture == nullptr || texture == defaultTexture() || gRepository == nullptr) return;
    gRepository->release(texture);
}

}  // namespace KEZ
