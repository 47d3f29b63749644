/*
 * Formats a printf-style UTF-16 format into a std::u16string, walking it one code unit at a time.
 * Literal units are copied as they are. Each conversion is parsed into a Spec whose head collects
 * flags, width and precision as narrow printf text. Numbers and pointers go through snprintf in
 * appendNumber and are then widened, while %c and %s are padded by hand in appendPadded. Output
 * over capacity code units is cleared and false is returned.
 */
#include "engine/gui/wide_format.h"

#include <cstdio>
#include <string_view>

namespace KEZ {

namespace {

// Length modifier read from the format; z, j and t all map to ll, and L selects long double for
// the floating conversions.
enum class Length { none, hh, h, l, ll, big };

// One conversion's flags, width and precision, as narrow printf text ("%-08.3").
struct Spec {
    std::string head = "%";
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    Length length = Length::none;
};

// Widens each byte through unsigned char, so bytes 128 to 255 become units 128 to 255 rather than
// negative values.
void appendNarrow(std::u16string& out, const char* text) {
    for (; *text != '\0'; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
}

template <typename T>
void appendNumber(std::u16string& out, const Spec& spec, const char* conversion, T value) {
    // Two passes: snprintf with a null buffer only measures, then the real call writes into a
    // buffer one longer for the terminator. Example: head "%5" plus "lld" with 42 measures 5 and
    // yields "   42". A non-positive size appends nothing.
    const std::string format = spec.head + conversion;
    const int size = std::snprintf(nullptr, 0, format.c_str(), value);
    if (size <= 0) return;
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), value);
    appendNarrow(out, text.c_str());
}

// Strings are padded here because snprintf cannot take UTF-16 text. Precision cuts the text to
// that many code units, then spaces fill up to width, on the right when left-aligned. Example:
// width 5 and "ab" give "   ab"; the '0' flag has no effect.
void appendPadded(std::u16string& out, const Spec& spec, std::u16string_view text) {
    if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision)) {
        text = text.substr(0, static_cast<std::size_t>(spec.precision));
    }
    const std::size_t pad =
        spec.width > 0 && text.size() < static_cast<std::size_t>(spec.width) ? spec.width - text.size() : 0;
    if (!spec.leftAlign) out.append(pad, u' ');
    out.append(text);
    if (spec.leftAlign) out.append(pad, u' ');
}

}  // namespace

bool formatWide(std::u16string& out, std::size_t capacity, const char16_t* format, va_list args) {
    out.clear();
    if (format == nullptr) return true;
    va_list ap;
    // Works on a copy, so the caller's va_list is left for the caller to end; the va_arg calls
    // below read from ap in the order the conversions appear.
    va_copy(ap, args);
    for (const char16_t* p = format; *p != u'\0'; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        ++p;
        if (*p == u'%') {
            out += u'%';
            continue;
        }
        Spec spec;
        // Flags are copied into head unchanged; '-' is also tracked because appendPadded needs it.
        for (; *p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0'; ++p) {
            spec.leftAlign = spec.leftAlign || *p == u'-';
            spec.head += static_cast<char>(*p);
        }
        if (*p == u'*') {
            spec.width = va_arg(ap, int);
            // A negative width from '*' means left alignment with its absolute value, so -6
            // becomes '-' plus width 6.
            if (spec.width < 0) {
                spec.leftAlign = true;
                spec.head += '-';
                spec.width = -spec.width;
            }
            ++p;
        } else if (*p >= u'0' && *p <= u'9') {
            spec.width = 0;
            for (; *p >= u'0' && *p <= u'9'; ++p) spec.width = spec.width * 10 + (*p - u'0');
        }
        if (spec.width >= 0) spec.head += std::to_string(spec.width);
        if (*p == u'.') {
            ++p;
            spec.precision = 0;
            if (*p == u'*') {
                spec.precision = va_arg(ap, int);
                ++p;
            } else {
                for (; *p >= u'0' && *p <= u'9'; ++p) spec.precision = spec.precision * 10 + (*p - u'0');
            }
            if (spec.precision >= 0) spec.head += "." + std::to_string(spec.precision);
        }
        for (;; ++p) {
            if (*p == u'h') {
                spec.length = spec.length == Length::h ? Length::hh : Length::h;
            } else if (*p == u'l') {
                spec.length = spec.length == Length::l ? Length::ll : Length::l;
            } else if (*p == u'z' || *p == u'j' || *p == u't') {
                spec.length = Length::ll;  // all 64-bit here
            } else if (*p == u'L') {
                spec.length = Length::big;
            } else {
                break;
            }
        }
        switch (*p) {
            case u'd':
            case u'i': {
                // Signed values are always printed with "lld"; h and hh truncate after reading an
                // int, so 70000 under %hd prints 4464.
                long long v = spec.length == Length::ll  ? va_arg(ap, long long)
                              : spec.length == Length::l ? va_arg(ap, long)
                                                         : va_arg(ap, int);
                if (spec.length == Length::h) v = static_cast<short>(v);
                if (spec.length == Length::hh) v = static_cast<signed char>(v);
                appendNumber(out, spec, "lld", v);
                break;
            }
            case u'u':
            case u'o':
            case u'x':
            case u'X': {
                unsigned long long v = spec.length == Length::ll  ? va_arg(ap, unsigned long long)
                                       : spec.length == Length::l ? va_arg(ap, unsigned long)
                                                                  : va_arg(ap, unsigned int);
                if (spec.length == Length::h) v = static_cast<unsigned short>(v);
                if (spec.length == Length::hh) v = static_cast<unsigned char>(v);
                const char conversion[] = {'l', 'l', static_cast<char>(*p), '\0'};
                appendNumber(out, spec, conversion, v);
                break;
            }
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G':
            case u'a':
            case u'A': {
                // A long double is narrowed to double, because the format passed on to snprintf
                // carries no L.
                const double v = spec.length == Length::big ? static_cast<double>(va_arg(ap, long double))
                                                            : va_arg(ap, double);
                const char conversion[] = {static_cast<char>(*p), '\0'};
                appendNumber(out, spec, conversion, v);
                break;
            }
            case u'c': {
                const char16_t unit = static_cast<char16_t>(va_arg(ap, int));
                // Precision does not apply to %c, so it is dropped before padding.
                spec.precision = -1;
                appendPadded(out, spec, std::u16string_view(&unit, 1));
                break;
            }
            case u's': {
                const char16_t* text = va_arg(ap, const char16_t*);
                appendPadded(out, spec, text != nullptr ? std::u16string_view(text) : u"(null)");
                break;
            }
            case u'p':
                appendNumber(out, spec, "p", va_arg(ap, void*));
                break;
            case u'n':
                (void)va_arg(ap, void*);  // never written through
                break;
            case u'\0':
                // Steps back onto the terminator so that the loop's ++p does not run past the end.
                --p;  // a lone '%' at the end
                break;
            default:
                // An unknown conversion is copied through with its '%', but the flags and width
                // already parsed are lost.
                out += u'%';
                out += *p;
                break;
        }
        // This check runs only after a conversion; literal text is caught by the check after the
        // loop.
        if (out.size() > capacity) break;
    }
    va_end(ap);
    if (out.size() > capacity) {
        out.clear();
        return false;
    }
    return true;
}

bool formatWideArgs(std::u16string& out, std::size_t capacity, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = formatWide(out, capacity, format, args);
    va_end(args);
    return ok;
}

}  // namespace KEZ
