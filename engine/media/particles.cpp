#include "engine/media/particles.h"

#include "engine/core/repository.h"
#include "engine/platform/renderer.h"

namespace KEZ {
namespace {

KCTexture* defaultTexture() { return gRenderer != nullptr ? gRenderer->defaultTexture : nullptr; }

}  // namespace

G_PARTICLES::G_PARTICLES() = default;

G_PARTICLES::G_PARTICLES(const G_PARTICLES& other) : file(other.file), system(other.system) {
    // A texture reference belongs to the object that took it.
    system.texture = defaultTexture();
}

G_PARTICLES::~G_PARTICLES() {
    releaseTexture();
    system.clear();
}

void G_PARTICLES::load(const pugi::xml_node& element) {
    system.load(element);
    file = element.attribute("texture").as_string();
}

void G_PARTICLES::loadTexture() {
    const bool showsDefault = system.texture == nullptr || system.texture == defaultTexture();
    if (!showsDefault || file.empty() || !gRepository) return;
    KCFileEntry* entry = gRepository->findFile(file);
    if (entry == nullptr) return;
    KCTexture* loaded = gRepository->loadTexture(*entry);
    if (loaded == nullptr || loaded == defaultTexture()) return;
    ++entry->refs;
    system.texture = loaded;
}

void G_PARTICLES::releaseTexture() {
    if (system.texture == nullptr || system.texture == defaultTexture()) return;
    if (gRepository) gRepository->release(system.texture);
    system.texture = defaultTexture();
}

}  // namespace KEZ
