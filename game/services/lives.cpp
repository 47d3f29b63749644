#include "game/services/lives.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "game/services/player.h"

namespace {

std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

gcLives::WallClock gClock = systemNow;

// More missing lives than this in one file is not a save the game wrote.
constexpr std::size_t kMaxScheduled = 10000;

// Times and periods saturate: a damaged save holding values near the 64-bit limits must not
// wrap them into the past or the future.
std::int64_t plus(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

std::int64_t minus(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

void gcLives::setWallClock(WallClock clock) { gClock = clock != nullptr ? clock : systemNow; }

std::int64_t gcLives::now() { return gClock(); }

std::int32_t gcLives::maxLives() const { return owner_ != nullptr ? owner_->itemCount("life") : 0; }

bool gcLives::loseLife() {
    if (lives <= 0) return false;
    lives -= 1;
    schedule.push_back(schedule.empty() ? now() : plus(schedule.back(), refillPeriod));
    updateLives();
    return true;
}

bool gcLives::refillStep() {
    if (lives >= maxLives()) return false;
    lives += 1;
    // A life given before it was due (a second chance, a gift) shortens the queue at its end:
    // the period running now goes on, and no later one starts earlier than it would have.
    if (!schedule.empty()) schedule.pop_back();
    updateLives();
    return true;
}

bool gcLives::updateLives() {
    // A loop rather than refillStep's recursion: a long absence may return many lives.
    while (true) {
        if (lives >= maxLives()) {
            refilling = false;
            remaining = 0.0;
            return false;
        }
        if (schedule.empty()) return refilling;
        const std::int64_t current = now();
        std::int64_t elapsed = minus(current, schedule.front());
        if (elapsed < 0) {
            // The clock went backwards past the start of the running period: restart that
            // period now and keep the later ones at their distances.
            for (std::int64_t& start : schedule) start = plus(start, elapsed);
            elapsed = 0;
        }
        if (elapsed >= refillPeriod) {
            lives += 1;
            schedule.erase(schedule.begin());
            continue;
        }
        refilling = true;
        remaining = static_cast<double>(refillPeriod - elapsed);
        return true;
    }
}

void gcLives::tickLives(float dt) {
    if (!refilling) return;
    remaining -= dt;
    // The countdown ran out: the running period (the oldest entry) is over.
    if (remaining <= 0.0 && lives < maxLives()) {
        lives += 1;
        if (!schedule.empty()) schedule.erase(schedule.begin());
    }
    if (remaining <= 0.0) updateLives();
}

void gcLives::refillAll() {
    schedule.clear();
    while (refillStep()) {
    }
}

void gcLives::loadHealth(const pugi::xml_node& element) {
    if (!element) return;
    refilling = playerFlagValue(element.attribute("increment").value());
    // Range checks: a count below 0 or a period below 0 is not something the game writes.
    lives = std::max(0, element.attribute("count").as_int(0));
    const double countdown = static_cast<float>(element.attribute("countdown").as_double(0.0));
    remaining = std::isfinite(countdown) ? std::max(0.0, countdown) : 0.0;
    // A period of 0 or less (or none) would give endless lives: such a save keeps the period
    // the player had (the edition's) or, without one, the game's own.
    const double period = element.attribute("time_refill_heart").as_double(0.0);
    if (std::isfinite(period) && period >= 1.0 &&
        period < static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        refillPeriod = static_cast<std::int64_t>(period);
    } else if (refillPeriod <= 0) {
        refillPeriod = kDefaultRefillPeriod;
    }
    // The file holds times as 32-bit numbers; anything wider is not a time the game wrote.
    for (pugi::xml_node entry = element.child("lost_name"); entry;
         entry = entry.next_sibling("lost_name")) {
        if (schedule.size() >= kMaxScheduled) break;
        schedule.push_back(std::clamp<long long>(entry.attribute("value").as_llong(0),
                                                 std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
    }
}

void gcLives::saveHealth(pugi::xml_node& element) const {
    char number[64];
    element.append_attribute("increment") = refilling ? "true" : "false";
    std::snprintf(number, sizeof number, "%d", lives);
    element.append_attribute("count") = number;
    std::snprintf(number, sizeof number, "%g", remaining);
    element.append_attribute("countdown") = number;
    std::snprintf(number, sizeof number, "%d", static_cast<std::int32_t>(refillPeriod & 0xFFFFFFFF));
    element.append_attribute("time_refill_heart") = number;
    for (std::int64_t start : schedule) {
        pugi::xml_node entry = element.append_child("lost_name");
        std::snprintf(number, sizeof number, "%d", static_cast<std::int32_t>(start & 0xFFFFFFFF));
        entry.append_attribute("value") = number;
    }
}
