// G_PARTICLES: a particle system as the game loads it from XML, with the repository name of
// its texture. The texture is taken from the repository by loadTexture and given back by
// releaseTexture; in between the system draws with it, otherwise with the default texture.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "engine/media/particle_system_ex.h"

namespace KEZ {

class G_PARTICLES {
public:
    std::string file;  // repository name of the texture
    KC_PARTICLE_SYSTEM_EX system;

    // An empty name and a system showing the renderer's default texture.
    G_PARTICLES();
    // Copies the name and every setting of the system, not its particles or its texture
    // reference: the copy shows the default texture until its own loadTexture.
    G_PARTICLES(const G_PARTICLES& other);
    G_PARTICLES& operator=(const G_PARTICLES&) = delete;
    virtual ~G_PARTICLES();

    // The system's load, then `file` = the "texture" attribute (empty when absent).
    void load(const pugi::xml_node& element);
    // While the system shows the default texture and `file` is set: loads `file` through the
    // repository and takes a reference (a missing file keeps the default texture).
    void loadTexture();
    // Gives the texture back to the repository and shows the default texture again.
    void releaseTexture();
};

}  // namespace KEZ
