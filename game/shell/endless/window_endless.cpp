/*
 * Drives the endless section's two windows from the shared gcEndless object. gcWindow_Endless
 * keeps the shown year and month, a chosen day and the calendar page built from them; onOpen
 * resets these to today. Each handled click changes gcEndless or this state, then refresh rewrites
 * every label from the endless choice, its results and the daily record. A click on the day panel
 * is turned into a day through the label grid's geometry and page_, so page_ must be the one
 * refresh last built. gcWindow_EndlessProgress shows how far a puzzle being made is and can cancel
 * it.
 */
#include "game/shell/endless/window_endless.h"

#include <cmath>

#include "engine/platform/input.h"
#include "engine/core/utf16.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/nonogram/daily_puzzle.h"
#include "game/shell/endless/daily_clock.h"
#include "game/shell/endless/endless.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/menus/window_bar_health.h"

namespace {

// Object ids of the window's widgets, shared by onClick and refresh; the day labels follow on from
// kFirstDay.
enum : std::int32_t {
    kSizePrev = 2,
    kSizeNext = 3,
    kSizeText = 4,
    kBandPrev = 5,
    kBandNext = 6,
    kBandText = 7,
    kSolved = 8,
    kBest = 9,
    kStars = 10,
    kPlay = 11,
    kMonthPrev = 20,
    kMonthNext = 21,
    kMonthText = 22,
    kStreak = 23,
    kChosen = 24,
    kPlayDaily = 25,
    kFirstWeekday = 30,
    kDailyPanel = 91,
};

// Day colours: played days in the accent green, playable ones in ink, later ones faded.
constexpr std::uint32_t kInk = 0xFF2B3440;
constexpr std::uint32_t kSolvedColour = 0xFF2E8B57;
constexpr std::uint32_t kFutureColour = 0x662B3440;
// Drawn over any mark, since the chosen-day test in refresh comes last.
constexpr std::uint32_t kChosenColour = 0xFFC8553D;

// Only the first "%s" is replaced; text without one comes back unchanged, so "Solved: %s" with "3"
// gives "Solved: 3".
std::u16string replaced(std::u16string text, const std::u16string& value) {
    const std::size_t at = text.find(u"%s");
    if (at != std::u16string::npos) text.replace(at, 2, value);
    return text;
}

std::u16string wide(const std::string& utf8) { return KEZ::utf8ToUtf16(utf8); }

// Width and height joined by a multiplication sign, for example "10 × 10".
std::u16string sizeText(int width, int height) {
    return wide(std::to_string(width)) + u" \u00d7 " + wide(std::to_string(height));
}

}  // namespace

std::u16string gcWindow_Endless::text(const std::string& key) const {
    const gcMenuContext* context = gcMenuContext::get();
    // Without a menu context the key itself is shown, so labels are never left blank for lack of
    // strings.
    return context != nullptr ? context->localize(key) : wide(key);
}

void gcWindow_Endless::setLabel(std::int32_t object, const std::u16string& value) {
    // A missing GUI or a missing label is skipped silently, so a description without some object
    // still works.
    if (gui == nullptr || gui->root == nullptr) return;
    if (auto* label = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(object)) label->setTextWide(value);
}

void gcWindow_Endless::setLabel(std::int32_t object, const std::string& key) { setLabel(object, text(key)); }

std::int32_t gcWindow_Endless::onOpen() {
    const long long today = gcDailyClock::today();
    const GG_DATE date = dateOfDay(today);
    year_ = date.year;
    month_ = date.month;
    // Each opening goes back to today's month with today chosen, whatever was chosen before.
    chosenDay_ = today;
    refresh();
    return 0;
}

void gcWindow_Endless::refresh() {
    gcEndless* endless = gcEndless::get();
    // Refresh can come before onOpen (the game refreshes every registered window); year 0 means
    // the state was never set, so today is taken.
    if (year_ == 0) {
        const GG_DATE date = dateOfDay(gcDailyClock::today());
        year_ = date.year;
        month_ = date.month;
        chosenDay_ = dayOfDate(date);
    }
    // Without gcEndless the choice shows as side 10 at the easy band, and the results and record
    // below are empty.
    const int side = endless != nullptr ? endless->side : 10;
    const GEDifficultyBand band = endless != nullptr ? endless->band : GEDifficultyBand::Easy;
    setLabel(kSizeText, sizeText(side, side));
    setLabel(kBandText, std::string("endless_txt_band_") + bandName(band));

    // ---- The results at this size and band ----
    const gcEndlessResults results = endless != nullptr ? endless->results() : gcEndlessResults();
    const GG_ENDLESS_RESULT result = results.result(side, side, band);
    setLabel(kSolved, replaced(text("endless_txt_solved"), wide(std::to_string(result.solved))));
    // With nothing solved the best time is a dash, since bestTime then holds no real time.
    setLabel(kBest, replaced(text("endless_txt_best"), result.solved > 0 ? wide(gcWindow_BarHealth::timeText(result.bestTime)) : u"\u2013"));
    setLabel(kStars, replaced(text("endless_txt_stars"), wide(std::to_string(result.stars))));

    // ---- The daily calendar ----
    const long long today = gcDailyClock::today();
    const gcDailyRecord record = endless != nullptr ? endless->daily() : gcDailyRecord();
    page_ = calendarMonth(year_, month_, today, record);
    setLabel(kMonthText, text("endless_txt_month_" + std::to_string(month_)) + u" " + wide(std::to_string(year_)));
    for (int weekday = 0; weekday < 7; ++weekday) {
        setLabel(kFirstWeekday + weekday, "endless_txt_weekday_" + std::to_string(weekday + 1));
    }
    for (std::size_t i = 0; i < page_.days.size(); ++i) {
        const GG_CALENDAR_DAY& cell = page_.days[i];
        // Each page day i goes to label kFirstDay + i; a description with fewer labels just shows
        // fewer days.
        auto* label = gui != nullptr && gui->root != nullptr
                          ? gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(kFirstDay + static_cast<std::int32_t>(i))
                          : nullptr;
        if (label == nullptr) continue;
        label->setTextWide(cell.number == 0 ? std::u16string() : wide(std::to_string(cell.number)));
        std::uint32_t colour = kInk;
        if (cell.mark == GECalendarMark::Solved) colour = kSolvedColour;
        if (cell.mark == GECalendarMark::Future) colour = kFutureColour;
        // The chosen colour wins over the marks, but only on a cell with a number, so a blank cell
        // whose day happens to match stays ink.
        if (cell.number != 0 && cell.day == chosenDay_) colour = kChosenColour;
        label->setColour(colour);
    }
    setLabel(kStreak, replaced(text("endless_txt_streak"), wide(std::to_string(record.streak(today)))));
    const GG_DATE chosen = dateOfDay(chosenDay_);
    GG_DAILY_PUZZLE puzzle;
    std::u16string line;
    // When no daily puzzle exists for the chosen date, the line stays empty and the label is
    // cleared.
    if (dailyPuzzle(chosen.year, chosen.month, chosen.day, puzzle)) {
        gcEndless::fitDaily(puzzle);
        line = wide(std::to_string(chosen.day)) + u" " + text("endless_txt_of_month_" + std::to_string(chosen.month)) +
               u": " + sizeText(puzzle.width, puzzle.height) + u", " +
               text(std::string("endless_txt_band_") + bandName(puzzle.band));
        if (record.solved(chosenDay_)) line += u" \u2713";
    }
    setLabel(kChosen, line);
}

