// A texture owned by the renderer. `width` and `height` are the source image's size.
//
// Textures may be created on the loader thread, which has no OpenGL context: the pixels then
// wait in `pending` and the renderer uploads them on the main thread before they are drawn.
#pragma once

#include <cstdint>
#include <vector>

class KCTexture {
public:
    std::uint32_t glName = 0;  // 0 until uploaded
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pending;  // RGBA bytes waiting for the upload, else empty
};

// An image decoded to RGBA bytes (top row first).
struct KS_IMAGE {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

namespace KEZ {
// Decodes PNG, JPEG, BMP, TGA, GIF (first frame) and the other formats stb_image reads.
// Returns false for empty, truncated or unknown data and for sizes the renderer cannot use.
bool decodeImage(const void* bytes, std::size_t size, KS_IMAGE& out);
bool decodeImageFile(const char* path, KS_IMAGE& out);
// Writes RGBA bytes (top row first) as a PNG file.
bool writePng(const char* path, std::int32_t width, std::int32_t height, const std::uint8_t* rgba);
}  // namespace KEZ
