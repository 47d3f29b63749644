#include "tools/levels/png_import.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO  // the file is read here, so its chunks can be checked before decoding
#include <stb_image.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/text/png_chunks.h"
#include "game/puzzle/nonogram/image_picture.h"

namespace {

// A puzzle image of at most 50 x 50 pixels is a few kilobytes even uncompressed; anything much
// larger is not one of them and is not read whole.
constexpr std::streamoff kMaxImageBytes = 16 * 1024 * 1024;

}  // namespace

bool importImage(const std::string& path, int threshold, gcPicture& picture, GG_PARSE_ERROR* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return failParse(error, 0, "not a readable PNG image: cannot open the file");
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxImageBytes) {
        return failParse(error, 0, "not a readable PNG image: the file is larger than " +
                                       std::to_string(kMaxImageBytes / (1024 * 1024)) + " MB");
    }
    in.seekg(0);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return failParse(error, 0, "not a readable PNG image: cannot read the file");
    }
    // A chunk that claims more bytes than the file holds would make the decoder reserve them.
    if (!KEZ::pngChunksFit(bytes.data(), bytes.size())) {
        return failParse(error, 0, "not a readable PNG image: a chunk is longer than the file");
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Check the size before decoding so a huge image is refused without allocating for it.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        return failParse(error, 0, std::string("not a readable PNG image: ") + stbi_failure_reason());
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        return failParse(error, 0,
                         "image is " + std::to_string(width) + " x " + std::to_string(height) + ", larger than " +
                             std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide));
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        return failParse(error, 0, std::string("cannot decode the image: ") + stbi_failure_reason());
    }
    picture = pictureFromPixels(pixels.get(), width, height, threshold);
    return true;
}
