// The daily puzzle: one generated puzzle per calendar date, the same for every player.
//
// The seed is the date itself written as YYYYMMDD (so the tool can make any day's puzzle
// again: `generate --seed 20250314 ...`). The size rises through the week, Monday the
// smallest, and so does the band:
//   Monday 10 x 10 easy, Tuesday 15 x 15 easy, Wednesday 20 x 20 medium, Thursday 25 x 25
//   medium, Friday 30 x 30 medium, Saturday 35 x 35 hard, Sunday 40 x 40 hard.
// Dates are whole calendar days of the proleptic Gregorian calendar; which date it is where
// the player lives is the caller's business.
#pragma once

#include <cstdint>

#include "game/puzzle/nonogram/difficulty_band.h"
#include "game/puzzle/nonogram/generator.h"

struct GG_DAILY_PUZZLE {
    std::uint64_t seed = 0;  // YYYYMMDD
    int width = 0;
    int height = 0;
    GEDifficultyBand band = GEDifficultyBand::Easy;
    int weekday = 0;         // 0 Monday ... 6 Sunday
    long long day = 0;       // days since 1 January 1970: streaks count consecutive days

    // The generator request for this puzzle (the caller adds cancel and progress).
    GG_GENERATE_REQUEST request() const;
};

// The earliest and latest years a daily puzzle exists for.
constexpr int kDailyFirstYear = 1970;
constexpr int kDailyLastYear = 9999;

// Days in the month (28..31); 0 for a month outside 1..12.
int daysInMonth(int year, int month);

// Days since 1 January 1970 (negative before it); the date must exist.
long long daysSinceEpoch(int year, int month, int day);

// False, `puzzle` untouched, for a date that does not exist (30 February, month 13) or lies
// outside kDailyFirstYear..kDailyLastYear.
bool dailyPuzzle(int year, int month, int day, GG_DAILY_PUZZLE& puzzle);
