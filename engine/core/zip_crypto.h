// Traditional PKWARE zip decryption ("ZipCrypto").
//
// The minizip we build against reads archives but cannot decrypt them, so encrypted entries
// are read raw and decrypted here: three 32-bit keys seeded from the password, a 12-byte
// encryption header whose last byte checks the password, then the entry's compressed bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class KCZipDecrypter {
public:
    static constexpr std::size_t kHeaderBytes = 12;

    explicit KCZipDecrypter(const std::string& password);

    // Decrypts the 12-byte header in place and compares its last byte with `checkByte` (the
    // high byte of the entry's CRC, or of its DOS time when the sizes follow the data).
    // False means a wrong password (a right one passes; a wrong one slips through 1 in 256).
    bool checkHeader(std::uint8_t* header, std::uint8_t checkByte);

    void decrypt(std::uint8_t* bytes, std::size_t count);

private:
    std::uint8_t keystreamByte() const;
    void update(std::uint8_t plain);

    std::uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};
