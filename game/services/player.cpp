/*
 * Holds one player's profile on top of the base player: statistics in a property map, the lives
 * state and the purchase flag, all read from and written to the player's XML element after the
 * base class fields. Statistic updates read through stat, which treats a missing key as 0. They
 * saturate at the 32-bit range, and addStat raises a "_max" companion as a streak grows.
 */
#include "game/services/player.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

void setInitialStatistics(KCPropertyMap& statistics) {
    for (const char* key :
         {"money", "money_max", "hint_use", "without_hint_in_row", "without_hint_in_row_max",
          "without_error_in_row", "without_error_in_row_max", "fail_level_in_row",
          "fail_level_in_row_max"}) {
        statistics.setInt(key, 0);
    }
    statistics.setFloat("level_time_min", 9999.0f);
}

// Counters saturate at the 32-bit limits instead of wrapping: a balance at the top stays at
// the top after the next reward.
std::int32_t saturated(std::int64_t value) {
    // For example, INT32_MAX plus 5, computed in 64 bits, stays INT32_MAX rather than turning
    // negative.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

gcPlayer::gcPlayer() { setInitialStatistics(statistics); }

gcPlayer::gcPlayer(const gcPlayer& other)
    : KCPlayer(other),
      KIProgressProfile(other),
      statistics(other.statistics),
      health(other.health),
      hasPurchased(other.hasPurchased) {
    // The copied health still names the source player as its owner. Pointing it at this copy makes
    // maxLives read this player's items.
    health.setOwner(this);
}

gcPlayer& gcPlayer::operator=(const gcPlayer& other) {
    if (this == &other) return *this;
    KCPlayer::operator=(other);
    statistics = other.statistics;
    health = other.health;
    health.setOwner(this);
    hasPurchased = other.hasPurchased;
    return *this;
}

void gcPlayer::loadFromElement(const pugi::xml_node& element) {
    KCPlayer::loadFromElement(element);
    hasPurchased = playerFlagValue(element.attribute("inapp_bought").value());
    if (const pugi::xml_node lives = element.child("health")) {
        health.loadHealth(lives);
    } else {
        // A profile written without its lives (by hand, or by an older game) starts with all of
        // them, as a new one does, not with none.
        health.lives = health.maxLives();
    }
    statistics.loadFromXml(element.child("statistic"));
}

void gcPlayer::saveToElement(pugi::xml_node& element) const {
    KCPlayer::saveToElement(element);
    element.append_attribute("inapp_bought") = hasPurchased ? "true" : "false";
    pugi::xml_node healthElement = element.append_child("health");
    health.saveHealth(healthElement);
    pugi::xml_node statisticElement = element.append_child("statistic");
    statistics.saveToXml(statisticElement);
}

std::int32_t gcPlayer::stat(const std::string& key) const {
    return statistics.contains(key) ? statistics.find(key).asInt : 0;
}

void gcPlayer::addStat(const std::string& key, std::int32_t n) {
    // The sum is taken in 64 bits, so a value near the limit cannot overflow before saturation.
    // Example: without_hint_in_row 4 plus 1 gives 5, and a without_hint_in_row_max of 3 rises to
    // 5, while one of 7 stays.
    const std::int32_t value = saturated(static_cast<std::int64_t>(stat(key)) + n);
    statistics.setInt(key, value);
    const std::string companion = key + "_max";
    if (statistics.contains(companion)) {
        statistics.setInt(companion, std::max(statistics.find(companion).asInt, value));
    }
}

void gcPlayer::resetStat(const std::string& key) {
    // A reset never lowers the companion; taking the max with 0 only lifts a negative one.
    statistics.setInt(key, 0);
    const std::string companion = key + "_max";
    if (statistics.contains(companion)) {
        statistics.setInt(companion, std::max(statistics.find(companion).asInt, 0));
    }
}

void gcPlayer::subtractStat(const std::string& key, std::int32_t n) {
    // Unlike addStat, a subtraction leaves the companion untouched.
    statistics.setInt(key, saturated(static_cast<std::int64_t>(stat(key)) - n));
}

const KCPropertyMap* gcPlayer::packRecord(const std::string& name) const {
    const auto found = packs.find(name);
    // A missing pack gives null without creating a record, unlike writablePackRecord.
    return found != packs.end() ? &found->second : nullptr;
}

const KCPropertyMap* gcPlayer::levelRecord(const std::string& name) const {
    const auto found = levels.find(name);
    return found != levels.end() ? &found->second : nullptr;
}

// operator[] creates an empty record on first use, so writing never fails for an unknown name.
KCPropertyMap& gcPlayer::writablePackRecord(const std::string& name) { return packs[name]; }

KCPropertyMap& gcPlayer::writableLevelRecord(const std::string& name) { return levels[name]; }
