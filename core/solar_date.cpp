#include "core/solar_date.h"

#include "platform/com/error.h"
#include "platform/runtime/solar_calendar.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace zt::core::date {

namespace solar = com::solar;

namespace {

const QString kSource = QStringLiteral("Date_Module");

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

// Mid$(text, start, length) of the host language: 1-based, shorter when the text ends.
QStringView mid(const QString& text, int start, int length) { return QStringView(text).mid(start - 1, length); }

std::int32_t readNumber(QStringView part, const QString& text)
{
    // The common case, plain digits, read directly; anything else as the general reader does.
    if (!part.isEmpty() && part.size() <= 9) {
        std::int32_t v = 0;
        bool digits = true;
        for (QChar c : part) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            v = v * 10 + (c.unicode() - '0');
        }
        if (digits)
            return v;
    }
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    if (!ok)
        throw com::Error(com::Error::ConversionFailed, kSource,
                         QStringLiteral("تاريخ «%1» عدد نيست (Type mismatch)").arg(text));
    return v;
}

// UCase(word) = "LONG". No character outside ASCII has L, O, N or G as its upper case, so the
// test is on the four ASCII letters in either case.
bool isLong(const QString& word)
{
    if (word.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const char16_t c = word[i].unicode();
        if (c != char16_t("LONG"[i]) && c != char16_t("long"[i]))
            return false;
    }
    return true;
}

// The decimal text of v after `out`; with `twoDigits`, a text that is not two characters long
// gets a "0" in front.
char* appendNumber(char* out, std::int32_t v, bool twoDigits)
{
    char digits[16];
    char* const end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    if (twoDigits && end - digits != 2)
        *out++ = '0';
    return std::copy(digits, end, out);
}

} // namespace

void InitDateTables()
{
    // The month lengths are constants of the calendar (platform/com/solar_calendar): there is
    // nothing left to fill, and no conversion can run before them.
}

std::int32_t IsMiladiLeapYear(std::int32_t y) { return solar::isGregorianLeapYear(y) ? 1 : 0; }
std::int32_t IsShamsiLeapYear(std::int32_t y) { return solar::isLeapYear(y) ? 1 : 0; }
std::int32_t ShamsiLeapYears(std::int32_t y) { return checked(solar::leapYearsUpTo(y)); }

std::int32_t MiladiDayOfYear(std::int32_t y, std::int32_t m, std::int32_t d)
{
    if (m > 12)
        monthOutOfRange(m); // there is no 13th month, not even an empty one
    return checked(solar::gregorianDayOfYear(y, m, d));
}

std::int32_t ShamsiDayOfYear(std::int32_t y, std::int32_t m, std::int32_t d)
{
    if (m > 12)
        monthOutOfRange(m);
    return checked(solar::dayOfYear(y, m, d));
}

std::int32_t MiladiDayNumber(std::int32_t y, std::int32_t m, std::int32_t d)
{
    return checked(solar::gregorianDayNumber(y, 1, MiladiDayOfYear(y, m, d)));
}

std::int32_t ShamsiDayNumber(std::int32_t y, std::int32_t m, std::int32_t d)
{
    return checked(solar::dayNumber(y, 1, ShamsiDayOfYear(y, m, d)));
}

void ShamsiMonthDay(std::int32_t year, std::int32_t dayOfYear, std::int32_t& month, std::int32_t& day)
{
    int m = 0;
    std::int64_t rest = 0;
    solar::monthDayOf(year, dayOfYear, m, rest);
    if (m > 12)
        monthOutOfRange(m); // a day beyond the year's end
    month = m;
    day = std::int32_t(rest);
}

void DayNumberToShamsi(std::int32_t n, std::int32_t& year, std::int32_t& month, std::int32_t& day)
{
    checked(std::int64_t(n) - SolarEpochOffset); // the solar day number is a 32-bit number too
    const solar::YearDay yd = solar::yearDayOf(n);
    year = checked(yd.year);
    ShamsiMonthDay(year, checked(yd.dayOfYear), month, day);
}

