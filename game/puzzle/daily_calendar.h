// The month page of the daily puzzles' calendar: six weeks of seven days, Monday first, each
// day marked as the player's record and today make it.
#pragma once

#include <array>

#include "game/puzzle/daily_record.h"

enum class GECalendarMark {
    Blank,     // outside the month
    Open,      // a past day not solved yet: it can still be played
    Solved,
    Today,     // today, not solved yet
    Future,    // not playable yet
};

struct GG_CALENDAR_DAY {
    int number = 0;         // day of the month, 0 for a blank
    long long day = 0;      // the day number (days since 1 January 1970); 0 for a blank
    GECalendarMark mark = GECalendarMark::Blank;
    bool today = false;     // also true for today once solved
};

struct GG_CALENDAR_MONTH {
    static constexpr int kWeeks = 6;
    int year = 1970;
    int month = 1;
    std::array<GG_CALENDAR_DAY, kWeeks * 7> days{};  // row by row, Monday first
};

// The page of `year`/`month` (1..12) on `today`.
GG_CALENDAR_MONTH calendarMonth(int year, int month, long long today, const gcDailyRecord& record);

// The month before or after (`step` months away).
void stepMonth(int& year, int& month, int step);
