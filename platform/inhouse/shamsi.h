#pragma once
// The solar calendar as the in-house library needs it: today's solar date for its texts and
// the check of a typed date. The leap rule is the 33-year cycle (a year y is leap when
// y mod 33 is 1, 5, 9, 13, 17, 22, 26 or 30); the conversion goes through day numbers, with
// 1 Farvardin of year 1 on Gregorian 622-03-21.

#include <QDate>
#include <QString>

namespace zt::inhouse::shamsi {

struct SolarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const SolarDate&) const = default;
};

bool isLeapYear(int year);
int monthLength(int year, int month); // 0 for a month outside 1..12
bool isValid(int year, int month, int day);

SolarDate fromGregorian(const QDate& date);
QDate toGregorian(const SolarDate& date); // an invalid QDate for an invalid solar date

// yymmdd ("030101") and yyyy/mm/dd ("1403/01/01").
QString sixDigits(const SolarDate& date);
QString printed(const SolarDate& date);

// The full year of a two-digit year: the one in the century of today's solar year, moved a
// century back or forth when that lies more than 50 years from today.
int fullYear(int twoDigitYear, int currentYear);

} // namespace zt::inhouse::shamsi
