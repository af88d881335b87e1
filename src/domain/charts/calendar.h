#pragma once
#include <cstdint>

// Local calendar dates of POSIX times (the process's time zone, as localtime_r sees it).
struct CalendarDate {
    int year = 0;
    int month = 0; // 1 ... 12
    int day = 0;   // 1 ... 31
};
CalendarDate localDate(std::int64_t posixSeconds);
// The local calendar day of the time as a day count from 1 January 1970 (negative before it).
// Differences of two day numbers count calendar days, whatever daylight saving does in between.
std::int64_t localDayNumber(std::int64_t posixSeconds);
// The same local time of day, the given number of calendar days later (earlier when negative).
std::int64_t addLocalDays(std::int64_t posixSeconds, int days);
