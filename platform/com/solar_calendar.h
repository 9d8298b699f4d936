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

#include <cstdint>

namespace zt::com::solar {

inline constexpr std::int64_t EpochOffset = 226894;

struct SolarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const SolarDate&) const = default;
};

bool isLeapYear(std::int64_t year);
// The number of leap years among the years 1 to `year` (counted down for years below 1).
std::int64_t leapYearsUpTo(std::int64_t year);
int monthLength(std::int64_t year, int month);   // 0 for a month outside 1..12
bool isValid(int year, int month, int day);

bool isGregorianLeapYear(std::int64_t year);
int gregorianMonthLength(std::int64_t year, int month);   // 0 for a month outside 1..12

// The day of the year of a day in month 1..12 (months below 1 count as none before it).
std::int64_t dayOfYear(std::int64_t year, int month, std::int64_t day);
std::int64_t gregorianDayOfYear(std::int64_t year, int month, std::int64_t day);
std::int64_t dayNumber(std::int64_t year, int month, std::int64_t day);
std::int64_t gregorianDayNumber(std::int64_t year, int month, std::int64_t day);

// The solar year and the day of that year of a Gregorian day number.
struct YearDay {
    std::int64_t year = 0;
    std::int64_t dayOfYear = 0;
};
YearDay yearDayOf(std::int64_t gregorianDayNumber);
// The month and day of a day of a solar year. A day beyond the year's last gives month 13 and
// the days past the end; a day below 1 stays in month 1.
void monthDayOf(std::int64_t year, std::int64_t dayOfYear, int& month, std::int64_t& day);

SolarDate fromGregorian(const QDate& date);   // date must be valid
QDate toGregorian(const SolarDate& date);     // an invalid QDate for an invalid solar date

// The two printed forms: 0 yymmdd ("030101"), 2 yyyy/mm/dd ("1403/01/01"), in Latin digits.
// Any other format gives an empty text.
QString dateText(const SolarDate& date, int format);

} // namespace zt::com::solar
