/*
 * Builds test assets whose every pixel is known. Strips place solid-colour frames side by side,
 * either as in-memory textures or as PNG files. The block font pairs a generated BMFont
 * description with a plain texture. Both strip forms take their colours from `stripColour`, so a
 * probe can compute what any pixel must be.
 */
#include "kit/gui_assets.h"

#include <filesystem>

#include "engine/platform/texture.h"

namespace kit {

std::uint32_t stripColour(const std::vector<std::uint32_t>& colours, int frameWidth, int x) {
    // Integer division picks the frame. With `frameWidth` 40, x = 85 falls in frame 2.
    return colours[static_cast<std::size_t>(x / frameWidth)];
}

void addStrip(TextureRoot& textures, const std::string& name, const std::vector<std::uint32_t>& colours,
              int frameWidth, int height) {
    // The lambda ignores y, so every column of the strip is one solid colour.
    textures.addImage(name, frameWidth * static_cast<int>(colours.size()), height,
                      [&](std::int32_t x, std::int32_t) { return stripColour(colours, frameWidth, x); });
}

std::string writeStrip(const TempRoot& root, const std::string& name, const std::vector<std::uint32_t>& colours,
                       int frameWidth, int height) {
    const int width = frameWidth * static_cast<int>(colours.size());
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = stripColour(colours, frameWidth, x);
            // ARGB words become bytes in R, G, B, A order. For example, 0x80FF0000 gives FF 00 00
            // 80.
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                     static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
        }
    }
    const std::string path = root / name;
    // Creates any folders named in `name`, so a strip can be written into a subfolder of the root.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    KEZ::writePng(path.c_str(), width, height, rgba.data());
    return path;
}

std::string blockFontXml(const std::string& pngName, int glyphWidth, int glyphHeight) {
    // With the default 8 x 12 glyphs, lineHeight is 16 and base is 12.
    std::string xml = "<?xml version=\"1.0\"?>\n<font><info face=\"Block\"/><common lineHeight=\"" +
                      std::to_string(glyphHeight + 4) + "\" base=\"" + std::to_string(glyphHeight) +
                      "\" scaleW=\"64\" scaleH=\"64\"/><pages><page id=\"0\" file=\"" + pngName +
                      "\"/></pages><chars>";
    // Covers the 95 printable ASCII codes. The space keeps its advance (glyphWidth + 2, 10 by
    // default) but has zero width and height, so it draws nothing.
    for (int c = 32; c <= 126; ++c) {
        const int w = c == 32 ? 0 : glyphWidth;
        const int h = c == 32 ? 0 : glyphHeight;
        xml += "<char id=\"" + std::to_string(c) + "\" x=\"0\" y=\"0\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) + "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" +
               std::to_string(glyphWidth + 2) + "\"/>";
    }
    return xml + "</chars></font>\n";
}

void addBlockFont(TextureRoot& textures, const std::string& xmlName, const std::string& pngName) {
    textures.addImage(pngName, 64, 64);
    // The description names `pngName` as its only page, so both must be added under these same
    // names.
    textures.addFile(xmlName, blockFontXml(pngName));
}

}  // namespace kit
