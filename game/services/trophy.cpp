/*
 * Reads trophies and their conditions from XML and tests the values the game reports against them.
 * The list builds a G_TROPHY from each element and refuses entries that are nameless, duplicated
 * or have an unreadable or negative bonus. The game then calls checkTrophy with a KCTrophyValue.
 * G_TROPHY::test asks its single condition how far the value meets it, and a trophy earned by that
 * call is announced on the message bus. After loading, the earned flags are the only state that
 * changes; clearEarned resets them.
 */
#include "game/services/trophy.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "engine/core/repository.h"
#include "engine/gui/bots/broadcaster.h"

namespace {

// An empty text stops at its terminator and reads as false.
bool firstCharTrue(const char* text) {
    const char c = text[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// A whole number, blanks around it allowed (a hand-edited " 50 " is 50).
bool readWhole(const char* text, long long low, long long high, long long& out) {
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    while (end != nullptr && end != text && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // errno catches values beyond long long; low and high then narrow to the caller's range, so
    // "-1" fails for a uint.
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

std::int32_t typeOf(const std::string& text) {
    if (text == "float") return KTrophyValueType::kFloat;
    if (text == "int") return KTrophyValueType::kInt;
    if (text == "uint") return KTrophyValueType::kUInt;
    // Any other text, "bool" or a misspelling alike, gives a bool condition.
    return KTrophyValueType::kBool;
}

std::int32_t operatorOf(const std::string& text) {
    if (text == ">") return KTrophyOperator::kGreater;
    if (text == "<") return KTrophyOperator::kLess;
    if (text == "==") return KTrophyOperator::kEqual;
    if (text == "!=") return KTrophyOperator::kNotEqual;
    if (text == "<=") return KTrophyOperator::kAtMost;
    // ">=" and any unrecognised text both give kAtLeast.
    return KTrophyOperator::kAtLeast;
}

template <class T>
double compare(std::int32_t op, T v, T c) {
    switch (op) {
        case KTrophyOperator::kGreater: return v > c ? 1.0 : 0.0;
        case KTrophyOperator::kLess: return v < c ? 1.0 : 0.0;
        case KTrophyOperator::kNotEqual: return v != c ? 1.0 : 0.0;
        case KTrophyOperator::kAtMost: return v <= c ? 1.0 : 0.0;
        default: break;
    }
    // "==" and ">=" measure how far the value has come towards the threshold.
    if (c == T{}) return v >= T{} ? 1.0 : 0.0;
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(v) / static_cast<double>(c);
    } else {
        // In 64 bits: the lowest int divided by -1 has no 32-bit result.
        using Wide = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
        // Whole numbers divide before the conversion: 3 towards a threshold of 5 gives 0 rather
        // than 0.6, and 7 towards 5 gives 1.
        return static_cast<double>(static_cast<Wide>(v) / static_cast<Wide>(c));
    }
}

}  // namespace

KCTrophyValue KCTrophyValue::ofCount(std::int64_t v) {
    KCTrophyValue r;
    // -3 gives int -3 and uint 0; 5000000000 gives INT32_MAX in both fields.
    const std::int64_t clamped = std::max<std::int64_t>(std::min<std::int64_t>(v, INT32_MAX), INT32_MIN);
    r.intValue = static_cast<std::int32_t>(clamped);
    r.uintValue = clamped < 0 ? 0u : static_cast<std::uint32_t>(clamped);
    r.types = (1u << KTrophyValueType::kInt) | (1u << KTrophyValueType::kUInt);
    return r;
}

bool KCTrophyCondition::load(const pugi::xml_node& element) {
    const pugi::xml_attribute type = element.attribute("value_type");
    const pugi::xml_attribute value = element.attribute("value");
    const pugi::xml_attribute op = element.attribute("operator");
    // The name may be absent and is then empty, which only a value with an empty name matches.
    if (!type || !value || !op) return false;
    name = element.attribute("name").value();
    valueType = typeOf(type.value());
    this->op = operatorOf(op.value());
    const char* text = value.value();
    long long whole = 0;
    switch (valueType) {
        case KTrophyValueType::kFloat: {
            char* end = nullptr;
            // strtod accepts leading blanks, but the end check refuses trailing text. Infinities,
            // NaN and magnitudes beyond the float range fail, so the narrowing below stays finite.
            const double read = std::strtod(text, &end);
            if (end == text || *end != '\0' || !std::isfinite(read) ||
                std::fabs(read) > std::numeric_limits<float>::max()) {
                return false;
            }
            floatValue = static_cast<float>(read);
            return true;
        }
        case KTrophyValueType::kInt:
            if (!readWhole(text, INT32_MIN, INT32_MAX, whole)) return false;
            intValue = static_cast<std::int32_t>(whole);
            return true;
        case KTrophyValueType::kUInt:
            if (!readWhole(text, 0, UINT32_MAX, whole)) return false;
            uintValue = static_cast<std::uint32_t>(whole);
            return true;
        default:
            // A bool threshold always loads: any text, the empty one included, is read by its
            // first character.
            boolValue = firstCharTrue(text);
            return true;
    }
}

double KCTrophyCondition::evaluate(const KCTrophyValue& v) const {
    // A value reported for another name never meets the condition, whatever its fields hold.
    if (name != v.name) return 0.0;
    switch (valueType) {
        case KTrophyValueType::kFloat: return compare(op, v.floatValue, floatValue);
        case KTrophyValueType::kInt: return compare(op, v.intValue, intValue);
        case KTrophyValueType::kUInt: return compare(op, v.uintValue, uintValue);
        default: break;
    }
    // Bools order false before true. "==" and ">=" both reach the default and need equality, so
    // ">= true" is met only by true and ">= false" only by false.
    const bool a = v.boolValue;
    const bool c = boolValue;
    switch (op) {
        case KTrophyOperator::kGreater: return a > c ? 1.0 : 0.0;
        case KTrophyOperator::kLess: return a < c ? 1.0 : 0.0;
        case KTrophyOperator::kNotEqual: return a != c ? 1.0 : 0.0;
        case KTrophyOperator::kAtMost: return a <= c ? 1.0 : 0.0;
        default: return a == c ? 1.0 : 0.0;
    }
}

namespace KEZ {

G_TROPHY::G_TROPHY(const pugi::xml_node& element) {
    name = element.attribute("name").value();
    gcId = element.attribute("gc_id").value();
    desc = element.attribute("desc").value();
    // The child elements, when present, are loaded after these attribute files are set.
    if (const pugi::xml_attribute open = element.attribute("image_open")) imageOpen.setFile(open.value());
    if (const pugi::xml_attribute close = element.attribute("image_close")) imageClose.setFile(close.value());
    long long whole = 0;
    // A missing bonus reads as "0". A negative one is kept here, and the list refuses it just as
    // it refuses the -1 set for an unreadable one.
    if (readWhole(element.attribute("bonus").as_string("0"), INT32_MIN, INT32_MAX, whole)) {
        bonus = static_cast<std::int32_t>(whole);
    } else {
        bonus = -1;  // unreadable: the list refuses the entry
    }
    if (const pugi::xml_node open = element.child("image_open")) imageOpen.load(open);
    if (const pugi::xml_node close = element.child("image_close")) imageClose.load(close);
    // Every element sibling after the first "condition" child is read as a condition, whatever its
    // name; text and comment nodes are skipped.
    for (pugi::xml_node child = element.child("condition"); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        KCTrophyCondition condition;
        if (condition.load(child)) {
            conditions.push_back(condition);
        } else {
            ++skipped;
        }
    }
}

bool G_TROPHY::test(const KCTrophyValue& v) {
    // Once earned, a trophy is not tested again until clearEarned, so checkTrophy announces it at
    // most once between resets.
    if (earned || conditions.size() != 1) return false;
    earned = conditions.front().evaluate(v) >= 1.0;
    return earned;
}

}  // namespace KEZ

bool KCTrophyList::loadTrophies(const std::string& repositoryName, std::vector<std::string>* problems) {
    if (!gRepository) return false;
    pugi::xml_document* document = gRepository->acquireXml(repositoryName);
    if (document == nullptr) return false;
    // The document is released only after loadElement returns, because the nodes it reads belong
    // to the document.
    const bool ok = loadElement(document->child("trophies"), problems);
    gRepository->release(document);
    return ok;
}

bool KCTrophyList::loadElement(const pugi::xml_node& trophiesElement, std::vector<std::string>* problems) {
    if (!trophiesElement) return false;
    int index = 0;
    auto report = [&](const std::string& line) {
        if (problems != nullptr) problems->push_back(line);
    };
    for (pugi::xml_node child = trophiesElement.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Counts every element child, refused ones too, so "trophy 4" in a problem line is the
        // fourth element.
        ++index;
        auto trophy = std::make_unique<G_TROPHY>(child);
        const std::string where = "trophy " + std::to_string(index) +
                                  (trophy->name.empty() ? std::string() : " \"" + trophy->name + "\"");
        if (trophy->name.empty()) {
            report(where + " skipped: it has no name");
            continue;
        }
        // The first trophy with a given name wins; later ones are skipped.
        if (findTrophy(trophy->name) != nullptr) {
            report(where + " skipped: the name is used by an earlier trophy");
            continue;
        }
        if (trophy->bonus < 0) {
            report(where + " skipped: the bonus \"" + std::string(child.attribute("bonus").value()) +
                   "\" is not a whole number of 0 or more");
            continue;
        }
        if (trophy->skipped > 0) {
            report(where + ": " + std::to_string(trophy->skipped) +
                   " condition(s) without value_type, value or operator (or with an unreadable value) dropped");
        }
        // A trophy with no conditions or several is still kept, but test never earns it.
        if (trophy->conditions.size() != 1) {
            report(where + ": it needs exactly one condition and has " + std::to_string(trophy->conditions.size()) +
                   ", so it can never be earned");
        }
        trophies.push_back(std::move(trophy));
    }
    return true;
}

G_TROPHY* KCTrophyList::findTrophy(const std::string& name) const {
    for (const auto& trophy : trophies) {
        if (trophy->name == name) return trophy.get();
    }
    return nullptr;
}

bool KCTrophyList::checkTrophy(const std::string& name, const KCTrophyValue& v) {
    G_TROPHY* trophy = findTrophy(name);
    if (trophy == nullptr) return false;
    const bool earned = trophy->test(v);
    // Without a bus the trophy is still marked earned; only the announcement is left out.
    if (earned && messageBus != nullptr) messageBus->send(kEventTrophyEarned, trophy);
    return earned;
}

void KCTrophyList::clearEarned() {
    for (auto& trophy : trophies) trophy->earned = false;
}

std::string KCTrophyList::typeMismatch(const std::string& name, const KCTrophyValue& given) const {
    static const char* const kTypeNames[] = {"bool", "float", "int", "uint"};
    const G_TROPHY* trophy = findTrophy(name);
    // Empty for an unknown trophy, or for one that test could never earn anyway.
    if (trophy == nullptr || trophy->conditions.size() != 1) return {};
    const std::int32_t type = trophy->conditions.front().valueType;
    // Also empty when the record fills the condition's type, or when the stored type lies outside
    // the four known ones.
    if (type < 0 || type > 3 || (given.types & (1u << type)) != 0) return {};
    std::string wanted;
    // Names each type the record fills: an ofCount record gives "a int or uint", an ofFloat record
    // gives "a float", and a record with no bits gives "no value".
    for (std::int32_t t = 0; t < 4; ++t) {
        if ((given.types & (1u << t)) == 0) continue;
        wanted += std::string(wanted.empty() ? "" : " or ") + kTypeNames[t];
    }
    return "trophy \"" + name + "\": its condition's value_type is \"" + kTypeNames[type] +
           "\" but the game gives it " +
           (wanted.empty() ? std::string("no value") : "a " + wanted) +
           ", so it can never be earned";
}

bool KCTrophyList::allEarnedExcept(const std::string& except) const {
    // `any` makes the answer false both for an empty list and for a list holding only `except`.
    bool any = false;
    for (const auto& trophy : trophies) {
        if (trophy->name == except) continue;
        if (!trophy->earned) return false;
        any = true;
    }
    return any;
}
