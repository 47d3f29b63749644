// printf-style formatting of UTF-16 text with a size limit, for text drawn by the fonts.
//
// The usual conversions work (%d %i %u %x %X %o %c %f %e %g %p %%, flags, width, precision,
// length modifiers); %s takes a UTF-16 string (const char16_t*), %c a UTF-16 unit. %n is
// ignored: formatting never writes through an argument.
//
// Format texts may come from data (translations), so they are not trusted: a width or a
// precision that would make the result longer than the capacity fails the whole call before
// anything that large is built. `formatWideChecked` also knows what each argument is: a
// conversion that asks for something else (or for an argument that is not there) is written
// out as it stands in the format, never read from the wrong argument.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <span>
#include <string>
#include <type_traits>

namespace KEZ {

// Formats into `out`. False (and `out` empty) when the result would be longer than
// `capacity` code units.
bool formatWide(std::u16string& out, std::size_t capacity, const char16_t* format, va_list args);
bool formatWideArgs(std::u16string& out, std::size_t capacity, const char16_t* format, ...);

// One argument of a checked format, with what it is.
struct KSFormatArg {
    enum class Kind { Signed, Unsigned, Real, Text, Unit };
    Kind kind = Kind::Signed;
    long long integer = 0;
    unsigned long long natural = 0;
    double real = 0.0;
    const char16_t* text = nullptr;

    KSFormatArg(char16_t unit) : kind(Kind::Unit), integer(unit), natural(unit) {}
    KSFormatArg(const char16_t* value) : kind(Kind::Text), text(value) {}
    KSFormatArg(const std::u16string& value) : kind(Kind::Text), text(value.c_str()) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char16_t>, int> = 0>
    KSFormatArg(T value) {
        if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            integer = static_cast<long long>(value);
            natural = static_cast<unsigned long long>(integer);
        } else {
            kind = Kind::Unsigned;
            natural = static_cast<unsigned long long>(value);
            integer = static_cast<long long>(natural);
        }
    }
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    KSFormatArg(T value) : kind(Kind::Real), real(static_cast<double>(value)) {}
};

// As formatWide, with arguments whose kinds are known (see above).
bool formatWideChecked(std::u16string& out, std::size_t capacity, const char16_t* format,
                       std::span<const KSFormatArg> args);

}  // namespace KEZ
