/*
 * Converts dates between the Gregorian and the solar calendar by way of a running day number.
 * Outward, toGregorian checks the date, numbers its day and shifts that to QDate's Julian day.
 * Inward, fromGregorian undoes the shift, yearDayOf finds the year and monthDayOf splits the rest
 * into month and day. Both directions read the same leap tables, so a change to the cycle moves
 * them together.
 */
#include "platform/com/solar_calendar.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zt::com::solar {

namespace {

constexpr std::int64_t JulianDayOfDayZero = 1721425;   // QDate's Julian day of Gregorian day 0

// Leap positions within the 33-year cycle, and the count of them up to each position.
constexpr std::array<bool, 33> kLeap = [] {
    std::array<bool, 33> a{};
    for (int r : {1, 5, 9, 13, 17, 22, 26, 30})
        a[std::size_t(r)] = true;
    return a;
}();
constexpr std::array<int, 33> kLeapsUpTo = [] {
    std::array<int, 33> a{};
    int n = 0;
    for (std::size_t r = 0; r < 33; ++r)
        a[r] = n += kLeap[r] ? 1 : 0;
    return a;
}();
// Indexed by month number, so slot 0 is a filler; slot 13 holds the whole year, which December's
// length needs (365 - 334 = 31).
constexpr std::array<int, 14> kGregorianBefore = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Rounds down where C++ division cuts toward zero: floorDiv(-1, 33) is -1, which keeps years below
// 1 in step with the cycle.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        --q;
    return q;
}

// Lands in 0..32 for negative years too (-1 gives 32), so it can index both leap tables.
std::int64_t cyclePosition(std::int64_t year) { return year - 33 * floorDiv(year, 33); }

QString twoDigits(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

} // namespace

bool isLeapYear(std::int64_t year) { return kLeap[std::size_t(cyclePosition(year))]; }

std::int64_t leapYearsUpTo(std::int64_t year)
{
    // Whole cycles give 8 each and the table adds the rest: 1403 is 42 * 33 + 17, so 8 * 42 + 5 =
    // 341.
    return 8 * floorDiv(year, 33) + kLeapsUpTo[std::size_t(cyclePosition(year))];
}

int monthLength(std::int64_t year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isLeapYear(year) ? 30 : 29;
}

// A month out of range has length 0, so no day passes the last test.
bool isValid(int year, int month, int day) { return year >= 1 && day >= 1 && day <= monthLength(year, month); }

bool isGregorianLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int gregorianMonthLength(std::int64_t year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    return kGregorianBefore[std::size_t(month) + 1] - kGregorianBefore[std::size_t(month)]
           + (month == 2 && isGregorianLeapYear(year) ? 1 : 0);
}

std::int64_t dayOfYear(std::int64_t year, int month, std::int64_t day)
{
    const int m = std::clamp(month, 1, 13);
    if (m <= 7)
        return 31 * (m - 1) + day;
    if (m <= 12)
        return 186 + 30 * (m - 7) + day;
    // Month 13 begins after the last day of month 12, the same reading monthDayOf gives to days
    // past the year's end.
    return 336 + monthLength(year, 12) + day;
}

std::int64_t gregorianDayOfYear(std::int64_t year, int month, std::int64_t day)
{
    const int m = std::clamp(month, 1, 13);
    return kGregorianBefore[std::size_t(m)] + day + (m > 2 && isGregorianLeapYear(year) ? 1 : 0);
}

std::int64_t dayNumber(std::int64_t year, int month, std::int64_t day)
{
    return 365 * (year - 1) + leapYearsUpTo(year - 1) + dayOfYear(year, month, day);
}

std::int64_t gregorianDayNumber(std::int64_t year, int month, std::int64_t day)
{
    const std::int64_t p = year - 1;
    return 365 * p + floorDiv(p, 4) - floorDiv(p, 100) + floorDiv(p, 400) + gregorianDayOfYear(year, month, day);
}

YearDay yearDayOf(std::int64_t gregorianDayNumber)
{
    const std::int64_t s = gregorianDayNumber - EpochOffset;
    // The mean solar year of the cycle, 365 + 8/33 days, estimates the years before the day;
    // the remainder then settles it.
    const auto y0 = std::int64_t(std::floor(double(s) / (365.25 - 0.25 / 33.0)));
    const std::int64_t r = s - (365 * y0 + leapYearsUpTo(y0));
    // The estimate can reach the next year a day early. Day 366 gives y0 = 1 and 366 - (365 + 1) =
    // 0, so a remainder of 0 is the last day of y0 itself.
    if (r == 0)
        return {y0, isLeapYear(y0) ? 366 : 365};
    if (r == 366 && !isLeapYear(y0 + 1))
        return {y0 + 2, 1};
    return {y0 + 1, r};
}

void monthDayOf(std::int64_t year, std::int64_t doy, int& month, std::int64_t& day)
{
    if (doy <= 31) {
        month = 1;
        day = doy;
    } else if (doy <= 186) {
        // Taking 1 off first keeps a month's last day in its month: day 186 gives 185 / 31 + 1 =
        // 6, and 186 - 155 = 31.
        month = int((doy - 1) / 31) + 1;
        day = doy - 31 * (month - 1);
    } else if (doy <= 336) {
        month = int((doy - 187) / 30) + 7;
        day = doy - 186 - 30 * (month - 7);
    } else {
        month = 12;
        day = doy - 336;
        const int last = monthLength(year, 12);
        if (day > last) {
            month = 13;
            day -= last;
        }
    }
}

SolarDate fromGregorian(const QDate& date)
{
    const YearDay yd = yearDayOf(date.toJulianDay() - JulianDayOfDayZero);
    int month = 0;
    std::int64_t day = 0;
    monthDayOf(yd.year, yd.dayOfYear, month, day);
    return {int(yd.year), month, int(day)};
}

QDate toGregorian(const SolarDate& date)
{
    if (!isValid(date.year, date.month, date.day))
        return {};
    // 1403/01/01 is solar day 512071; adding 226894 and 1721425 gives Julian day 2460390, 20 March
    // 2024.
    return QDate::fromJulianDay(dayNumber(date.year, date.month, date.day) + EpochOffset + JulianDayOfDayZero);
}

QString dateText(const SolarDate& d, int format)
{
    switch (format) {
    case 0:
        return twoDigits(d.year % 100) + twoDigits(d.month) + twoDigits(d.day);
    case 2:
        return QString::number(d.year) + QLatin1Char('/') + twoDigits(d.month) + QLatin1Char('/') + twoDigits(d.day);
    default:
        return {};
    }
}

} // namespace zt::com::solar
