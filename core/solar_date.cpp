#include "core/solar_date.h"

#include "platform/com/error.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace zt::core::date {

namespace {

const QString kSource = QStringLiteral("Date_Module");

// Month lengths by month (1..12) and leap flag (0, 1).
int gMiladiMonthDays[13][2];
int gShamsiMonthDays[13][2];
std::once_flag gTablesOnce;

void fillTables()
{
    static constexpr int miladi[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        gMiladiMonthDays[m][0] = miladi[m];
        gMiladiMonthDays[m][1] = miladi[m] + (m == 2 ? 1 : 0);
        const int shamsi = m <= 6 ? 31 : m <= 11 ? 30 : 29;
        gShamsiMonthDays[m][0] = shamsi;
        gShamsiMonthDays[m][1] = shamsi + (m == 12 ? 1 : 0);
    }
}

void ensureTables() { std::call_once(gTablesOnce, fillTables); }

[[noreturn]] void overflow()
{
    throw com::Error(com::Error::Overflow, kSource, QStringLiteral("سرريز عددي در محاسبه تاريخ (Overflow)"));
}

[[noreturn]] void monthOutOfRange(std::int64_t month)
{
    throw com::Error(com::Error::SubscriptOutOfRange, kSource,
                     QStringLiteral("ماه %1 در تقويم نيست (Subscript out of range)").arg(month));
}

std::int32_t checked(std::int64_t v)
{
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        overflow();
    return std::int32_t(v);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int monthLength(const int (&table)[13][2], std::int64_t month, int leap)
{
    if (month < 1 || month > 12)
        monthOutOfRange(month);
    return table[month][leap];
}

std::int64_t dayOfYear(const int (&table)[13][2], int leap, std::int32_t month, std::int32_t day)
{
    ensureTables();
    if (month > 12)
        monthOutOfRange(month); // there is no 13th month, not even an empty one
    std::int64_t n = day;
    for (std::int64_t m = 1; m <= std::int64_t(month) - 1; ++m)
        n += monthLength(table, m, leap);
    return n;
}

// Mid$(text, start, length) of the host language: 1-based, shorter when the text ends.
QString mid(const QString& text, int start, int length) { return text.mid(start - 1, length); }

std::int32_t readNumber(const QString& part, const QString& text)
{
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    if (!ok)
        throw com::Error(com::Error::ConversionFailed, kSource,
                         QStringLiteral("تاريخ «%1» عدد نيست (Type mismatch)").arg(text));
    return v;
}

bool isLong(const QString& word) { return word.toUpper() == QLatin1String("LONG"); }

QString twoDigits(std::int32_t v)
{
    QString t = QString::number(v);
    if (t.size() != 2)
        t.prepend(QLatin1Char('0'));
    return t;
}

} // namespace

void InitDateTables()
{
    // The tables are constant: filled once, whoever asks first; later calls find them filled.
    ensureTables();
}

std::int32_t IsMiladiLeapYear(std::int32_t y) { return ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 1 : 0; }

std::int32_t IsShamsiLeapYear(std::int32_t y)
{
    switch (int(((std::int64_t(y) % 33) + 33) % 33)) {
    case 1: case 5: case 9: case 13: case 17: case 22: case 26: case 30:
        return 1;
    default:
        return 0;
    }
}

std::int32_t ShamsiLeapYears(std::int32_t y)
{
    const std::int64_t q = floorDiv(y, 33);
    const std::int64_t r = std::int64_t(y) - 33 * q;
    std::int64_t count = 8 * q;
    for (int k : {1, 5, 9, 13, 17, 22, 26, 30})
        if (k <= r)
            ++count;
    return checked(count);
}

std::int32_t MiladiDayOfYear(std::int32_t y, std::int32_t m, std::int32_t d)
{
    return checked(dayOfYear(gMiladiMonthDays, IsMiladiLeapYear(y), m, d));
}

std::int32_t ShamsiDayOfYear(std::int32_t y, std::int32_t m, std::int32_t d)
{
    return checked(dayOfYear(gShamsiMonthDays, IsShamsiLeapYear(y), m, d));
}

std::int32_t MiladiDayNumber(std::int32_t y, std::int32_t m, std::int32_t d)
{
    const std::int64_t p = std::int64_t(y) - 1;
    return checked(365 * p + floorDiv(p, 4) - floorDiv(p, 100) + floorDiv(p, 400) + MiladiDayOfYear(y, m, d));
}

std::int32_t ShamsiDayNumber(std::int32_t y, std::int32_t m, std::int32_t d)
{
    const std::int64_t p = std::int64_t(y) - 1;
    return checked(365 * p + ShamsiLeapYears(checked(p)) + ShamsiDayOfYear(y, m, d));
}

void ShamsiMonthDay(std::int32_t year, std::int32_t dayOfYear, std::int32_t& month, std::int32_t& day)
{
    ensureTables();
    const int leap = IsShamsiLeapYear(year);
    std::int64_t m = 1, rest = dayOfYear;
    while (rest > monthLength(gShamsiMonthDays, m, leap)) {
        rest -= monthLength(gShamsiMonthDays, m, leap);
        ++m;
    }
    month = std::int32_t(m);
    day = std::int32_t(rest);
}

void DayNumberToShamsi(std::int32_t n, std::int32_t& year, std::int32_t& month, std::int32_t& day)
{
    const std::int32_t s = checked(std::int64_t(n) - SolarEpochOffset);
    const std::int64_t y0 = std::int64_t(std::floor(double(s) / (365.25 - 0.25 / 33.0)));
    const std::int64_t r = std::int64_t(s) - (365 * y0 + ShamsiLeapYears(checked(y0)));
    std::int64_t y, doy;
    if (r == 0) {
        y = y0;
        doy = IsShamsiLeapYear(checked(y0)) ? 366 : 365;
    } else {
        y = y0 + 1;
        doy = r;
        if (r == 366 && !IsShamsiLeapYear(checked(y))) {
            y = y0 + 2;
            doy = 1;
        }
    }
    year = checked(y);
    ShamsiMonthDay(year, checked(doy), month, day);
}

std::int32_t YearPart(const QString& t) { return readNumber(t.size() == 8 ? mid(t, 1, 4) : mid(t, 1, 2), t); }
std::int32_t MonthPart(const QString& t) { return readNumber(t.size() == 8 ? mid(t, 5, 2) : mid(t, 3, 2), t); }
std::int32_t DayPart(const QString& t) { return readNumber(t.right(2), t); }

QString FormatShamsi(std::int32_t y, std::int32_t m, std::int32_t d, const QString& word)
{
    const QString year = QString::number(y);
    const QString rest = twoDigits(m) + twoDigits(d);
    return isLong(word) ? year + rest : year.right(2) + rest;
}

QString MiladiToShamsi(const QString& text, const QString& word)
{
    std::int64_t y = YearPart(text);
    if (text.size() == 6)
        y += 1900;
    const std::int32_t m = MonthPart(text), d = DayPart(text);
    std::int32_t sy, sm, sd;
    DayNumberToShamsi(MiladiDayNumber(checked(y), m, d), sy, sm, sd);
    return FormatShamsi(sy, sm, sd, word);
}

QString TodayShamsi(const QString& word)
{
    return MiladiToShamsi(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), word);
}

