/*
 * Builds the six-week page of one month and steps between months; each day sits at its weekday
 * offset from the month's first day.
 */
#include "game/puzzle/daily_calendar.h"

GG_CALENDAR_MONTH calendarMonth(int year, int month, long long today, const gcDailyRecord& record) {
    GG_CALENDAR_MONTH page;
    page.year = year;
    page.month = month;
    const int length = daysInMonth(year, month);
    if (length == 0) return page;
    const long long first = dayOfDate(GG_DATE{year, month, 1});
    const int lead = weekdayOfDay(first);
    for (int number = 1; number <= length; ++number) {
        // Lead is the weekday of the 1st (0 Monday): a month starting on Sunday has lead 6, so day
        // 31 lands at index 36 of the 42 cells.
        const std::size_t at = static_cast<std::size_t>(lead + number - 1);
        if (at >= page.days.size()) break;  // six weeks always hold a month
        GG_CALENDAR_DAY& cell = page.days[at];
        cell.number = number;
        cell.day = first + number - 1;
        cell.today = cell.day == today;
        if (record.solved(cell.day)) {
            cell.mark = GECalendarMark::Solved;
        } else if (cell.day > today) {
            cell.mark = GECalendarMark::Future;
        } else {
            cell.mark = cell.today ? GECalendarMark::Today : GECalendarMark::Open;
        }
    }
    return page;
}

void stepMonth(int& year, int& month, int step) {
    // Counts months from year 0: year 5, month 12, step 1 gives index 72, so year 6, month 1.
    int index = year * 12 + (month - 1) + step;
    year = index / 12;
    month = index % 12 + 1;
}
