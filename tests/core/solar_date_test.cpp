/*
 * Checks the solar calendar functions from several sides: fixed pairs of Gregorian and solar days,
 * the leap rule, a walk through every day of the years 1 to 1599, day arithmetic, text formats and
 * failing input. Both calendars meet in a running day number, and SolarEpochOffset leads from the
 * solar count to the Gregorian one. Expected values come from literal tables, from a month table
 * kept in the test, or from QDate, so that an error in one function does not hide behind its own
 * inverse. Bad input has to end in com::Error, in places with a given code.
 */
#include "core/solar_date.h"

#include "platform/com/error.h"
#include "tests/core/qt_print.h"

#include <gtest/gtest.h>

using namespace zt::core::date;
using zt::com::Error;

namespace {

// One day in both calendars. The solar side is the eight-digit form; the six-digit form is checked
// as its last six characters.
struct KnownDay {
    const char* miladi;   // yyyymmdd
    const char* longForm; // solar yyyymmdd
};

// Nowruz days, month and year ends, leap and common years on both sides.
const KnownDay kKnownDays[] = {
    {"20240320", "14030101"}, // 1403 begins
    {"20250320", "14031230"}, // 1403 is leap: its last day is the 30th of Esfand
    {"20250321", "14040101"},
    {"20230321", "14020101"},
    {"20240319", "14021229"}, // 1402 is common
    {"20230320", "14011229"},
    {"20000101", "13781011"},
    {"19790211", "13571122"},
    {"20240921", "14030631"}, // the last 31-day month ends
    {"20240922", "14030701"},
    {"20250220", "14031202"},
    {"20161220", "13950930"},
    {"20170320", "13951230"}, // 1395 is leap
    {"20170321", "13960101"},
    {"19250321", "13040101"},
};

} // namespace

TEST(SolarDate, KnownGregorianDays)
{
    for (const auto& k : kKnownDays) {
        const QString m = QString::fromLatin1(k.miladi), l = QString::fromLatin1(k.longForm);
        EXPECT_EQ(MiladiToShamsi(m, QStringLiteral("LONG")), l) << k.miladi;
        std::int32_t y, mo, d;
        // The same conversion taken step by step: 20240320 is split into 2024, 3 and 20, becomes a
        // day number, and comes back as 1403, 1, 1, which 1403 * 10000 + 1 * 100 + 1 joins to
        // 14030101.
        DayNumberToShamsi(MiladiDayNumber(YearPart(m), MonthPart(m), DayPart(m)), y, mo, d);
        EXPECT_EQ(QString::number(y * 10000 + mo * 100 + d).rightJustified(8, QLatin1Char('0')), l) << k.miladi;
        EXPECT_EQ(MiladiToShamsi(m, QStringLiteral("short")), l.right(6)) << k.miladi;
    }
    EXPECT_EQ(MiladiToShamsi(QStringLiteral("20240320"), QStringLiteral("LONG")), QStringLiteral("14030101"));
    // The word is matched without regard to case, and anything other than "long", the empty text
    // included, gives the six-digit form.
    EXPECT_EQ(MiladiToShamsi(QStringLiteral("20240320"), QStringLiteral("long")), QStringLiteral("14030101"));
    EXPECT_EQ(MiladiToShamsi(QStringLiteral("20240320"), QString()), QStringLiteral("030101"));
    EXPECT_EQ(MiladiToShamsi(QStringLiteral("20240320"), QStringLiteral("other")), QStringLiteral("030101"));
    // A six-digit Gregorian text is read as 19yy.
    EXPECT_EQ(MiladiToShamsi(QStringLiteral("790211"), QStringLiteral("LONG")), QStringLiteral("13571122"));
}

