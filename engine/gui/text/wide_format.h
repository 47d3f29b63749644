// printf-style formatting of UTF-16 text with a size limit, for text drawn by the fonts.
//
// The usual conversions work (%d %i %u %x %X %o %c %f %e %g %p %%, flags, width, precision,
// length modifiers); %s takes a UTF-16 string (const char16_t*), %c a UTF-16 unit. %n is
// ignored: formatting never writes through an argument.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace KEZ {

// Formats into `out`. False (and `out` empty) when the result would be longer than
// `capacity` code units.
bool formatWide(std::u16string& out, std::size_t capacity, const char16_t* format, va_list args);
bool formatWideArgs(std::u16string& out, std::size_t capacity, const char16_t* format, ...);

}  // namespace KEZ
