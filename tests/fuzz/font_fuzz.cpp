// Font descriptions (BMFont XML) read by both fonts of the engine, measured afterwards.
#include <pugixml.hpp>

#include "engine/gui/text/mesh_font.h"
#include "engine/gui/text/sprite_font.h"
#include "engine/platform/texture.h"
#include "fuzz_target.h"

// The texture is given only a 256 by 256 size and no image, and the fonts are measured only after
// the stored bytes unpack and parse as XML.
FUZZ_TARGET(font) {
    const auto bytes = fuzz::readAsStored(data, size);
    if (!bytes) return;
    pugi::xml_document document;
    if (!document.load_buffer(bytes->data(), bytes->size())) return;
    KCTexture texture;
    texture.width = 256;
    texture.height = 256;
    // Mixes letters, punctuation, a Cyrillic letter, a space, digits and a newline, so measuring
    // meets several glyphs and a second line.
    const std::u16string sample = u"Ag?\u0416 12\n3";
    KCMeshFont mesh;
    if (mesh.load(document, &texture, 64)) {
        (void)mesh.lineWidth(sample);
        (void)mesh.textHeight(sample);
    }
    // Measured even without a load check, since the constructor reports no status.
    KCSpriteFont sprite(document, &texture);
    (void)sprite.lineWidth(sample);
    (void)sprite.verticalOffset(sample);
}
