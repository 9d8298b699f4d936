/*
 * Converts between QDate and solar dates by way of day numbers, and checks and prints solar dates.
 * Both directions shift by JulianDayOfDayZero; the header's inline functions do the calendar
 * arithmetic.
 */
#include "platform/runtime/solar_calendar.h"

namespace zt::com::solar {

namespace {

constexpr std::int64_t JulianDayOfDayZero = 1721425;   // QDate's Julian day of Gregorian day 0

QString twoDigits(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

} // namespace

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

// A month outside 1..12 has length 0, so no day passes.
bool isValid(int year, int month, int day) { return year >= 1 && day >= 1 && day <= monthLength(year, month); }

int gregorianMonthLength(std::int64_t year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    // February gives 59 - 31 = 28, plus 1 in a leap year; December reads the table's last entry,
    // 365 - 334 = 31.
    return detail::kGregorianBefore[month + 1] - detail::kGregorianBefore[month]
           + (month == 2 && isGregorianLeapYear(year) ? 1 : 0);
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
    // Unchecked, dayNumber() would count 30/12 of the non-leap year 1402 on into 1403/01/01.
    if (!isValid(date.year, date.month, date.day))
        return {};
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
