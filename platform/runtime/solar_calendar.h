#pragma once
// The solar (Persian) calendar: the one implementation of its arithmetic, shared by the
// in-house library (date texts, the date box) and the system's date module.
//
// Day numbers: the Gregorian day number counts days of the proleptic Gregorian calendar with
// 1 January of year 1 as day 1; the solar day number counts days with 1 Farvardin of year 1 as
// day 1; a solar day number plus EpochOffset is the Gregorian day number of the same day
// (1 Farvardin of year 1 is 21 March 622). A solar year y is leap when y mod 33 is one of 1, 5,
// 9, 13, 17, 22, 26, 30: eight leap years in every 33. Months 1 to 6 have 31 days, 7 to 11
// have 30, month 12 has 29, or 30 in a leap year.
//
// The day-number functions take month and day as they stand: the day of the year is the day
// plus the lengths of the months before it, so a day beyond its month's end counts on into the
// next months. Months from 13 on are the caller's to refuse. Everything is computed in 64 bits.

#include <QDate>
#include <QString>

#include <cmath>
#include <cstdint>

namespace zt::com::solar {

inline constexpr std::int64_t EpochOffset = 226894;

struct SolarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const SolarDate&) const = default;
};

namespace detail {

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

constexpr std::int64_t cyclePosition(std::int64_t year) { return year - 33 * floorDiv(year, 33); }

// Leap positions within the 33-year cycle, and the count of them up to each position.
inline constexpr bool kLeap[33] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                   1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
inline constexpr int kLeapsUpTo[33] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
                                       5, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8};
inline constexpr int kGregorianBefore[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

constexpr int clampMonth(int month) { return month < 1 ? 1 : month > 13 ? 13 : month; }

} // namespace detail

// The calendar's arithmetic is inline: the date module converts millions of days.

constexpr bool isLeapYear(std::int64_t year) { return detail::kLeap[detail::cyclePosition(year)]; }

// The number of leap years among the years 1 to `year` (counted down for years below 1).
constexpr std::int64_t leapYearsUpTo(std::int64_t year)
{
    return 8 * detail::floorDiv(year, 33) + detail::kLeapsUpTo[detail::cyclePosition(year)];
}

int monthLength(std::int64_t year, int month);   // 0 for a month outside 1..12
bool isValid(int year, int month, int day);

constexpr bool isGregorianLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int gregorianMonthLength(std::int64_t year, int month);   // 0 for a month outside 1..12

// The day of the year of a day in month 1..12 (months below 1 count as none before it).
constexpr std::int64_t dayOfYear(std::int64_t year, int month, std::int64_t day)
{
    const int m = detail::clampMonth(month);
    if (m <= 7)
        return 31 * (m - 1) + day;
    if (m <= 12)
        return 186 + 30 * (m - 7) + day;
    return 336 + (isLeapYear(year) ? 30 : 29) + day;
}

constexpr std::int64_t gregorianDayOfYear(std::int64_t year, int month, std::int64_t day)
{
    const int m = detail::clampMonth(month);
    return detail::kGregorianBefore[m] + day + (m > 2 && isGregorianLeapYear(year) ? 1 : 0);
}

constexpr std::int64_t dayNumber(std::int64_t year, int month, std::int64_t day)
{
    return 365 * (year - 1) + leapYearsUpTo(year - 1) + dayOfYear(year, month, day);
}

constexpr std::int64_t gregorianDayNumber(std::int64_t year, int month, std::int64_t day)
{
    const std::int64_t p = year - 1;
    return 365 * p + detail::floorDiv(p, 4) - detail::floorDiv(p, 100) + detail::floorDiv(p, 400)
           + gregorianDayOfYear(year, month, day);
}

// The solar year and the day of that year of a Gregorian day number.
struct YearDay {
    std::int64_t year = 0;
    std::int64_t dayOfYear = 0;
};

inline YearDay yearDayOf(std::int64_t gregorianDayNumber)
{
    const std::int64_t s = gregorianDayNumber - EpochOffset;
    // The mean solar year of the cycle, 365 + 8/33 days, estimates the years before the day;
    // the remainder then settles it.
    const auto y0 = std::int64_t(std::floor(double(s) / (365.25 - 0.25 / 33.0)));
    const std::int64_t r = s - (365 * y0 + leapYearsUpTo(y0));
    if (r == 0)
        return {y0, isLeapYear(y0) ? 366 : 365};
    if (r == 366 && !isLeapYear(y0 + 1))
        return {y0 + 2, 1};
    return {y0 + 1, r};
}

// The month and day of a day of a solar year. A day beyond the year's last gives month 13 and
// the days past the end; a day below 1 stays in month 1.
constexpr void monthDayOf(std::int64_t year, std::int64_t doy, int& month, std::int64_t& day)
{
    if (doy <= 31) {
        month = 1;
        day = doy;
    } else if (doy <= 186) {
        month = int((doy - 1) / 31) + 1;
        day = doy - 31 * (month - 1);
    } else if (doy <= 336) {
        month = int((doy - 187) / 30) + 7;
        day = doy - 186 - 30 * (month - 7);
    } else {
        month = 12;
        day = doy - 336;
        const int last = isLeapYear(year) ? 30 : 29;
        if (day > last) {
            month = 13;
            day -= last;
        }
    }
}

SolarDate fromGregorian(const QDate& date);   // date must be valid
QDate toGregorian(const SolarDate& date);     // an invalid QDate for an invalid solar date

// The two printed forms: 0 yymmdd ("030101"), 2 yyyy/mm/dd ("1403/01/01"), in Latin digits.
// Any other format gives an empty text.
QString dateText(const SolarDate& date, int format);

} // namespace zt::com::solar
