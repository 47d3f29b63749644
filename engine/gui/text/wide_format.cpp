/*
 * Formats UTF-16 text printf-style by walking the format once and passing each directive to an
 * argument source: VaSource reads a va_list as the format says, CheckedSource reads tagged
 * arguments and refuses any that do not match. Flags, width and precision are gathered into a
 * narrow printf head; numbers are rendered by snprintf and widened unit by unit, while strings and
 * characters are padded here. The length is compared with the capacity after each append, and
 * going over it empties the output and returns false.
 */
#include "engine/gui/text/wide_format.h"

#include <climits>
#include <cstdio>
#include <string_view>

namespace KEZ {

namespace {

enum class Length { none, hh, h, l, ll, big };

// Widths and precisions stop growing here: far beyond any capacity, far below overflow.
constexpr int kFieldLimit = 1 << 24;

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
    // A null buffer makes snprintf return the length it needs; the second call writes exactly that
    // plus the terminator. A result of 0 or an error appends nothing.
    const int size = std::snprintf(nullptr, 0, format.c_str(), value);
    if (size <= 0) return;
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), value);
    appendNarrow(out, text.c_str());
}

// Width and precision count UTF-16 units and padding is always spaces, so a '0' flag has no effect
// here: "%-4.2s" of "abc" gives "ab  ".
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

// Digits past the limit are still consumed so the parse stays in step: "99999999999" stops growing
// at 99999999, the first value at or above 1 << 24.
int readField(const char16_t*& p) {
    int value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        if (value < kFieldLimit) value = value * 10 + (*p - u'0');
    }
    return value;
}

// The arguments of a plain variadic call: taken as the format says.
class VaSource {
public:
    // Every read succeeds: a va_list cannot tell what was passed, so the format alone decides each
    // type.
    explicit VaSource(va_list& ap) : ap_(ap) {}
    bool star(int& value) {
        value = va_arg(ap_, int);
        return true;
    }
    bool signedValue(Length length, long long& value) {
        // Anything shorter than long is read as int, as promotion passes it; h and hh narrowing
        // happens later in formatWith.
        value = length == Length::ll ? va_arg(ap_, long long) : length == Length::l ? va_arg(ap_, long) : va_arg(ap_, int);
        return true;
    }
    bool unsignedValue(Length length, unsigned long long& value) {
        value = length == Length::ll  ? va_arg(ap_, unsigned long long)
                : length == Length::l ? va_arg(ap_, unsigned long)
                                      : va_arg(ap_, unsigned int);
        return true;
    }
    bool realValue(Length length, double& value) {
        // L reads a long double and narrows it, so it is rendered with double precision.
        value = length == Length::big ? static_cast<double>(va_arg(ap_, long double)) : va_arg(ap_, double);
        return true;
    }
    bool unit(char16_t& value) {
        value = static_cast<char16_t>(va_arg(ap_, int));
        return true;
    }
    bool text(const char16_t*& value) {
        value = va_arg(ap_, const char16_t*);
        return true;
    }
    bool pointer(void*& value) {
        value = va_arg(ap_, void*);
        return true;
    }

private:
    va_list& ap_;
};

