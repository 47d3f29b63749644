// The daily puzzles' record: the streak rules, the calendar page and the record in the profile.
#include <gtest/gtest.h>

#include "engine/core/property_map.h"
#include "game/puzzle/daily_calendar.h"
#include "game/puzzle/daily_record.h"
#include "game/puzzle/nonogram/daily_puzzle.h"

namespace {

long long on(int year, int month, int day) { return dayOfDate(GG_DATE{year, month, day}); }

TEST(DailyDates, AgreeWithThePuzzlesDayCountBothWaysAndKnowTheWeekday) {
    for (const GG_DATE date : {GG_DATE{1970, 1, 1}, GG_DATE{2000, 2, 29}, GG_DATE{2026, 12, 14},
                               GG_DATE{1969, 12, 31}, GG_DATE{2100, 3, 1}, GG_DATE{9999, 12, 31}}) {
        SCOPED_TRACE(std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day));
        const long long day = dayOfDate(date);
        EXPECT_EQ(day, daysSinceEpoch(date.year, date.month, date.day));
        const GG_DATE back = dateOfDay(day);
        EXPECT_EQ(back.year, date.year);
        EXPECT_EQ(back.month, date.month);
        EXPECT_EQ(back.day, date.day);
        GG_DAILY_PUZZLE puzzle;
        if (dailyPuzzle(date.year, date.month, date.day, puzzle)) {
            EXPECT_EQ(weekdayOfDay(day), puzzle.weekday);
        }
    }
    EXPECT_EQ(weekdayOfDay(on(2026, 12, 14)), 0) << "a Monday";
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2100, 2), 28);
}

TEST(DailyStreak, GrowsDayByDayBreaksOnAGapAndIgnoresPastDays) {
    gcDailyRecord record;
    const long long monday = on(2026, 12, 14);
    EXPECT_EQ(record.solve(monday, monday), GEDailySolve::Extended);
    EXPECT_EQ(record.streak(monday), 1);
    EXPECT_EQ(record.solve(monday, monday), GEDailySolve::Again);
    EXPECT_EQ(record.streak(monday), 1);
    EXPECT_EQ(record.solve(monday + 1, monday + 1), GEDailySolve::Extended);
    EXPECT_EQ(record.streak(monday + 1), 2);
    // The next day, before playing: the streak still stands; a day later it is broken.
    EXPECT_EQ(record.streak(monday + 2), 2);
    EXPECT_EQ(record.streak(monday + 3), 0);

    // A past day filled in later is marked but does not mend the gap or extend anything.
    EXPECT_EQ(record.solve(monday + 2, monday + 3), GEDailySolve::Past);
    EXPECT_TRUE(record.solved(monday + 2));
    EXPECT_EQ(record.streak(monday + 3), 0);
    EXPECT_EQ(record.solve(monday + 3, monday + 3), GEDailySolve::Extended);
    EXPECT_EQ(record.streak(monday + 3), 1) << "the gap broke it: a new streak begins";
    EXPECT_EQ(record.bestStreak(), 2);

    // Solving yesterday's today does not count as a day in a row either.
    gcDailyRecord late;
    EXPECT_EQ(late.solve(monday - 1, monday), GEDailySolve::Past);
    EXPECT_EQ(late.streak(monday), 0);
    EXPECT_EQ(late.solve(monday + 1, monday), GEDailySolve::Refused) << "tomorrow is not out yet";
    EXPECT_FALSE(late.solved(monday + 1));
}

TEST(DailyStreak, RoundTripsThroughTheRecordAndDistrustsAStreakWithoutItsDay) {
    gcDailyRecord record;
    const long long day = on(2026, 12, 14);
    record.solve(day - 5, day - 5);
    record.solve(day - 1, day - 1);
    record.solve(day, day);
    KCPropertyMap saved;
    record.save(saved);
    EXPECT_EQ(saved.find("solved").asString, "20261209 20261213 20261214");
    EXPECT_EQ(saved.find("streak_day").asString, "20261214");

    gcDailyRecord loaded;
    loaded.load(saved);
    EXPECT_EQ(loaded.solvedDays(), record.solvedDays());
    EXPECT_EQ(loaded.streak(day), 2);
    EXPECT_EQ(loaded.bestStreak(), 2);

    saved.setString("solved", "20261214 20261399 garbage 20260230");
    saved.setString("streak_day", "20261213");  // a day not solved: the streak is not believed
    loaded.load(saved);
    EXPECT_EQ(loaded.solvedDays().size(), 1u);
    EXPECT_EQ(loaded.streak(day), 0);
}

TEST(DailyCalendar, LaysTheMonthOutMondayFirstAndMarksEachDay) {
    gcDailyRecord record;
    const long long today = on(2026, 12, 16);  // a Wednesday
    record.solve(on(2026, 12, 1), on(2026, 12, 1));
    record.solve(on(2026, 12, 16), today);
    const GG_CALENDAR_MONTH page = calendarMonth(2026, 12, today, record);
    // 1 December 2026 is a Tuesday: one blank before it.
    EXPECT_EQ(page.days[0].mark, GECalendarMark::Blank);
    EXPECT_EQ(page.days[1].number, 1);
    EXPECT_EQ(page.days[1].mark, GECalendarMark::Solved);
    EXPECT_EQ(page.days[2].mark, GECalendarMark::Open);
    EXPECT_EQ(page.days[16].number, 16);
    EXPECT_EQ(page.days[16].mark, GECalendarMark::Solved);
    EXPECT_TRUE(page.days[16].today);
    EXPECT_EQ(page.days[17].mark, GECalendarMark::Future);
    EXPECT_EQ(page.days[31].number, 31);
    EXPECT_EQ(page.days[32].mark, GECalendarMark::Blank);

    // A month starting on a Sunday needs the sixth week: March 2026 ends on day 31 in row six.
    const GG_CALENDAR_MONTH march = calendarMonth(2026, 3, today, record);
    EXPECT_EQ(march.days[6].number, 1);
    EXPECT_EQ(march.days[36].number, 31);
    EXPECT_EQ(march.days[36].mark, GECalendarMark::Open);

    int year = 2026;
    int month = 12;
    stepMonth(year, month, 1);
    EXPECT_EQ(year * 100 + month, 202701);
    stepMonth(year, month, -2);
    EXPECT_EQ(year * 100 + month, 202611);
}

}  // namespace
