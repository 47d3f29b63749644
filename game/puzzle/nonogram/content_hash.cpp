/*
 * Hashes the bytes one at a time, xor then multiply, into 64 bits, written as 16 zero-padded
 * lower-case hex digits.
 */
#include "game/puzzle/nonogram/content_hash.h"

#include <cstdint>
#include <cstdio>

std::string contentHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
