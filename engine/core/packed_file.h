// The packed-file reader: every file read from a folder goes through it.
//
// A file either is plain, or starts with the magic "kezlzo", a 32-bit little-endian
// uncompressed size and one LZO1X stream (no further header or checksum). The reader hides
// the difference: open() tells the final size, read() fills a buffer of exactly that size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace KEZ {

// Largest uncompressed size a kezlzo file may declare. Bigger claims are refused before any
// allocation: no data file comes near it, and a corrupt size field must not reserve gigabytes.
constexpr std::uint32_t kPackedSizeLimit = 256u * 1024u * 1024u;

// Whether `bytes` start with the kezlzo magic (a packed file image).
bool isKezlzo(const std::uint8_t* bytes, std::size_t size);

// Compresses `bytes` into a complete kezlzo file image (LZO1X-1). Empty on failure.
std::vector<std::uint8_t> packKezlzo(const std::uint8_t* bytes, std::size_t size);

}  // namespace KEZ

class KCPackedFile {
public:
    KCPackedFile() = default;
    ~KCPackedFile();
    KCPackedFile(const KCPackedFile&) = delete;
    KCPackedFile& operator=(const KCPackedFile&) = delete;

    // Opens the file and reads its header. False when the file cannot be opened, a kezlzo
    // header is cut short, or the declared size is above kPackedSizeLimit.
    bool open(const std::string& path);

    // Fills `buffer` (at least size() bytes) with the file's content. True only when exactly
    // size() bytes were produced. Never writes more than size() bytes.
    bool read(std::uint8_t* buffer);

    std::uint32_t size() const { return size_; }
    bool compressed() const { return compressed_; }

    void close();

private:
    std::FILE* file_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint64_t packedBytes_ = 0;  // compressed stream length
    bool compressed_ = false;
};
