#include "engine/core/zip_crypto.h"

#include <zlib.h>

namespace {

// One byte of the zip CRC-32 (the same polynomial zlib uses), without zlib's pre- and
// post-inversion: the key schedule feeds raw register values through it.
std::uint32_t crcByte(std::uint32_t crc, std::uint8_t byte) {
    static const z_crc_t* table = get_crc_table();
    return table[(crc ^ byte) & 0xffu] ^ (crc >> 8);
}

}  // namespace

KCZipDecrypter::KCZipDecrypter(const std::string& password) {
    for (unsigned char c : password) {
        update(c);
    }
}

std::uint8_t KCZipDecrypter::keystreamByte() const {
    const std::uint32_t temp = (keys_[2] & 0xffffu) | 2u;
    return static_cast<std::uint8_t>(((temp * (temp ^ 1u)) >> 8) & 0xffu);
}

void KCZipDecrypter::update(std::uint8_t plain) {
    keys_[0] = crcByte(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xffu)) * 134775813u + 1u;
    keys_[2] = crcByte(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
}

void KCZipDecrypter::decrypt(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ keystreamByte());
        update(bytes[i]);
    }
}

bool KCZipDecrypter::checkHeader(std::uint8_t* header, std::uint8_t checkByte) {
    decrypt(header, kHeaderBytes);
    return header[kHeaderBytes - 1] == checkByte;
}
