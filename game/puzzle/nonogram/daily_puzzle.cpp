/*
 * Turns a calendar date into that day's puzzle. The date is checked against the year range and
 * month lengths, then counted as days since 1970 to get the weekday. The date is also packed as
 * YYYYMMDD into the seed, and the weekday picks the side and band from a fixed table, Monday
 * first.
 */
#include "game/puzzle/nonogram/daily_puzzle.h"

namespace {

// 1900 is not a leap year (divisible by 100 but not 400); 2000 is.
bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

struct GG_WEEKDAY_PUZZLE {
    int side;
    GEDifficultyBand band;
};

// Indexed by the weekday dailyPuzzle computes, 0 Monday to 6 Sunday; sides rise by 5 from 10 to
// 40.
constexpr GG_WEEKDAY_PUZZLE kWeek[7] = {
    {10, GEDifficultyBand::Easy},   {15, GEDifficultyBand::Easy},   {20, GEDifficultyBand::Medium},
    {25, GEDifficultyBand::Medium}, {30, GEDifficultyBand::Medium}, {35, GEDifficultyBand::Hard},
    {40, GEDifficultyBand::Hard},
};

}  // namespace

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Also keeps the kDays index below inside 0..11.
    if (month < 1 || month > 12) return 0;
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// The civil-from-days count in reverse: years start in March, so the leap day is the last
// day of its year and every month before it has a fixed place.
long long daysSinceEpoch(int year, int month, int day) {
    const long long y = year - (month <= 2 ? 1 : 0);
    // For a negative y, subtracting 399 makes the division round down, so era is a true floor.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    // Months are counted from March (March 0, February 11); (153 * m + 2) / 5 gives the days
    // before that month, e.g. May: m = 2, 308 / 5 = 61 = 31 + 30.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

GG_GENERATE_REQUEST GG_DAILY_PUZZLE::request() const {
    GG_GENERATE_REQUEST generate;
    generate.width = width;
    generate.height = height;
    generate.band = band;
    generate.seed = seed;
    return generate;
}

bool dailyPuzzle(int year, int month, int day, GG_DAILY_PUZZLE& puzzle) {
    if (year < kDailyFirstYear || year > kDailyLastYear || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month)) {
        return false;
    }
    GG_DAILY_PUZZLE daily;
    daily.day = daysSinceEpoch(year, month, day);
    // The year range starts at 1970, so day is never negative and % never yields a negative
    // weekday.
    daily.weekday = static_cast<int>((daily.day + 3) % 7);  // 1 January 1970 was a Thursday
    daily.seed = static_cast<std::uint64_t>(year) * 10000u + static_cast<std::uint64_t>(month) * 100u +
                 static_cast<std::uint64_t>(day);
    daily.width = kWeek[daily.weekday].side;
    daily.height = kWeek[daily.weekday].side;
    daily.band = kWeek[daily.weekday].band;
    // Built in a local and copied only here, so a rejected date leaves puzzle untouched.
    puzzle = daily;
    return true;
}
