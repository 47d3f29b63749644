#include "kit/gui_assets.h"

#include <filesystem>

#include "engine/platform/texture.h"

namespace kit {

namespace {

void pushPixel(std::vector<std::uint8_t>& rgba, std::uint32_t argb) {
    rgba.push_back(static_cast<std::uint8_t>(argb >> 16));
    rgba.push_back(static_cast<std::uint8_t>(argb >> 8));
    rgba.push_back(static_cast<std::uint8_t>(argb));
    rgba.push_back(static_cast<std::uint8_t>(argb >> 24));
}

std::string writeImage(const TempRoot& root, const std::string& name, int w, int h,
                       const std::vector<std::uint8_t>& rgba) {
    const std::string path = root / name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    KEZ::writePng(path.c_str(), w, h, rgba.data());
    return path;
}

}  // namespace

std::string writeStrip(const TempRoot& root, const std::string& name, const std::vector<std::uint32_t>& colours,
                       int frameWidth, int height) {
    const int width = frameWidth * static_cast<int>(colours.size());
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pushPixel(rgba, colours[static_cast<std::size_t>(x / frameWidth)]);
    }
    return writeImage(root, name, width, height, rgba);
}

void writeBlockFont(const TempRoot& root, const std::string& xmlName, const std::string& pngName,
                    int glyphWidth, int glyphHeight) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < kSize * kSize; ++i) pushPixel(rgba, 0xFFFFFFFFu);
    writeImage(root, pngName, kSize, kSize, rgba);

    std::string xml = "<?xml version=\"1.0\"?>\n<font><info face=\"Block\"/><common lineHeight=\"" +
                      std::to_string(glyphHeight + 4) + "\" base=\"" + std::to_string(glyphHeight) +
                      "\" scaleW=\"64\" scaleH=\"64\"/><pages><page id=\"0\" file=\"" + pngName +
                      "\"/></pages><chars>";
    for (int c = 32; c <= 126; ++c) {
        const int w = c == 32 ? 0 : glyphWidth;
        const int h = c == 32 ? 0 : glyphHeight;
        xml += "<char id=\"" + std::to_string(c) + "\" x=\"0\" y=\"0\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) + "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" +
               std::to_string(glyphWidth + 2) + "\"/>";
    }
    xml += "</chars></font>\n";
    root.write(xmlName, xml);
}

}  // namespace kit
