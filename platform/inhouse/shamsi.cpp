#include "platform/inhouse/shamsi.h"

#include <cmath>

namespace zt::inhouse::shamsi {

namespace {

constexpr long EpochOffset = 226894; // solar day number + offset = Gregorian day number
constexpr long JulianOfGregorianDay0 = 1721425; // QDate Julian day of Gregorian day number 0

long leapYearsUpTo(long y)
{
    static const int cycle[] = {1, 5, 9, 13, 17, 22, 26, 30};
    const long q = y / 33;
    const long r = y - 33 * q;
    long n = 8 * q;
    for (int c : cycle)
        if (c <= r)
            ++n;
    return n;
}

long dayNumber(const SolarDate& d)
{
    long doy = d.day;
    for (int m = 1; m < d.month; ++m)
        doy += monthLength(d.year, m);
    return 365L * (d.year - 1) + leapYearsUpTo(d.year - 1) + doy;
}

QString two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

} // namespace

bool isLeapYear(int year)
{
    const int r = ((year % 33) + 33) % 33;
    return r == 1 || r == 5 || r == 9 || r == 13 || r == 17 || r == 22 || r == 26 || r == 30;
}

int monthLength(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isLeapYear(year) ? 30 : 29;
}

bool isValid(int year, int month, int day)
{
    return year >= 1 && day >= 1 && day <= monthLength(year, month);
}

SolarDate fromGregorian(const QDate& date)
{
    const long s = long(date.toJulianDay() - JulianOfGregorianDay0) - EpochOffset;
    const long y0 = long(std::floor(double(s) / (365.25 - 0.25 / 33.0)));
    const long r = s - (365L * y0 + leapYearsUpTo(y0));
    long year, doy;
    if (r == 0) {
        year = y0;
        doy = isLeapYear(int(y0)) ? 366 : 365;
    } else if (r == 366 && !isLeapYear(int(y0 + 1))) {
        year = y0 + 2;
        doy = 1;
    } else {
        year = y0 + 1;
        doy = r;
    }
    SolarDate out{int(year), 1, 0};
    while (out.month < 12 && doy > monthLength(out.year, out.month)) {
        doy -= monthLength(out.year, out.month);
        ++out.month;
    }
    out.day = int(doy);
    return out;
}

QDate toGregorian(const SolarDate& date)
{
    if (!isValid(date.year, date.month, date.day))
        return {};
    return QDate::fromJulianDay(dayNumber(date) + EpochOffset + JulianOfGregorianDay0);
}

QString sixDigits(const SolarDate& d) { return two(d.year % 100) + two(d.month) + two(d.day); }

QString printed(const SolarDate& d)
{
    return QString::number(d.year) + QLatin1Char('/') + two(d.month) + QLatin1Char('/') + two(d.day);
}

int fullYear(int twoDigitYear, int currentYear)
{
    int y = currentYear - currentYear % 100 + twoDigitYear;
    if (y > currentYear + 50)
        y -= 100;
    else if (y < currentYear - 50)
        y += 100;
    return y;
}

} // namespace zt::inhouse::shamsi