// Arguments whose kinds are known: one is taken only by a conversion that fits it.
class CheckedSource {
public:
    // A read checks the next argument's kind and advances only when it is taken, so a refused
    // argument stays next for later directives.
    explicit CheckedSource(std::span<const KSFormatArg> args) : args_(args) {}
    bool star(int& value) {
        const KSFormatArg* a = peek();
        if (a == nullptr || (a->kind != KSFormatArg::Kind::Signed && a->kind != KSFormatArg::Kind::Unsigned)) {
            return false;
        }
        // An unsigned width is clamped to INT_MAX first, so a huge value cannot wrap negative and
        // turn into left alignment.
        const long long v = a->kind == KSFormatArg::Kind::Signed
                                ? a->integer
                                : static_cast<long long>(a->natural > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : a->natural);
        value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
        ++next_;
        return true;
    }
    // The length is ignored: signed, unsigned and unit arguments all pass, and h or hh narrowing
    // is applied afterwards.
    bool signedValue(Length, long long& value) {
        const KSFormatArg* a = integral();
        if (a == nullptr) return false;
        value = a->integer;
        ++next_;
        return true;
    }
    bool unsignedValue(Length, unsigned long long& value) {
        const KSFormatArg* a = integral();
        if (a == nullptr) return false;
        value = a->natural;
        ++next_;
        return true;
    }
    bool realValue(Length, double& value) {
        const KSFormatArg* a = peek();
        if (a == nullptr || a->kind != KSFormatArg::Kind::Real) return false;
        value = a->real;
        ++next_;
        return true;
    }
    bool unit(char16_t& value) {
        const KSFormatArg* a = integral();
        if (a == nullptr) return false;
        // A signed -1 carries a natural of 2^64-1, so it becomes the unit 0xFFFF.
        value = static_cast<char16_t>(a->natural);
        ++next_;
        return true;
    }
    bool text(const char16_t*& value) {
        const KSFormatArg* a = peek();
        if (a == nullptr || a->kind != KSFormatArg::Kind::Text) return false;
        value = a->text;
        ++next_;
        return true;
    }
    // With this source %p and %n always stay in the output as written.
    bool pointer(void*&) { return false; }  // nothing of a translation reads raw addresses

private:
    const KSFormatArg* peek() const { return next_ < args_.size() ? &args_[next_] : nullptr; }
    // Unit arguments count as integers here, so %d of a unit prints its code, while star refuses
    // them.
    const KSFormatArg* integral() const {
        const KSFormatArg* a = peek();
        if (a == nullptr || a->kind == KSFormatArg::Kind::Real || a->kind == KSFormatArg::Kind::Text) return nullptr;
        return a;
    }
    std::span<const KSFormatArg> args_;
    std::size_t next_ = 0;
};

// Precision lengthens only numeric output; %s is truncated by it and %c ignores it.
bool numeric(char16_t conversion) {
    switch (conversion) {
        case u'd': case u'i': case u'u': case u'o': case u'x': case u'X':
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
        case u'p':
            return true;
        default:
            return false;
    }
}

bool fail(std::u16string& out) {
    out.clear();
    return false;
}

