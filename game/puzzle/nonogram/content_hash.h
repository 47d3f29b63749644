// A short fingerprint of a file's bytes: saved progress on a puzzle is tied to it, so that an
// edited or replaced file starts over instead of showing progress that no longer fits.
#pragma once

#include <string>
#include <string_view>

// The FNV-1a 64-bit hash of `bytes`, as 16 lower-case hexadecimal digits.
std::string contentHash(std::string_view bytes);
