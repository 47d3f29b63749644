// Reading zip archives: entry names and whole entries, optionally encrypted.
//
// minizip parses the archive; entries are always read raw so that encrypted ones can be
// decrypted by KCZipDecrypter, then inflated with zlib (or copied when stored) and checked
// against their CRC-32. Every failure is a result code; nothing is kept half-read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KCZipArchive {
public:
    KCZipArchive() = default;
    ~KCZipArchive();
    KCZipArchive(const KCZipArchive&) = delete;
    KCZipArchive& operator=(const KCZipArchive&) = delete;

    bool open(const std::string& path);
    void close();
    bool isOpen() const { return handle_ != nullptr; }

    // Entry names as stored, in archive order. Empty when the archive cannot be read.
    std::vector<std::string> entryNames();

    struct Entry {
        std::unique_ptr<std::uint8_t[]> bytes;  // size + 1 bytes, the last one zero
        std::uint32_t size = 0;
    };

    // Reads the entry whose stored name equals `name` exactly. An encrypted entry needs
    // `password`; a plain one ignores it. Results: 1 read; -1 no such entry, cannot be opened,
    // wrong or missing password, unsupported method or too large; -109 short or corrupt data
    // (including a CRC mismatch).
    std::int32_t read(const std::string& name, const std::string& password, Entry& out);

private:
    void* handle_ = nullptr;  // unzFile
};
