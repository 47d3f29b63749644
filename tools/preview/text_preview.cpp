// morvane-preview text: one string printed with a KCMeshFont read from a BMFont description
// and its texture, as labels print it (the text is taken literally, not as a format).
#include <cstdio>
#include <cstdlib>

#include "engine/core/repository.h"
#include "engine/core/utf16.h"
#include "engine/gui/text/mesh_font.h"
#include "engine/media/texture_resource.h"
#include "tools/preview/preview_commands.h"
#include "tools/preview/preview_stage.h"

namespace preview {

int runText(const PreviewArgs& args) {
    if (const int status = requireOptions(args, "text", {"root", "font", "texture", "text", "at", "out"});
        status != kOk) {
        return status;
    }
    float x = 0.0f, y = 0.0f;
    // The --at value must parse as X,Y, and anything else is a command-line error.
    if (!parsePoint(args.value("at"), x, y)) return report("text: --at takes X,Y", kBadCommandLine);
    std::uint32_t colour = 0xFFFFFFFFu;
    if (const int status = readColour(args, "text", "color", colour); status != kOk) return status;
    std::uint32_t clear = 0xFF000000u;
    if (const int status = readColour(args, "text", "clear", clear); status != kOk) return status;
    std::int32_t align = HS_MID;
    if (args.has("align")) {
        const std::string text = args.value("align");
        // Exactly one digit from 0 to 8 is accepted, so "3" gives 3, while "10" or "a" is refused
        // and HS_MID stays the default only when --align is absent.
        if (text.size() != 1 || text[0] < '0' || text[0] > '8') return report("text: --align takes 0-8", kBadCommandLine);
        align = text[0] - '0';
    }

    PreviewStage stage;
    std::string error;
    if (!stage.open(args.value("root"), args.values("mount"), error)) return report(error, kFailed);

    const std::string fontName = args.value("font");
    const std::string textureName = args.value("texture");
    // The texture is checked before the description is acquired, so this failure leaves nothing to
    // release.
    if (gRepository->findFile(textureName) == nullptr) return report(textureName + ": not found", kFailed);
    pugi::xml_document* description = acquireXmlOrReport(fontName);
    if (description == nullptr) return kFailed;
    KCTexture* texture = KEZ::acquireTexture(textureName);
    // When the file is not an image, the description acquired above must still be released on this
    // early return.
    if (texture == KEZ::defaultTexture()) {
        gRepository->release(description);
        return report(textureName + ": not an image", kFailed);
    }

    // The text is converted first because its UTF-16 length sizes the font, so "héllo" passes 5
    // rather than its 6 UTF-8 bytes.
    const std::u16string text = KEZ::utf8ToUtf16(args.value("text"));
    KCMeshFont font;
    font.load(*description, texture, static_cast<std::uint32_t>(text.size()));
    // The description is released once load has read it, and the font is used without it
    // afterwards.
    gRepository->release(description);
    font.setAlign(align);
    font.setColour(colour);

    const std::string out = args.value("out");
    const bool written = stage.render(clear, [&] { font.printText(x, y, text); }, out, error);
    // The texture is released whether or not the render succeeded, and only then is the render
    // result checked.
    KEZ::releaseTexture(texture);
    if (!written) return report(error, kFailed);
    std::printf("morvane-preview: %s: %u glyphs of \"%s\" (%s)\n", out.c_str(), font.quadCount(), fontName.c_str(),
                font.face.c_str());
    return kOk;
}

}  // namespace preview
