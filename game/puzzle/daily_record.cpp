/*
 * Converts between day numbers, dates and weekdays, and keeps the solved days together with the
 * current and best streak. Load and save carry the record as YYYYMMDD text, dropping any stamp
 * that names no date and any streak whose last counted day is not among the solved ones.
 */
#include "game/puzzle/daily_record.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/property_map.h"

// ---- Calendar arithmetic (proleptic Gregorian, eras of 400 years) ----

long long dayOfDate(const GG_DATE& date) { return daysSinceEpoch(date.year, date.month, date.day); }

// The daily puzzle's days-since-epoch count read back: years start in March, as there.
GG_DATE dateOfDay(long long day) {
    // Day 0 traces to era 4, day of era 135080, year of era 369, day of year 306 and month from
    // March 10, so day 1, month 1, year 1970.
    day += 719468;
    const long long era = (day >= 0 ? day : day - 146096) / 146097;
    const long long dayOfEra = day - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
    GG_DATE date;
    date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

int weekdayOfDay(long long day) {
    // 1 January 1970 was a Thursday.
    const long long shifted = (day + 3) % 7;
    // % keeps the sign of a negative day: day -4 gives -1, which is moved to 6 (Sunday).
    return static_cast<int>(shifted < 0 ? shifted + 7 : shifted);
}

namespace {

long long stampOf(long long day) {
    const GG_DATE date = dateOfDay(day);
    return static_cast<long long>(date.year) * 10000 + date.month * 100 + date.day;
}

// A YYYYMMDD stamp into a day number; false when it names no date.
bool dayOfStamp(const std::string& text, long long& day) {
    char* end = nullptr;
    const long long stamp = std::strtoll(text.c_str(), &end, 10);
    // An empty string, text after the digits or a negative stamp is refused.
    if (text.empty() || *end != '\0' || stamp < 0) return false;
    GG_DATE date{static_cast<int>(stamp / 10000), static_cast<int>(stamp / 100 % 100), static_cast<int>(stamp % 100)};
    if (date.year < 1 || date.year > 9999 || date.day < 1 || date.day > daysInMonth(date.year, date.month)) return false;
    day = dayOfDate(date);
    return true;
}

int countOf(const KCPropertyMap& record, const char* key) {
    const long value = std::strtol(record.find(key).asString.c_str(), nullptr, 10);
    // A missing or non-numeric value reads as 0, and anything outside 0..1000000 is clamped.
    return static_cast<int>(std::clamp(value, 0L, 1000000L));
}

}  // namespace

// ---- The record ----

GEDailySolve gcDailyRecord::solve(long long day, long long today) {
    // A future day is refused before it is marked; a past day is marked but leaves the streak
    // untouched.
    if (day > today) return GEDailySolve::Refused;
    solved_.insert(day);
    if (day < today) return GEDailySolve::Past;
    if (streak_ > 0 && streakDay_ == today) return GEDailySolve::Again;
    // The streak grows only when the last counted day was yesterday: a streak of 3 counted
    // yesterday becomes 4, and otherwise it starts again at 1.
    streak_ = streak_ > 0 && streakDay_ == today - 1 ? streak_ + 1 : 1;
    streakDay_ = today;
    bestStreak_ = std::max(bestStreak_, streak_);
    return GEDailySolve::Extended;
}

int gcDailyRecord::streak(long long today) const {
    // Only the stored value is read: a last counted day before yesterday, or after today, reads as
    // 0 without changing streak_.
    if (streak_ <= 0 || streakDay_ > today || streakDay_ < today - 1) return 0;
    return streak_;
}

void gcDailyRecord::load(const KCPropertyMap& record) {
    solved_.clear();
    std::istringstream in(record.find("solved").asString);
    std::string stamp;
    while (in >> stamp) {
        long long day = 0;
        if (dayOfStamp(stamp, day)) solved_.insert(day);
    }
    streak_ = countOf(record, "streak");
    // A streak needs the day it last counted, and that day must be one solved.
    if (!dayOfStamp(record.find("streak_day").asString, streakDay_) || solved_.count(streakDay_) == 0) {
        streak_ = 0;
        streakDay_ = 0;
    }
    bestStreak_ = std::max(countOf(record, "best_streak"), streak_);
}

void gcDailyRecord::save(KCPropertyMap& record) const {
    std::string days;
    for (long long day : solved_) {
        if (!days.empty()) days += ' ';
        days += std::to_string(stampOf(day));
    }
    record.setString("solved", days);
    record.setString("streak", std::to_string(streak_));
    // With no streak, streak_day is written empty, and load then reads the streak as 0.
    record.setString("streak_day", streak_ > 0 ? std::to_string(stampOf(streakDay_)) : std::string());
    record.setString("best_streak", std::to_string(bestStreak_));
}
