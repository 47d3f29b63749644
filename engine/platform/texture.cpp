/*
 * Decodes image bytes into top-row-first RGBA with stb_image, reads whole files into memory for
 * the same decoder, and writes RGBA buffers as PNG files with stb_image_write. decodeImageFile
 * only gathers the bytes and hands them to decodeImage, so both paths apply the same size and
 * header checks.
 */
#include "engine/platform/texture.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO  // files are read here so that paths go through one place
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/text/png_chunks.h"

namespace KEZ {
namespace {
// Larger images are refused: no texture of the game comes near it and it keeps the byte
// count of one image well inside 32 bits.
constexpr int kMaxSide = 8192;
}  // namespace

bool decodeImage(const void* bytes, std::size_t size, KS_IMAGE& out) {
    // stb_image takes an int length, so anything above INT_MAX is refused here and the cast to int
    // below is exact.
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    int w = 0, h = 0, channels = 0;
    const auto* data = static_cast<const stbi_uc*>(bytes);
    const int length = static_cast<int>(size);
    // Only the header is probed here, so an oversized or unreadable image is turned away before
    // any pixel memory is allocated.
    if (!pngChunksFit(data, size) || stbi_info_from_memory(data, length, &w, &h, &channels) == 0 ||
        w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        return false;
    }
    // Four channels are requested whatever the source holds, so the output is always RGBA and its
    // size is w * h * 4; at the 8192 limit that is 268,435,456 bytes.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (pixels == nullptr) {
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

bool decodeImageFile(const char* path, KS_IMAGE& out) {
    if (path == nullptr) {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // The loop stops when fread returns 0, at end of file or on a read error; an empty file leaves
    // size 0, which decodeImage refuses.
    std::uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    return decodeImage(bytes.data(), bytes.size(), out);
}

bool writePng(const char* path, std::int32_t width, std::int32_t height, const std::uint8_t* rgba) {
    if (path == nullptr || rgba == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    // The row stride is width * 4 bytes; stbi_write_png returns 0 on failure.
    return stbi_write_png(path, width, height, 4, rgba, width * 4) != 0;
}

}  // namespace KEZ
