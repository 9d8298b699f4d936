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

} // namespace zt::inhouse::shamsi
