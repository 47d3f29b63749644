#include "tools/levels/png_import.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <memory>

bool importImage(const std::string& path, int threshold, gcPicture& picture, GG_PARSE_ERROR* error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Check the size before decoding so a huge image is refused without allocating for it.
    if (!stbi_info(path.c_str(), &width, &height, &channels)) {
        return failParse(error, 0, std::string("not a readable PNG image: ") + stbi_failure_reason());
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        return failParse(error, 0,
                         "image is " + std::to_string(width) + " x " + std::to_string(height) + ", larger than " +
                             std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide));
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(path.c_str(), &width, &height, &channels, 4),
                                                     stbi_image_free);
    if (!pixels) {
        return failParse(error, 0, std::string("cannot decode the image: ") + stbi_failure_reason());
    }
    picture = gcPicture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const stbi_uc* p = pixels.get() + 4 * (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
            const double luminance = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            picture.set(x, y, p[3] >= 128 && luminance < threshold);
        }
    }
    return true;
}
