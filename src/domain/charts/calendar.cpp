/*
 * Converts POSIX times to local dates through localtime_r and counts days between calendar dates,
 * not elapsed seconds, so a 23- or 25-hour day still counts as one.
 */
#include "domain/charts/calendar.h"

#include <ctime>

namespace {

// Days from 1 January 1970 to the given proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // Counting years from March puts the leap day last. 1 January 1970 becomes year 1969, era 4,
    // day of year 306; the sum 719468 less the offset gives 0.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::tm localTime(std::int64_t posixSeconds) {
    const std::time_t t = static_cast<std::time_t>(posixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

CalendarDate localDate(std::int64_t posixSeconds) {
    const std::tm tm = localTime(posixSeconds);
    return CalendarDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::int64_t localDayNumber(std::int64_t posixSeconds) {
    const CalendarDate d = localDate(posixSeconds);
    return daysFromCivil(d.year, d.month, d.day);
}

std::int64_t addLocalDays(std::int64_t posixSeconds, int days) {
    std::tm tm = localTime(posixSeconds);
    tm.tm_mday += days;
    // mktime carries 32 January over to 1 February; -1 makes it determine daylight saving for the
    // new date instead of keeping the old flag.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}
