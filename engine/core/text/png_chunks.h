// Checking a PNG's chunk lengths against the bytes there are, before anything decodes it.
//
// The image decoder reserves what a chunk claims (up to a gigabyte) before it finds the data
// too short, so a damaged 100-byte file could cost that much memory. The engine's texture
// decoding and the level tool's image import both refuse such data with this one check.
// Standard library only, so the tools can use it without the rest of the engine.
#pragma once

#include <cstddef>

namespace KEZ {

// Whether every chunk of a PNG fits in the `size` bytes at `data`. Data that is not a PNG
// passes (the other image formats decode as they are); a missing checksum after the last
// chunk is left to the decoder.
bool pngChunksFit(const unsigned char* data, std::size_t size);

// Width and height from a PNG's header chunk, without decoding; false for data that is not a
// PNG or too short to hold the header.
bool pngHeaderSize(const unsigned char* data, std::size_t size, std::size_t& width, std::size_t& height);

}  // namespace KEZ