TEST(SolarDate, LeapRuleOfTheThirtyThreeYearCycle)
{
    int leaps = 0;
    for (int y = 1; y <= 33; ++y)
        leaps += IsShamsiLeapYear(y);
    EXPECT_EQ(leaps, 8);
    // The remainders by 33 are 13, 17, 22, 22 and 17. From 1403 to 1408, and from 1370 to 1375, a
    // leap year comes after five years instead of four, which a plain four-year rule would miss.
    for (int y : {1399, 1403, 1408, 1375, 1370})
        EXPECT_EQ(IsShamsiLeapYear(y), 1) << y;
    for (int y : {1400, 1401, 1402, 1404, 1301})
        EXPECT_EQ(IsShamsiLeapYear(y), 0) << y;
    EXPECT_EQ(ShamsiLeapYears(33), 8);
    // The count includes the year given: year 34 opens the next cycle with a leap year, so 8
    // becomes 9.
    EXPECT_EQ(ShamsiLeapYears(34), 9);
    EXPECT_EQ(ShamsiLeapYears(4), 1);
    EXPECT_EQ(ShamsiLeapYears(5), 2);
    EXPECT_EQ(ShamsiLeapYears(0), 0);
    EXPECT_EQ(IsMiladiLeapYear(2000), 1);
    // 1900 is a century not divisible by 400, so it is common, while 2000 above is leap.
    EXPECT_EQ(IsMiladiLeapYear(1900), 0);
    EXPECT_EQ(IsMiladiLeapYear(2024), 1);
    EXPECT_EQ(IsMiladiLeapYear(2023), 0);
    EXPECT_EQ(MiladiDayNumber(1, 1, 1), 1);
    EXPECT_EQ(ShamsiDayNumber(1, 1, 1), 1);
    // The 621 years before hold 226815 days and 21 March is day 80, which makes 226895; the offset
    // is therefore 226894.
    EXPECT_EQ(MiladiDayNumber(622, 3, 21), 1 + SolarEpochOffset); // 1 Farvardin of year 1
    // The long form does not pad the year, so year 1 gives five digits. The input needs its
    // leading zero to be read as eight digits.
    EXPECT_EQ(MiladiToShamsi(QStringLiteral("06220321"), QStringLiteral("LONG")), QStringLiteral("10101"));
    EXPECT_EQ(ShamsiDayOfYear(1403, 12, 30), 366);
    EXPECT_EQ(MiladiDayOfYear(2024, 12, 31), 366);
}

TEST(SolarDate, EveryDayOfSixteenCenturiesRoundTrips)
{
    // Entry 0 is a filler so that months index the table directly. Esfand stands at 29 and gets
    // its 30th day from the leap rule.
    static const int lengths[] = {0, 31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};
    std::int32_t previous = 0;
    for (std::int32_t y = 1; y <= 1599; ++y) {
        for (std::int32_t m = 1; m <= 12; ++m) {
            const int last = lengths[m] + (m == 12 ? IsShamsiLeapYear(y) : 0);
            for (std::int32_t d = 1; d <= last; ++d) {
                const std::int32_t n = ShamsiDayNumber(y, m, d);
                // Starting from 0, each day must be exactly one more than the day before, across
                // month and year ends too. ASSERT stops at the first miss, since over half a
                // million days follow one another here.
                ASSERT_EQ(n, previous + 1) << y << "/" << m << "/" << d; // no gap, no overlap
                previous = n;
                std::int32_t ry, rm, rd;
                // DayNumberToShamsi takes the Gregorian count, hence the offset added to the solar
                // day number.
                DayNumberToShamsi(n + SolarEpochOffset, ry, rm, rd);
                ASSERT_EQ(ry, y);
                ASSERT_EQ(rm, m);
                ASSERT_EQ(rd, d);
            }
        }
    }
}

