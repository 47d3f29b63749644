// gcDailyRecord: the daily puzzles a player solved, and the streak of days in a row.
//
// Days are whole calendar days counted from 1 January 1970 (as the daily puzzle counts them).
// The streak grows only by solving the day's own puzzle on that day, the day after the last
// day that counted; a missed day breaks it. A past day's puzzle may be solved any time later:
// it is marked in the calendar but never extends the streak. A future day cannot be solved.
//
// Kept in the player's profile as text values: "solved" (the days as YYYYMMDD, one blank
// between them), "streak", "streak_day" (YYYYMMDD, the last day that counted) and "best_streak".
#pragma once

#include <set>

#include "game/puzzle/nonogram/daily_puzzle.h"

class KCPropertyMap;

struct GG_DATE {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

// The date of a day number, and back (daysSinceEpoch); weekday 0 Monday ... 6 Sunday.
GG_DATE dateOfDay(long long day);
long long dayOfDate(const GG_DATE& date);
int weekdayOfDay(long long day);

enum class GEDailySolve {
    Refused,   // a day after today
    Extended,  // today's puzzle: the streak grew (or began)
    Again,     // today's puzzle once more: nothing changes
    Past,      // a past day: marked, the streak is left as it is
};

class gcDailyRecord {
public:
    static constexpr const char* kRecordName = "daily";

    // Marks `day` solved on `today`.
    GEDailySolve solve(long long day, long long today);
    bool solved(long long day) const { return solved_.count(day) != 0; }
    const std::set<long long>& solvedDays() const { return solved_; }
    // The streak as it stands on `today`: 0 once a day was missed since the last that counted.
    int streak(long long today) const;
    int bestStreak() const { return bestStreak_; }

    void load(const KCPropertyMap& record);
    void save(KCPropertyMap& record) const;

private:
    std::set<long long> solved_;
    int streak_ = 0;
    long long streakDay_ = 0;  // meaningful while streak_ > 0
    int bestStreak_ = 0;
};
