#pragma once
// A moment of local time, as the records store it.
#include <cstdint>
#include <ctime>

inline std::int64_t localTime(int year, int month, int day, int hour = 10) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}