bool gcWindow_Endless::chooseDay(long long day) {
    gcEndless* endless = gcEndless::get();
    // A future day is refused and nothing changes; the blank-cell test is in chooseDayAt.
    if (endless == nullptr || day > gcDailyClock::today()) return false;
    chosenDay_ = day;
    refresh();
    return true;
}

bool gcWindow_Endless::chooseDayAt(float x, float y) {
    // The constants give the first label's centre, so adding a half before flooring rounds to the
    // nearest column. For example, x 700 gives (700 − 628) / 56 + 0.5 ≈ 1.79, so column 1; y 382
    // gives row 2, and the index is 2 × 7 + 1 = 15.
    const float column = std::floor((x - kDayLeft) / kDayPitchX + 0.5f);
    const float row = std::floor((y - kDayTop) / kDayPitchY + 0.5f);
    if (column < 0.0f || column > 6.0f || row < 0.0f || row >= GG_CALENDAR_MONTH::kWeeks) return false;
    const GG_CALENDAR_DAY& cell = page_.days[static_cast<std::size_t>(row * 7.0f + column)];
    return cell.number != 0 && chooseDay(cell.day);
}

void gcWindow_Endless::onClick(std::int32_t object) {
    gcEndless* endless = gcEndless::get();
    if (endless == nullptr) return;
    int index = 0;
    while (index < gcEndless::kSideCount && gcEndless::kSides[index] != endless->side) ++index;
    if (index == gcEndless::kSideCount) index = 1;
    const int band = static_cast<int>(endless->band);
    switch (object) {
        case kSizePrev:
        case kSizeNext:
            // Adding kSideCount − 1 modulo kSideCount is one step back, so previous from index 0
            // wraps to the last size.
            index = (index + (object == kSizeNext ? 1 : gcEndless::kSideCount - 1)) % gcEndless::kSideCount;
            endless->side = gcEndless::kSides[index];
            break;
        case kBandPrev:
        // With the band taken modulo 3, adding 2 steps back, so previous from the first band wraps
        // to the third.
        case kBandNext: endless->band = static_cast<GEDifficultyBand>((band + (object == kBandNext ? 1 : 2)) % 3); break;
        case kPlay: endless->playEndless(); break;
        case kMonthPrev:
        // Only the shown month moves; the chosen day stays as it was, even when it lies outside
        // the new page.
        case kMonthNext: stepMonth(year_, month_, object == kMonthNext ? 1 : -1); break;
        case kPlayDaily: endless->playDaily(chosenDay_); break;
        case kDailyPanel:
            // The days are labels on the panel: a click on the panel is matched to the day under it.
            if (gInput != nullptr) chooseDayAt(static_cast<float>(gInput->pointerX), static_cast<float>(gInput->pointerY));
            // No refresh here: chooseDay already refreshes when a day is chosen, and a miss
            // changes nothing.
            return;
        default: return;
    }
    refresh();
}

// Filling the label before the window appears keeps it from showing a stale share.
void gcWindow_EndlessProgress::onOpenBegin() { onUpdate(); }

void gcWindow_EndlessProgress::onUpdate() {
    if (gui == nullptr || gui->root == nullptr) return;
    auto* label = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2);
    if (label == nullptr) return;
    const gcEndless* endless = gcEndless::get();
    // The share is truncated to whole percent, so 0.456 shows as 45.
    const int percent = endless != nullptr ? static_cast<int>(endless->share() * 100.0) : 0;
    const gcMenuContext* context = gcMenuContext::get();
    const std::u16string format = context != nullptr ? context->localize("endless_txt_making") : u"%s";
    label->setTextWide(replaced(format, wide(std::to_string(percent) + "%")));
}

void gcWindow_EndlessProgress::onClick(std::int32_t object) {
    // Only object 3, the cancel button, reacts.
    if (object != 3) return;
    if (gcEndless* endless = gcEndless::get()) endless->cancel();
}