TEST(SolarDate, AddingDays)
{
    // A six-digit text is read as 13yy: 000101 less one day is 29 Esfand 1299, written 991229.
    // From 14030101, 365 days lead to 14031230 because the leap year has 366.
    struct Case { const char* text; int days; const char* word; const char* expected; };
    const Case cases[] = {
        {"030101", -1, "", "021229"},
        {"000101", -1, "", "991229"},           // year 1299
        {"030101", 0, "", "030101"},
        {"14031229", 1, "LONG", "14031230"},    // 1403 is leap
        {"14031230", 1, "LONG", "14040101"},
        {"14021229", 1, "LONG", "14030101"},    // 1402 is not
        {"14030631", 1, "long", "14030701"},
        {"14030101", 365, "LONG", "14031230"},
        {"14030101", 366, "LONG", "14040101"},
        {"14030101", -32768, "LONG", "13130412"},
        {"14021230", 0, "LONG", "14030101"},    // a day past the month's end counts on
        {"030101", 32767, "LONG", "13920915"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShamsiAddDays(QString::fromLatin1(c.text), std::int16_t(c.days), QString::fromLatin1(c.word)),
                  QString::fromLatin1(c.expected)) << c.text << " " << c.days;

    // Adding days agrees with the Gregorian calendar's own arithmetic.
    const QDate start(2024, 3, 20);
    // The day count is a 16-bit number, so the list includes both its ends, -32768 and 32767,
    // besides steps around month and year lengths.
    for (int days : {-32768, -10000, -366, -365, -1, 1, 29, 30, 31, 186, 365, 366, 1000, 12345, 32767})
        EXPECT_EQ(ShamsiAddDays(QStringLiteral("14030101"), std::int16_t(days), QStringLiteral("LONG")),
                  MiladiToShamsi(start.addDays(days).toString(QStringLiteral("yyyyMMdd")), QStringLiteral("LONG")))
            << days;
}

TEST(SolarDate, TextsAndFormats)
{
    EXPECT_EQ(FormatShamsi(1403, 1, 1, QStringLiteral("LONG")), QStringLiteral("14030101"));
    EXPECT_EQ(FormatShamsi(1403, 7, 9, QString()), QStringLiteral("030709"));
    // The short form keeps the last two digits of the year, so 1299 and 1399 would both be written
    // as 99.
    EXPECT_EQ(FormatShamsi(1299, 12, 29, QStringLiteral("SHORT")), QStringLiteral("991229"));
    EXPECT_EQ(YearPart(QStringLiteral("14030709")), 1403);
    EXPECT_EQ(MonthPart(QStringLiteral("14030709")), 7);
    EXPECT_EQ(DayPart(QStringLiteral("14030709")), 9);
    // The year comes back as written, 3 and not 1303; the century is not added at this step.
    EXPECT_EQ(YearPart(QStringLiteral("030709")), 3);
    EXPECT_EQ(MonthPart(QStringLiteral("030709")), 7);
    // Other lengths are read by the six-digit positions.
    EXPECT_EQ(YearPart(QStringLiteral("0307091")), 3);
    // With seven characters the day is read from everything after the month: "091" gives 91.
    EXPECT_EQ(DayPart(QStringLiteral("0307091")), 91);

    EXPECT_EQ(FormatDateSlash(QStringLiteral("030709")), QStringLiteral("03/07/09"));
    EXPECT_EQ(FormatDateSlash(QStringLiteral("   ")), QString());
    EXPECT_EQ(FormatDateSlash(QString()), QString());

    const QDate nowruz(2024, 3, 20);
    EXPECT_EQ(ShamsiDateText(nowruz, 0), QStringLiteral("030101"));
    EXPECT_EQ(ShamsiDateText(nowruz, 2), QStringLiteral("1403/01/01"));
    EXPECT_EQ(ShamsiDateText(QDate(2024, 12, 31), 2), QStringLiteral("1403/10/11"));
    EXPECT_EQ(ShamsiDateText(QDate::currentDate(), 0).size(), 6);
    EXPECT_EQ(TodayShamsi(QString()), ShamsiDateText(QDate::currentDate(), 0));
    EXPECT_EQ(TodayShamsi(QStringLiteral("LONG")).size(), 8);
    // Of the styles tried here, 0 gives six digits and 2 gives the slashed long form, while 1 is
    // refused. A null QDate is refused as well.
    EXPECT_THROW(ShamsiDateText(nowruz, 1), Error);
    EXPECT_THROW(ShamsiDateText(QDate(), 0), Error);
    InitDateTables(); // again: nothing changes
    EXPECT_EQ(ShamsiDateText(nowruz, 2), QStringLiteral("1403/01/01"));
}

TEST(SolarDate, InvalidInputFails)
{
    struct Case { const char* text; long code; };
    // Text that is not a number fails in conversion. A month of 13 or 14 converts well and fails
    // afterwards as a subscript, so the two kinds carry different codes.
    const Case cases[] = {
        {"14ab0101", Error::ConversionFailed},
        {"", Error::ConversionFailed},
        {"1", Error::ConversionFailed},       // no month position at all
        {"14031301", Error::SubscriptOutOfRange},
        {"031401", Error::SubscriptOutOfRange},
    };
    for (const auto& c : cases) {
        try {
            ShamsiAddDays(QString::fromLatin1(c.text), 1, QString());
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), c.code) << c.text;
        }
    }
    EXPECT_THROW(MiladiToShamsi(QStringLiteral("2024xx20"), QString()), Error);
    try {
        // Two billion years of 365 days are far beyond 32 bits; the function must report overflow
        // and not return a wrapped number.
        ShamsiDayNumber(2000000000, 1, 1);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::Overflow);
    }
    // Year 2 already puts 365 days before the day given, so the sum passes 2147483647.
    EXPECT_THROW(MiladiDayNumber(2, 1, 2147483647), Error);
}

TEST(SolarDate, AnyTextEndsInADateOrAnError)
{
    // Deterministic pseudo-random texts of digits, blanks, signs and letters.
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps by definition, so the sequence is the same on each run. The result
    // lies between 0 and 32767.
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7fff; };
    // The digits are repeated four times, 40 of 45 characters, so that a fair share of the texts
    // get past conversion and reach the calendar arithmetic.
    const char alphabet[] = "0123456789012345678901234567890123456789 -+a/";
    for (int i = 0; i < 5000; ++i) {
        QString text;
        const int length = int(next() % 11);
        for (int k = 0; k < length; ++k)
            text += QLatin1Char(alphabet[next() % (sizeof(alphabet) - 1)]);
        // Shifts the range to -16384 through 16383, so days are both added and taken away.
        const std::int16_t days = std::int16_t(int(next()) - 16384);
        try {
            // A returned text must not be empty. An Error is an equally good end, but an exception
            // of another type is not caught here and fails the test.
            const QString out = ShamsiAddDays(text, days, (i & 1) ? QStringLiteral("LONG") : QString());
            EXPECT_FALSE(out.isEmpty()) << text.toStdString();
        } catch (const Error&) {
        }
        try {
            (void)MiladiToShamsi(text, QString());
        } catch (const Error&) {
        }
    }
}
