#pragma once
// The solar (Persian) calendar and the date texts of the system.
//
// Dates travel as short digit texts: a solar date is yyyymmdd (year in full) or yymmdd
// (year read as 1300 + yy); a Gregorian date text is yyyymmdd or yymmdd (1900 + yy). Texts of
// any other length are read by the positions of the six-digit form.
//
// Conversions go through day numbers: the Gregorian day number counts from 1 January of
// year 1 (day 1, proleptic calendar), the solar day number from 1 Farvardin of year 1 (day
// 1); a solar day number plus SolarEpochOffset is the Gregorian day number of the same day.
// A solar year y is leap when y mod 33 is 1, 5, 9, 13, 17, 22, 26 or 30. The arithmetic is
// the runtime's solar calendar (platform/runtime/solar_calendar.h); this module adds the date texts,
// the 32-bit limits and the failures of the system's own date functions.
//
// Format words: "LONG" (compared in upper case) selects yyyymmdd, every other word, the
// empty word included, yymmdd.
//
// Failures raise com::Error: a date part that is not a number ConversionFailed, a month of 13
// or more SubscriptOutOfRange, a day number beyond 32 bits Overflow. Month and day are
// otherwise taken as they stand: a day beyond its month's end counts on into the next months.

#include <QDate>
#include <QString>

#include <cstdint>

namespace zt::core::date {

inline constexpr std::int32_t SolarEpochOffset = 226894;

// The month-length tables are the calendar's constants (platform/runtime/solar_calendar.h), ready
// before any conversion; this entry point of the module remains and changes nothing.
void InitDateTables();

std::int32_t IsMiladiLeapYear(std::int32_t year); // 1 or 0
std::int32_t IsShamsiLeapYear(std::int32_t year); // 1 or 0
std::int32_t ShamsiLeapYears(std::int32_t year);  // leap years among 1..year

std::int32_t MiladiDayOfYear(std::int32_t year, std::int32_t month, std::int32_t day);
std::int32_t ShamsiDayOfYear(std::int32_t year, std::int32_t month, std::int32_t day);
std::int32_t MiladiDayNumber(std::int32_t year, std::int32_t month, std::int32_t day);
std::int32_t ShamsiDayNumber(std::int32_t year, std::int32_t month, std::int32_t day);

// The solar year, month and day of a Gregorian day number.
void DayNumberToShamsi(std::int32_t miladiDayNumber, std::int32_t& year, std::int32_t& month, std::int32_t& day);
// The month and the day within it of a day of a solar year.
void ShamsiMonthDay(std::int32_t year, std::int32_t dayOfYear, std::int32_t& month, std::int32_t& day);

// The numbers in the year, month and day positions of a date text.
std::int32_t YearPart(const QString& text);
std::int32_t MonthPart(const QString& text);
std::int32_t DayPart(const QString& text);

QString FormatShamsi(std::int32_t year, std::int32_t month, std::int32_t day, const QString& word);
QString MiladiToShamsi(const QString& miladiText, const QString& word);
QString TodayShamsi(const QString& word);
QString ShamsiAddDays(const QString& shamsiText, std::int16_t days, const QString& word);

// A solar date in the two forms the system prints:
//   format 0: the six characters yymmdd ("030101"), the default of the date boxes;
//   format 2: the printed form of the layout headers, the full year, month and day with "/"
//             between them ("1403/01/01"), in Latin digits like every other date text.
// Any other format is refused with com::Error InvalidArgument. This is the calendar's own
// computation; zt::core::ShamsiDateText (form_services.h) asks the system object instead,
// which prints the same two forms.
QString ShamsiDateText(const QDate& date, int format);
// The solar date of a Gregorian date.
void ShamsiOf(const QDate& date, std::int32_t& year, std::int32_t& month, std::int32_t& day);

// yymmdd written as yy/mm/dd: the first two characters, "/", the third and fourth, "/", the
// last two. An empty text, or one of blanks only, gives an empty text.
QString FormatDateSlash(const QString& text);

} // namespace zt::core::date
