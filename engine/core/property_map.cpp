#include "engine/core/property_map.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// ---- Text to number -----------------------------------------------------------------------------
// The way a decimal stream extraction reads it: skip leading white space, take
// the longest number prefix, ignore the rest; 0 when there is no number; saturate on overflow.

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct SignedDigits {
    bool negative = false;
    const char* begin = nullptr;  // first digit
    const char* end = nullptr;    // one past the last digit (== begin when there is none)
};

SignedDigits scanSignedDigits(const std::string& text) {
    const char* p = text.c_str();
    while (isSpace(*p)) ++p;
    SignedDigits out;
    if (*p == '+' || *p == '-') {
        out.negative = (*p == '-');
        ++p;
    }
    out.begin = p;
    while (isDigit(*p)) ++p;
    out.end = p;
    return out;
}

// Magnitude of the digits, saturated at `limit`.
std::uint64_t magnitude(const SignedDigits& digits, std::uint64_t limit) {
    std::uint64_t value = 0;
    for (const char* p = digits.begin; p != digits.end; ++p) {
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        if (value > limit) return limit + 1;
    }
    return value;
}

std::int32_t parseInt(const std::string& text) {
    const SignedDigits digits = scanSignedDigits(text);
    if (digits.begin == digits.end) return 0;
    constexpr std::uint64_t kMaxMagnitude = 2147483648ull;  // |INT32_MIN|
    const std::uint64_t value = magnitude(digits, kMaxMagnitude);
    if (digits.negative) {
        if (value >= kMaxMagnitude) return std::numeric_limits<std::int32_t>::min();
        return -static_cast<std::int32_t>(value);
    }
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

std::uint32_t parseUInt(const std::string& text) {
    const SignedDigits digits = scanSignedDigits(text);
    if (digits.begin == digits.end) return 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t value = magnitude(digits, kMax);
    if (value > kMax) return std::numeric_limits<std::uint32_t>::max();
    // Like an unsigned stream extraction, a minus sign negates modulo 2^32 ("-1" -> 4294967295).
    const auto result = static_cast<std::uint32_t>(value);
    return digits.negative ? static_cast<std::uint32_t>(0u - result) : result;
}

float parseFloat(const std::string& text) {
    const char* p = text.c_str();
    while (isSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    // A number starts with a digit or a point followed by a digit; words such as "inf",
    // "nan" or "true" are not numbers here.
    if (!(isDigit(*p) || (*p == '.' && isDigit(p[1])))) return 0.0f;
    const char* end = text.c_str() + text.size();
    double value = 0.0;
    const auto [stop, error] = std::from_chars(p, end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too large saturates, too small becomes zero; the exponent's sign tells which.
        bool tiny = false;
        for (const char* q = p; q != stop; ++q) {
            if ((*q == 'e' || *q == 'E') && q + 1 != stop && q[1] == '-') tiny = true;
        }
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        return 0.0f;
    }
    if (value > std::numeric_limits<float>::max()) value = std::numeric_limits<float>::max();
    const auto result = static_cast<float>(value);
    return negative ? -result : result;
}

// Text to vector: split at every single space; with two tokens or more, x and y are the
// leading numbers of the first two tokens (C library rules, 0 when there is none).
KS_VECTOR2 parseVector(const std::string& text) {
    std::vector<std::string> tokens;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto space = text.find(' ', start);
        if (space == std::string::npos) {
            tokens.push_back(text.substr(start));
            break;
        }
        tokens.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    if (tokens.size() < 2) return {};
    return {static_cast<float>(std::strtod(tokens[0].c_str(), nullptr)),
            static_cast<float>(std::strtod(tokens[1].c_str(), nullptr))};
}

// ---- Float to integer views ---------------------------------------------------------------------
// Truncation toward zero. Values the target cannot hold (and NaN) give
// the "integer indefinite" value of x86 conversions instead of undefined behaviour.

std::int32_t truncateToInt(float value) {
    if (!(value > -2147483649.0f && value < 2147483648.0f)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

std::uint32_t truncateToUIntLow(float value) {
    constexpr float kTwo63 = 9223372036854775808.0f;
    if (!(value >= -kTwo63 && value < kTwo63)) return 0;  // low half of INT64_MIN
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

std::string formatGeneral(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

// ---- KCProperty ---------------------------------------------------------------------------------

KCProperty::KCProperty(const KCProperty& other)
    : asInt(other.asInt),
      asUInt(other.asUInt),
      asFloat(other.asFloat),
      asString(other.asString),
      asVector(other.asVector) {}

KCProperty& KCProperty::operator=(const KCProperty& other) {
    asInt = other.asInt;
    asUInt = other.asUInt;
    asFloat = other.asFloat;
    asString = other.asString;
    asVector = other.asVector;
    return *this;
}

void KCProperty::setBool(bool value) {
    asInt = value ? 1 : 0;
    asUInt = value ? 1u : 0u;
    asFloat = value ? 1.0f : 0.0f;
    asString = value ? "1" : "0";
    asVector = {};
}

void KCProperty::setInt(std::int32_t value) {
    asInt = value;
    asUInt = static_cast<std::uint32_t>(value);
    asFloat = static_cast<float>(value);
    asString = std::to_string(value);
    asVector = {};
    notifyOwner();
}

void KCProperty::setUInt(std::uint32_t value) {
    asInt = static_cast<std::int32_t>(value);
    asUInt = value;
    asFloat = static_cast<float>(value);
    // The text is the signed reading of the bits, so it reloads into the same bits.
    asString = std::to_string(static_cast<std::int32_t>(value));
    asVector = {};
    notifyOwner();
}

void KCProperty::setFloat(float value) {
    asInt = truncateToInt(value);
    asUInt = truncateToUIntLow(value);
    asFloat = value;
    asString = formatGeneral(value);
    asVector = {};
    notifyOwner();
}

void KCProperty::setString(const std::string& text) {
    asInt = parseInt(text);
    asUInt = parseUInt(text);
    asFloat = parseFloat(text);
    asVector = parseVector(text);
    asString = text;  // last: `text` may be this property's own text
    notifyOwner();
}

void KCProperty::notifyOwner() {
    if (mOwner != nullptr) mOwner->propertyChanged(*this);
}

// ---- KCPropertyMap ------------------------------------------------------------------------------

KCPropertyMap::KCPropertyMap(const KCPropertyMap& other)
    : mEntries(other.mEntries), mListenerData(other.mListenerData), mListener(other.mListener) {
    adoptEntries();
}

KCPropertyMap& KCPropertyMap::operator=(const KCPropertyMap& other) {
    if (this != &other) {
        mEntries = other.mEntries;
        mListenerData = other.mListenerData;
        mListener = other.mListener;
        adoptEntries();
    }
    return *this;
}

KCPropertyMap::KCPropertyMap(KCPropertyMap&& other) noexcept
    : mEntries(std::move(other.mEntries)),
      mListenerData(other.mListenerData),
      mListener(other.mListener) {
    adoptEntries();
}

KCPropertyMap& KCPropertyMap::operator=(KCPropertyMap&& other) noexcept {
    if (this != &other) {
        mEntries = std::move(other.mEntries);
        mListenerData = other.mListenerData;
        mListener = other.mListener;
        adoptEntries();
    }
    return *this;
}

void KCPropertyMap::adoptEntries() {
    for (auto& [key, property] : mEntries) property.mOwner = this;
}

template <typename Setter>
void KCPropertyMap::store(const std::string& key, Setter setter) {
    auto found = mEntries.find(key);
    if (found != mEntries.end()) {
        setter(found->second);  // an existing property: the setter tells the listener
        return;
    }
    KCProperty property;  // no owner yet, so a new key stays silent
    setter(property);
    auto inserted = mEntries.emplace(key, std::move(property)).first;
    inserted->second.mOwner = this;
}

void KCPropertyMap::setBool(const std::string& key, bool value) {
    store(key, [value](KCProperty& p) { p.setBool(value); });
}
void KCPropertyMap::setInt(const std::string& key, std::int32_t value) {
    store(key, [value](KCProperty& p) { p.setInt(value); });
}
void KCPropertyMap::setUInt(const std::string& key, std::uint32_t value) {
    store(key, [value](KCProperty& p) { p.setUInt(value); });
}
void KCPropertyMap::setFloat(const std::string& key, float value) {
    store(key, [value](KCProperty& p) { p.setFloat(value); });
}
void KCPropertyMap::setString(const std::string& key, const std::string& text) {
    store(key, [&text](KCProperty& p) { p.setString(text); });
}

void KCPropertyMap::setListener(std::uintptr_t userData, Listener listener) {
    mListenerData = userData;
    mListener = listener;
}

void KCPropertyMap::propertyChanged(KCProperty& property) {
    if (mListener == nullptr) return;
    for (auto& [key, stored] : mEntries) {
        if (&stored == &property) {
            mListener(mListenerData, key, stored);
            return;
        }
    }
}

KCProperty& KCPropertyMap::find(const std::string& key) {
    auto found = mEntries.find(key);
    if (found != mEntries.end()) return found->second;
    // Zeroed on every miss so one caller's writes never show up on a later miss.
    std::lock_guard<std::mutex> guard(mMisses->lock);
    KCProperty& missing = mMisses->slots[{std::this_thread::get_id(), key}];
    missing = KCProperty();
    return missing;
}

const KCProperty& KCPropertyMap::find(const std::string& key) const {
    static const KCProperty kNeutral;
    auto found = mEntries.find(key);
    return found != mEntries.end() ? found->second : kNeutral;
}

void KCPropertyMap::loadFromXml(const pugi::xml_node& element) {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const std::string key = child.attribute("key").as_string();
        const std::string value = child.attribute("value").as_string();
        if (value == "true") {
            setBool(key, true);
        } else if (value == "false") {
            setBool(key, false);
        } else {
            setString(key, value);
        }
    }
}

void KCPropertyMap::saveToXml(pugi::xml_node& element) const {
    for (const auto& [key, property] : mEntries) {
        pugi::xml_node param = element.append_child("param");
        param.append_attribute("key").set_value(key.c_str());
        param.append_attribute("value").set_value(property.asString.c_str());
    }
}