std::int32_t YearPart(const QString& t) { return readNumber(t.size() == 8 ? mid(t, 1, 4) : mid(t, 1, 2), t); }
std::int32_t MonthPart(const QString& t) { return readNumber(t.size() == 8 ? mid(t, 5, 2) : mid(t, 3, 2), t); }
std::int32_t DayPart(const QString& t) { return readNumber(QStringView(t).right(2), t); }

QString FormatShamsi(std::int32_t y, std::int32_t m, std::int32_t d, const QString& word)
{
    const bool full = isLong(word);
    if (y >= 1000 && y <= 9999 && m >= 0 && m <= 99 && d >= 0 && d <= 99) {
        // Every real date: written straight into the result.
        QString text(full ? 8 : 6, Qt::Uninitialized);
        QChar* out = text.data();
        auto digit = [&out](int v) { *out++ = QChar(char16_t(u'0' + v)); };
        if (full) {
            digit(y / 1000);
            digit(y / 100 % 10);
        }
        digit(y / 10 % 10);
        digit(y % 10);
        digit(m / 10);
        digit(m % 10);
        digit(d / 10);
        digit(d % 10);
        return text;
    }
    char year[16];
    char* const yearEnd = appendNumber(year, y, false);
    char text[48];
    // "LONG": the whole year; otherwise its last two characters.
    char* out = std::copy(full ? year : yearEnd - std::min<std::ptrdiff_t>(yearEnd - year, 2), yearEnd, text);
    out = appendNumber(out, m, true);
    out = appendNumber(out, d, true);
    return QString::fromLatin1(text, out - text);
}

namespace {

// The year, month and day of a date text, the year of a six-character text read in the century
// `century`.
struct Parts {
    std::int32_t year, month, day;
};

Parts readParts(const QString& text, std::int64_t century)
{
    const qsizetype n = text.size();
    if (n == 8 || n == 6) {
        // yyyymmdd or yymmdd of plain digits, the texts the system writes: read in one pass.
        int v[8];
        bool digits = true;
        for (qsizetype i = 0; i < n && digits; ++i) {
            v[i] = text[i].unicode() - u'0';
            digits = v[i] >= 0 && v[i] <= 9;
        }
        if (digits) {
            const int yearDigits = int(n) - 4;
            std::int32_t year = 0;
            for (int i = 0; i < yearDigits; ++i)
                year = year * 10 + v[i];
            return {year + std::int32_t(n == 6 ? century : 0), v[yearDigits] * 10 + v[yearDigits + 1],
                    v[yearDigits + 2] * 10 + v[yearDigits + 3]};
        }
    }
    std::int64_t y = YearPart(text);
    if (text.size() == 6)
        y += century;
    return {checked(y), MonthPart(text), DayPart(text)};
}

} // namespace

QString MiladiToShamsi(const QString& text, const QString& word)
{
    const Parts g = readParts(text, 1900);
    std::int32_t sy, sm, sd;
    DayNumberToShamsi(MiladiDayNumber(g.year, g.month, g.day), sy, sm, sd);
    return FormatShamsi(sy, sm, sd, word);
}

QString TodayShamsi(const QString& word)
{
    return MiladiToShamsi(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), word);
}

QString ShamsiAddDays(const QString& text, std::int16_t days, const QString& word)
{
    const Parts s = readParts(text, 1300);
    const std::int32_t n = checked(std::int64_t(ShamsiDayNumber(s.year, s.month, s.day)) + days + SolarEpochOffset);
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
    if (format != 0 && format != 2)
        throw com::Error(com::Error::InvalidArgument, kSource,
                         QStringLiteral("قالب تاريخ %1 شناخته نيست").arg(format));
    std::int32_t y, m, d;
    ShamsiOf(date, y, m, d);
    return solar::dateText({y, m, d}, format);
}

QString FormatDateSlash(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    return text.left(2) + QLatin1Char('/') + mid(text, 3, 2).toString() + QLatin1Char('/') + text.right(2);
}

} // namespace zt::core::date