QString ShamsiAddDays(const QString& text, std::int16_t days, const QString& word)
{
    std::int64_t y = YearPart(text);
    if (text.size() == 6)
        y += 1300;
    const std::int32_t m = MonthPart(text), d = DayPart(text);
    const std::int32_t n = checked(std::int64_t(ShamsiDayNumber(checked(y), m, d)) + days + SolarEpochOffset);
    std::int32_t sy, sm, sd;
    DayNumberToShamsi(n, sy, sm, sd);
    return FormatShamsi(sy, sm, sd, word);
}

void ShamsiOf(const QDate& date, std::int32_t& year, std::int32_t& month, std::int32_t& day)
{
    if (!date.isValid())
        throw com::Error(com::Error::InvalidArgument, kSource, QStringLiteral("تاريخ نامعتبر است"));
    DayNumberToShamsi(MiladiDayNumber(date.year(), date.month(), date.day()), year, month, day);
}

QString ShamsiDateText(const QDate& date, int format)
{
    std::int32_t y, m, d;
    switch (format) {
    case 0:
        ShamsiOf(date, y, m, d);
        return FormatShamsi(y, m, d, QString());
    case 2:
        ShamsiOf(date, y, m, d);
        return QString::number(y) + QLatin1Char('/') + twoDigits(m) + QLatin1Char('/') + twoDigits(d);
    default:
        throw com::Error(com::Error::InvalidArgument, kSource,
                         QStringLiteral("قالب تاريخ %1 شناخته نيست").arg(format));
    }
}

QString FormatDateSlash(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    return text.left(2) + QLatin1Char('/') + mid(text, 3, 2) + QLatin1Char('/') + text.right(2);
}

} // namespace zt::core::date
