// morvane-preview sprite: the first element of an XML resource, loaded as an animation when it
// has an "ANIMATION" child and as a sprite otherwise, drawn where its description puts it.
#include <cstdio>
#include <memory>

#include "engine/core/repository.h"
#include "engine/media/animation.h"
#include "tools/preview/preview_commands.h"
#include "tools/preview/preview_stage.h"

namespace preview {

int runSprite(const PreviewArgs& args) {
    if (const int status = requireOptions(args, "sprite", {"root", "file", "out"}); status != kOk) return status;
    std::uint32_t clear = 0xFF000000u;
    if (const int status = readColour(args, "sprite", "clear", clear); status != kOk) return status;

    PreviewStage stage;
    std::string error;
    // The stage is opened before the resource is acquired, and the file and texture lookups below
    // run only after it succeeds.
    if (!stage.open(args.value("root"), args.values("mount"), error)) return report(error, kFailed);

    const std::string name = args.value("file");
    pugi::xml_document* doc = acquireXmlOrReport(name);
    if (doc == nullptr) return kFailed;
    const pugi::xml_node element = doc->document_element();

    std::unique_ptr<G_SPRITE> sprite;
    // Both kinds are held as a G_SPRITE pointer, so everything after construction uses only the
    // sprite's members.
    if (element.child("ANIMATION")) {
        sprite = std::make_unique<G_ANIMATION>(element);
    } else {
        sprite = std::make_unique<G_SPRITE>(element);
    }
    // The document is released as soon as the sprite is built, and nothing after this line reads
    // element.
    gRepository->release(doc);

    // An empty texture name is rejected here, before any load is attempted.
    if (sprite->file.empty()) return report(name + ": the description names no texture", kFailed);
    sprite->loadTexture();
    // A texture that is missing or not an image leaves the default texture in place, and that case
    // fails instead of rendering it.
    if (sprite->showsDefaultTexture()) {
        return report(name + ": texture \"" + sprite->file + "\" not found or not an image", kFailed);
    }
    const std::string out = args.value("out");
    if (!stage.render(clear, [&] { sprite->draw(); }, out, error)) return report(error, kFailed);
    // Width, height and position come from the built sprite, so they show how the description was
    // read.
    std::printf("morvane-preview: %s: %s, %g x %g at (%g, %g)\n", out.c_str(), name.c_str(), sprite->width,
                sprite->height, sprite->transform().posX, sprite->transform().posY);
    return kOk;
}

}  // namespace preview