template <class Source>
bool formatWith(std::u16string& out, std::size_t capacity, const char16_t* format, Source& source) {
    out.clear();
    if (format == nullptr) return true;
    for (const char16_t* p = format; *p != u'\0'; ++p) {
        if (*p != u'%') {
            out += *p;
            // Comparing after each append stops a long literal run at one unit over, and the check
            // at the end turns that into failure.
            if (out.size() > capacity) break;
            continue;
        }
        const char16_t* start = p;
        ++p;
        if (*p == u'%') {
            out += u'%';
            if (out.size() > capacity) break;
            continue;
        }
        bool taken = true;  // every argument the directive needs was there and fitted
        Directive directive;
        for (; *p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0'; ++p) {
            // Every flag goes into the head for snprintf; only '-' also matters to appendPadded.
            directive.leftAlign = directive.leftAlign || *p == u'-';
            directive.head += static_cast<char>(*p);
        }
        // A star width is read before the precision and the value, the order printf takes
        // arguments in.
        if (*p == u'*') {
            int width = 0;
            taken = source.star(width);
            // A negative star width means left alignment by its magnitude: -5 adds "-" to the head
            // and leaves width 5; INT_MIN cannot be negated in an int, so it becomes INT_MAX.
            if (width < 0) {
                directive.leftAlign = true;
                directive.head += '-';
                width = width == INT_MIN ? INT_MAX : -width;
            }
            directive.width = width;
            ++p;
        } else if (*p >= u'0' && *p <= u'9') {
            directive.width = readField(p);
        }
        if (*p == u'.') {
            ++p;
            directive.precision = 0;
            if (*p == u'*') {
                int precision = 0;
                // After a failed star read nothing more is taken, so the remaining arguments keep
                // their places.
                taken = taken && source.star(precision);
                directive.precision = precision;  // negative: as if none was given
                ++p;
            } else {
                directive.precision = readField(p);
            }
        }
        // Repeated letters build hh and ll; any other letter ends the scan and is taken as the
        // conversion.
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
        const char16_t conversion = *p;
        if (conversion == u'\0') {
            // The loop's increment then lands on the terminator and ends the walk, so the trailing
            // "%" and anything parsed after it are dropped.
            --p;  // a lone '%' at the end
            continue;
        }
        // A field wider than what is left can never fit: fail before building it.
        const std::size_t room = capacity - out.size();
        const bool tooWide = directive.width > 0 && static_cast<std::size_t>(directive.width) > room;
        const bool tooPrecise = numeric(conversion) && directive.precision > 0 &&
                                static_cast<std::size_t>(directive.precision) > room;
        // Width and precision enter the head only now, after star reading and clamping, so
        // snprintf never sees a '*'.
        if (directive.width >= 0) directive.head += std::to_string(directive.width);
        if (directive.precision >= 0) directive.head += "." + std::to_string(directive.precision);

        switch (conversion) {
            case u'd':
            case u'i': {
                long long v = 0;
                // The argument is read before the size checks, so a refused argument ends in the
                // literal text below rather than in failure.
                if (!taken || !source.signedValue(directive.length, v)) {
                    taken = false;
                    break;
                }
                if (tooWide || tooPrecise) return fail(out);
                // %hhd of 300 prints 44: the widened value is narrowed as a signed char would hold
                // it.
                if (directive.length == Length::h) v = static_cast<short>(v);
                if (directive.length == Length::hh) v = static_cast<signed char>(v);
                appendNumber(out, directive, "lld", v);
                break;
            }
            case u'u':
            case u'o':
            case u'x':
            case u'X': {
                unsigned long long v = 0;
                if (!taken || !source.unsignedValue(directive.length, v)) {
                    taken = false;
                    break;
                }
                if (tooWide || tooPrecise) return fail(out);
                // %hu of 70000 prints 4464, the value as an unsigned short holds it.
                if (directive.length == Length::h) v = static_cast<unsigned short>(v);
                if (directive.length == Length::hh) v = static_cast<unsigned char>(v);
                // Keeping the conversion letter gives o, x and X their own base and case with an
                // ll length.
                const char text[] = {'l', 'l', static_cast<char>(conversion), '\0'};
                appendNumber(out, directive, text, v);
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
                double v = 0.0;
                if (!taken || !source.realValue(directive.length, v)) {
                    taken = false;
                    break;
                }
                if (tooWide || tooPrecise) return fail(out);
                const char text[] = {static_cast<char>(conversion), '\0'};
                appendNumber(out, directive, text, v);
                break;
            }
            case u'c': {
                char16_t unit = 0;
                if (!taken || !source.unit(unit)) {
                    taken = false;
                    break;
                }
                if (tooWide) return fail(out);
                // Precision is dropped so "%.0c" still prints its unit.
                directive.precision = -1;
                appendPadded(out, directive, std::u16string_view(&unit, 1));
                break;
            }
            case u's': {
                const char16_t* text = nullptr;
                if (!taken || !source.text(text)) {
                    taken = false;
                    break;
                }
                if (tooWide) return fail(out);
                // A null string prints as "(null)" instead of being read.
                appendPadded(out, directive, text != nullptr ? std::u16string_view(text) : u"(null)");
                break;
            }
            case u'p':
            case u'n': {
                void* pointer = nullptr;
                if (!taken || !source.pointer(pointer)) {
                    taken = false;
                    break;
                }
                if (conversion == u'n') break;  // never written through
                if (tooWide) return fail(out);
                appendNumber(out, directive, "p", pointer);
                break;
            }
            default:
                // An unknown conversion is copied as '%' and its letter; flags, width and
                // precision before it are not written.
                out += u'%';
                out += conversion;
                break;
        }
        // What could not be taken from the arguments stays visible as it was written.
        if (!taken) out.append(start, static_cast<std::size_t>(p - start) + 1);
        if (out.size() > capacity) break;
    }
    // Every break above leaves the output over the capacity, so each early stop ends here with
    // nothing kept.
    if (out.size() > capacity) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

bool formatWide(std::u16string& out, std::size_t capacity, const char16_t* format, va_list args) {
    va_list ap;
    // The copy is what gets walked, so the list passed in is not advanced here.
    va_copy(ap, args);
    VaSource source(ap);
    const bool ok = formatWith(out, capacity, format, source);
    va_end(ap);
    return ok;
}

bool formatWideArgs(std::u16string& out, std::size_t capacity, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = formatWide(out, capacity, format, args);
    va_end(args);
    return ok;
}

// The span is read in order and only by conversions whose kinds match, so no directive can read
// past the arguments given.
bool formatWideChecked(std::u16string& out, std::size_t capacity, const char16_t* format,
                       std::span<const KSFormatArg> args) {
    CheckedSource source(args);
    return formatWith(out, capacity, format, source);
}

}  // namespace KEZ
