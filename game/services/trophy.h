// Trophies: G_TROPHY (a name that is also its title key, a description key, an image for the
// earned and one for the unearned state, a money bonus and one condition on a value) and the
// trophy list that tests them by name and announces each one the moment it is earned.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/animation.h"

namespace KEZ {
class KCBroadcaster;
}

// The event the trophy list delivers on its message bus when a trophy is earned; handlers take
// a `KEZ::G_TROPHY*`.
constexpr std::int32_t kEventTrophyEarned = -1;

namespace KTrophyValueType {
constexpr std::int32_t kBool = 0;
constexpr std::int32_t kFloat = 1;
constexpr std::int32_t kInt = 2;
constexpr std::int32_t kUInt = 3;
}  // namespace KTrophyValueType

namespace KTrophyOperator {
constexpr std::int32_t kGreater = 0;
constexpr std::int32_t kLess = 1;
constexpr std::int32_t kEqual = 2;
constexpr std::int32_t kNotEqual = 3;
constexpr std::int32_t kAtLeast = 4;
constexpr std::int32_t kAtMost = 5;
}  // namespace KTrophyOperator

// The value the game passes when it tests a trophy; it fills the field the condition reads.
struct KCTrophyValue {
    std::string name;
    bool boolValue = false;
    float floatValue = 0.0f;
    std::int32_t intValue = 0;
    std::uint32_t uintValue = 0;

    // The value types the record fills, one bit per KTrophyValueType.
    unsigned types = 0;

    static KCTrophyValue ofBool(bool v) {
        KCTrophyValue r;
        r.boolValue = v;
        r.types = 1u << KTrophyValueType::kBool;
        return r;
    }
    static KCTrophyValue ofFloat(float v) {
        KCTrophyValue r;
        r.floatValue = v;
        r.types = 1u << KTrophyValueType::kFloat;
        return r;
    }
    // Fills the int and the uint field, so a count serves conditions of either type.
    static KCTrophyValue ofCount(std::int64_t v);
};

// One condition; only the field of `valueType` holds the threshold.
struct KCTrophyCondition {
    std::string name;
    bool boolValue = false;
    float floatValue = 0.0f;
    std::int32_t intValue = 0;
    std::uint32_t uintValue = 0;
    std::int32_t valueType = KTrophyValueType::kBool;
    std::int32_t op = KTrophyOperator::kAtLeast;

    // Reads a "condition" element; false when "value_type", "value" or "operator" is missing
    // (or the value cannot be read as its type).
    bool load(const pugi::xml_node& element);
    // How far `v` meets the condition: 1 or more means it holds. Numbers under "==" and ">="
    // give the ratio value / threshold (whole numbers divide as whole numbers); a threshold of
    // 0 is met by any value of 0 or more.
    double evaluate(const KCTrophyValue& v) const;
};

namespace KEZ {

class G_TROPHY {
public:
    std::string name;  // also the title's text key
    std::string gcId;  // the platform achievement service's identifier
    std::string desc;  // text key of the description
    G_ANIMATION imageOpen;
    G_ANIMATION imageClose;
    std::int32_t bonus = 0;
    bool earned = false;
    std::vector<KCTrophyCondition> conditions;

    // Attributes first, then the "image_open" / "image_close" elements, then the conditions
    // (conditions lacking a key are skipped; `skipped` counts them).
    explicit G_TROPHY(const pugi::xml_node& element);
    // True only when this call earns the trophy: it is not earned yet, it has exactly one
    // condition, and that condition holds.
    bool test(const KCTrophyValue& v);

    int skipped = 0;
};

}  // namespace KEZ

using KEZ::G_TROPHY;

class KCTrophyList {
public:
    std::vector<std::unique_ptr<G_TROPHY>> trophies;
    KEZ::KCBroadcaster* messageBus = nullptr;  // where earned trophies are announced; not owned

    // Reads the "trophies" element of a repository file; false when the file or the element is
    // missing. Problems with single entries go to `problems` (see loadElement).
    bool loadTrophies(const std::string& repositoryName, std::vector<std::string>* problems = nullptr);
    // Appends a trophy for every child element. Entries without a name, with the name of an
    // earlier trophy or with a bonus that is not a whole number of 0 or more are skipped, and
    // conditions lacking a key are dropped; each gets a line in `problems` when given.
    bool loadElement(const pugi::xml_node& trophiesElement, std::vector<std::string>* problems = nullptr);

    G_TROPHY* findTrophy(const std::string& name) const;
    // True only when this call earned the trophy; then every listener of the message bus
    // with a handler for kEventTrophyEarned hears it.
    bool checkTrophy(const std::string& name, const KCTrophyValue& v);
    // Clears every earned mark (a new player is tested from scratch).
    void clearEarned();
    // Every trophy but `except` is earned (false for an empty list).
    bool allEarnedExcept(const std::string& except) const;
    // A trophy the game tests with records like `given` whose condition reads another value
    // type can never be earned: a line naming it, or empty when it can (or is not listed).
    std::string typeMismatch(const std::string& name, const KCTrophyValue& given) const;
};
