#include "engine/media/particles.h"

#include "engine/media/texture_resource.h"

namespace KEZ {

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
    if (!showsDefault || file.empty()) return;
    system.texture = acquireTexture(file);  // the default texture when the file is missing
}

void G_PARTICLES::releaseTexture() {
    if (system.texture == nullptr || system.texture == defaultTexture()) return;
    KEZ::releaseTexture(system.texture);
    system.texture = defaultTexture();
}

}  // namespace KEZ
