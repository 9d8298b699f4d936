#pragma once
// The solar calendar as the in-house library needs it: today's solar date for its texts and
// the check of a typed date. The calendar itself is the runtime's (platform/runtime/solar_calendar.h);
// the in-house library adds the reading of two-digit years.

#include "platform/runtime/solar_calendar.h"

namespace zt::inhouse::shamsi {

using com::solar::fromGregorian;
using com::solar::isLeapYear;
using com::solar::isValid;
using com::solar::monthLength;
using com::solar::SolarDate;
using com::solar::toGregorian;

// yymmdd ("030101") and yyyy/mm/dd ("1403/01/01").
inline QString sixDigits(const SolarDate& date) { return com::solar::dateText(date, 0); }
inline QString printed(const SolarDate& date) { return com::solar::dateText(date, 2); }

// The full year of a two-digit year: the one in the century of today's solar year, moved a
// century back or forth when that lies more than 50 years from today.
int fullYear(int twoDigitYear, int currentYear);
// The hundred years a two-digit year stands for, today's solar year being currentYear: a
// yymmdd text can hold these years and no other.
int firstHeldYear(int currentYear);
inline int lastHeldYear(int currentYear) { return firstHeldYear(currentYear) + 99; }

// A date as typed or written into a date box: yymmdd ("030105"), yy/mm/dd or yyyy/mm/dd with
// one- or two-digit month and day ("3/1/5", "1403/01/05"); Persian and Arabic-Indic digits are
// the digits they show, blanks around the text are ignored.
struct TypedDate {
    enum Kind {
        Empty,        // nothing typed
        Valid,        // `six` holds the date as yymmdd
        Invalid,      // not a date: wrong form, month 13, 31 Mehr, 30 Esfand of a common year
        YearNotHeld,  // a well-formed date whose four-digit year lies outside the held years
    };
    Kind kind = Empty;
    QString six;
    int year = 0; // the year meant, once the form is read
};
// currentYear decides what a two-digit year means and which four-digit years are held.
TypedDate readTypedDate(const QString& text, int currentYear);

} // namespace zt::inhouse::shamsi
