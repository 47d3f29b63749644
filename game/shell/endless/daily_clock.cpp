/*
 * Gives the daily puzzle's day number: a function installed with set() is used while one is held,
 * otherwise the local calendar date is turned into a day number by dayOfDate; one mutex guards the
 * shared function object.
 */
#include "game/shell/endless/daily_clock.h"

#include <ctime>
#include <mutex>

#include "game/puzzle/daily_record.h"

namespace gcDailyClock {

namespace {

std::mutex& guard() {
    static std::mutex mutex;
    return mutex;
}

std::function<long long()>& clock() {
    static std::function<long long()> function;
    return function;
}

}  // namespace

long long today() {
    {
        std::lock_guard<std::mutex> lock(guard());
        if (clock()) return clock()();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local date cannot be read, whole UTC days since the epoch are used instead, e.g. now
    // = 172800 gives day 2.
    if (localtime_r(&now, &local) == nullptr) return static_cast<long long>(now / 86400);
    return dayOfDate(GG_DATE{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

void set(std::function<long long()> function) {
    std::lock_guard<std::mutex> lock(guard());
    clock() = std::move(function);
}

}  // namespace gcDailyClock
