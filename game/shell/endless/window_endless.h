// gcWindow_Endless ("WindowEndless"): the endless section. On the left the endless choice:
// the size (previous 2, next 3, shown in 4) and the difficulty (previous 5, next 6, shown in 7),
// the results at that size and band (8 solved, 9 best time, 10 stars) and Play (11). On the
// right the daily puzzle: the month (previous 20, next 21, name 22), the weekday heads
// (30..36), the days (40..81, six weeks from Monday) on the panel 91, the streak (23), the
// chosen day and its size (24) and Play (25). A click on a day up to today chooses it.
#pragma once

#include <string>

#include "engine/gui/windows/window.h"
#include "game/puzzle/daily_calendar.h"

class gcWindow_Endless : public KEZ::KCWindow {
public:
    static constexpr std::int32_t kFirstDay = 40;
    // Where the day labels sit (window coordinates of the first one's centre) and their pitch;
    // a click is matched to a day by these.
    static constexpr float kDayLeft = 628.0f;
    static constexpr float kDayTop = 298.0f;
    static constexpr float kDayPitchX = 56.0f;
    static constexpr float kDayPitchY = 42.0f;

    std::int32_t onOpen() override;
    void onClick(std::int32_t object) override;

    // Fills every label from the choice, the records and the calendar.
    void refresh() override;
    // Chooses a day (clicks do this); false for a blank or a day after today.
    bool chooseDay(long long day);
    // Chooses the day shown at the point (window coordinates); false when there is none.
    bool chooseDayAt(float x, float y);
    long long chosenDay() const { return chosenDay_; }
    const GG_CALENDAR_MONTH& page() const { return page_; }

private:
    void setLabel(std::int32_t object, const std::u16string& text);
    void setLabel(std::int32_t object, const std::string& key);
    std::u16string text(const std::string& key) const;
    int year_ = 0;
    int month_ = 0;
    long long chosenDay_ = 0;
    GG_CALENDAR_MONTH page_;
};

// gcWindow_EndlessProgress ("WindowEndlessProgress"): shown while a puzzle takes long to make:
// how far it is (label 2) and cancel (3).
class gcWindow_EndlessProgress : public KEZ::KCWindow {
public:
    void onOpenBegin() override;
    void onUpdate() override;
    void onClick(std::int32_t object) override;
};
