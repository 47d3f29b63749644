#include "engine/gui/text/wide_format.h"

#include <cstdio>
#include <string_view>

namespace KEZ {

namespace {

enum class Length { none, hh, h, l, ll, big };

// One conversion's flags, width and precision, as narrow printf text ("%-08.3").
struct Directive {
    std::string head = "%";
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    Length length = Length::none;
};

void appendNarrow(std::u16string& out, const char* text) {
    for (; *text != '\0'; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
}

template <typename T>
void appendNumber(std::u16string& out, const Directive& directive, const char* conversion, T value) {
    const std::string format = directive.head + conversion;
    const int size = std::snprintf(nullptr, 0, format.c_str(), value);
    if (size <= 0) return;
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), value);
    appendNarrow(out, text.c_str());
}

void appendPadded(std::u16string& out, const Directive& directive, std::u16string_view text) {
    if (directive.precision >= 0 && text.size() > static_cast<std::size_t>(directive.precision)) {
        text = text.substr(0, static_cast<std::size_t>(directive.precision));
    }
    const std::size_t pad =
        directive.width > 0 && text.size() < static_cast<std::size_t>(directive.width) ? directive.width - text.size() : 0;
    if (!directive.leftAlign) out.append(pad, u' ');
    out.append(text);
    if (directive.leftAlign) out.append(pad, u' ');
}

}  // namespace

bool formatWide(std::u16string& out, std::size_t capacity, const char16_t* format, va_list args) {
    out.clear();
    if (format == nullptr) return true;
    va_list ap;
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
        Directive directive;
        for (; *p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0'; ++p) {
            directive.leftAlign = directive.leftAlign || *p == u'-';
            directive.head += static_cast<char>(*p);
        }
        if (*p == u'*') {
            directive.width = va_arg(ap, int);
            if (directive.width < 0) {
                directive.leftAlign = true;
                directive.head += '-';
                directive.width = -directive.width;
            }
            ++p;
        } else if (*p >= u'0' && *p <= u'9') {
            directive.width = 0;
            for (; *p >= u'0' && *p <= u'9'; ++p) directive.width = directive.width * 10 + (*p - u'0');
        }
        if (directive.width >= 0) directive.head += std::to_string(directive.width);
        if (*p == u'.') {
            ++p;
            directive.precision = 0;
            if (*p == u'*') {
                directive.precision = va_arg(ap, int);
                ++p;
            } else {
                for (; *p >= u'0' && *p <= u'9'; ++p) directive.precision = directive.precision * 10 + (*p - u'0');
            }
            if (directive.precision >= 0) directive.head += "." + std::to_string(directive.precision);
        }
        for (;; ++p) {
            if (*p == u'h') {
                directive.length = directive.length == Length::h ? Length::hh : Length::h;
            } else if (*p == u'l') {
                directive.length = directive.length == Length::l ? Length::ll : Length::l;
            } else if (*p == u'z' || *p == u'j' || *p == u't') {
                directive.length = Length::ll;  // all 64-bit here
            } else if (*p == u'L') {
                directive.length = Length::big;
            } else {
                break;
            }
        }
        switch (*p) {
            case u'd':
            case u'i': {
                long long v = directive.length == Length::ll  ? va_arg(ap, long long)
                              : directive.length == Length::l ? va_arg(ap, long)
                                                         : va_arg(ap, int);
                if (directive.length == Length::h) v = static_cast<short>(v);
                if (directive.length == Length::hh) v = static_cast<signed char>(v);
                appendNumber(out, directive, "lld", v);
                break;
            }
            case u'u':
            case u'o':
            case u'x':
            case u'X': {
                unsigned long long v = directive.length == Length::ll  ? va_arg(ap, unsigned long long)
                                       : directive.length == Length::l ? va_arg(ap, unsigned long)
                                                                  : va_arg(ap, unsigned int);
                if (directive.length == Length::h) v = static_cast<unsigned short>(v);
                if (directive.length == Length::hh) v = static_cast<unsigned char>(v);
                const char conversion[] = {'l', 'l', static_cast<char>(*p), '\0'};
                appendNumber(out, directive, conversion, v);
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
                const double v = directive.length == Length::big ? static_cast<double>(va_arg(ap, long double))
                                                            : va_arg(ap, double);
                const char conversion[] = {static_cast<char>(*p), '\0'};
                appendNumber(out, directive, conversion, v);
                break;
            }
            case u'c': {
                const char16_t unit = static_cast<char16_t>(va_arg(ap, int));
                directive.precision = -1;
                appendPadded(out, directive, std::u16string_view(&unit, 1));
                break;
            }
            case u's': {
                const char16_t* text = va_arg(ap, const char16_t*);
                appendPadded(out, directive, text != nullptr ? std::u16string_view(text) : u"(null)");
                break;
            }
            case u'p':
                appendNumber(out, directive, "p", va_arg(ap, void*));
                break;
            case u'n':
                (void)va_arg(ap, void*);  // never written through
                break;
            case u'\0':
                --p;  // a lone '%' at the end
                break;
            default:
                out += u'%';
                out += *p;
                break;
        }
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
