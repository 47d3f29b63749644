/*
 * Guards PNG data before decoding: both functions first check the eight-byte signature, then
 * pngChunksFit walks the chunks while pngHeaderSize reads only the first chunk's width and height.
 */
#include "engine/core/text/png_chunks.h"

#include <cstdint>
#include <cstring>

namespace KEZ {
namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};

std::uint32_t bigEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

bool isPng(const unsigned char* data, std::size_t size) {
    return data != nullptr && size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

}  // namespace

bool pngChunksFit(const unsigned char* data, std::size_t size) {
    if (!isPng(data, size)) return true;
    std::size_t at = sizeof kSignature;
    // Each chunk is a 4-byte big-endian length, a 4-byte type, its data and a 4-byte checksum; the
    // loop reads on only while the 8 length and type bytes are there.
    while (size - at >= 8) {
        const std::uint32_t length = bigEndian32(data + at);
        // Written as size - at - 8 so nothing overflows: at offset 8 of 100 bytes, a claimed
        // length of 0x40000000 exceeds 84 and is refused.
        if (length > size - at - 8) return false;
        // Bytes after the end chunk are not checked.
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        at += 8 + static_cast<std::size_t>(length);
        if (size - at < 4) break;  // a missing checksum at the very end is the decoder's call
        at += 4;
    }
    return true;
}

bool pngHeaderSize(const unsigned char* data, std::size_t size, std::size_t& width, std::size_t& height) {
    // Signature, then the header chunk: length, "IHDR", width, height (big-endian).
    constexpr std::size_t kHeaderEnd = sizeof kSignature + 8 + 8;
    if (!isPng(data, size) || size < kHeaderEnd || std::memcmp(data + sizeof kSignature + 4, "IHDR", 4) != 0) {
        return false;
    }
    width = bigEndian32(data + sizeof kSignature + 8);
    height = bigEndian32(data + sizeof kSignature + 12);
    return true;
}

}  // namespace KEZ
