/*
 * Keeps one process-wide map from font name to loaded font. loadFontList reads a list file from
 * the global repository, loads each named font from its own description and texture, and adds it
 * under its name. findFont looks names up, and clearFontList gives the textures back before
 * emptying the map.
 */
#include "engine/gui/text/font_list.h"

#include "engine/core/fatal_load_error.h"
#include "engine/core/repository.h"
#include "engine/media/texture_resource.h"

namespace KEZ {

FontList& fontList() {
    // Built on first use, so it exists before any loader or lookup touches it.
    static FontList list;
    return list;
}

bool loadFontList(const std::string& name) {
    if (gRepository == nullptr) return false;
    pugi::xml_document* file = gRepository->acquireXml(name);
    if (file == nullptr) return false;
    const pugi::xml_node fonts = file->child("fonts");
    if (!fonts) {
        gRepository->release(file);
        return false;
    }
    FontList& list = fontList();
    for (const pugi::xml_node& entry : fonts.children()) {
        const pugi::xml_attribute fontName = entry.attribute("name");
        const pugi::xml_attribute textureName = entry.attribute("texture");
        const pugi::xml_attribute xmlName = entry.attribute("xml");
        // A duplicate name keeps the font already listed; the later entry is not loaded at all.
        if (!fontName || !textureName || !xmlName || list.count(fontName.as_string()) != 0) continue;

        pugi::xml_document* description = gRepository->acquireXml(xmlName.as_string());
        if (description == nullptr) fatalLoadError(xmlName.as_string());
        KCTexture* texture = acquireTexture(textureName.as_string());
        auto font = std::make_unique<KCMeshFont>();
        // Each font gets room for 600 glyph quads in one printed string.
        const bool loaded = font->load(*description, texture, 600);
        gRepository->release(description);
        // Without a renderer there is no texture to draw with: keep the font, unloaded.
        (void)loaded;
        list.emplace(fontName.as_string(), std::move(font));
    }
    gRepository->release(file);
    return true;
}

KCMeshFont* findFont(const std::string& name) {
    const auto found = fontList().find(name);
    return found != fontList().end() ? found->second.get() : nullptr;
}

void clearFontList() {
    for (auto& [name, font] : fontList()) releaseTexture(font->texture);
    fontList().clear();
}

}  // namespace KEZ
