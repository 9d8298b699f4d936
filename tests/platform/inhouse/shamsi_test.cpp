// The solar calendar of the in-house library.

#include "platform/inhouse/shamsi.h"

#include <gtest/gtest.h>

using namespace zt::inhouse::shamsi;

TEST(Shamsi, KnownNewYearsAndTheLeapEsfand)
{
    struct Case { QDate g; SolarDate s; };
    const Case cases[] = {
        {QDate(2024, 3, 20), {1403, 1, 1}},
        {QDate(2025, 3, 20), {1403, 12, 30}}, // 1403 is leap
        {QDate(2025, 3, 21), {1404, 1, 1}},
        {QDate(2023, 3, 21), {1402, 1, 1}},
        {QDate(2024, 3, 19), {1402, 12, 29}},
        {QDate(622, 3, 21), {1, 1, 1}},
        {QDate(2026, 12, 27), {1405, 10, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromGregorian(c.g), c.s) << c.g.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(toGregorian(c.s), c.g);
    }
    EXPECT_EQ(sixDigits({1403, 1, 1}), QStringLiteral("030101"));
    EXPECT_EQ(printed({1403, 1, 1}), QStringLiteral("1403/01/01"));
    EXPECT_EQ(sixDigits({1399, 12, 30}), QStringLiteral("991230"));
}

TEST(Shamsi, EveryDayOfYearsOneTo1599RoundTrips)
{
    QDate g = toGregorian({1, 1, 1});
    for (int y = 1; y < 1600; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= monthLength(y, m); ++d) {
                const SolarDate s{y, m, d};
                ASSERT_EQ(fromGregorian(g), s) << y << "/" << m << "/" << d;
                ASSERT_EQ(toGregorian(s), g);
                g = g.addDays(1);
            }
        }
    }
}

TEST(Shamsi, ValidityAndTwoDigitYears)
{
    EXPECT_TRUE(isValid(1403, 12, 30));
    EXPECT_FALSE(isValid(1402, 12, 30));
    EXPECT_FALSE(isValid(1403, 7, 31));
    EXPECT_TRUE(isValid(1403, 6, 31));
    EXPECT_FALSE(isValid(1403, 13, 1));
    EXPECT_FALSE(isValid(1403, 0, 1));
    EXPECT_FALSE(isValid(1403, 1, 0));
    EXPECT_EQ(fullYear(3, 1405), 1403);
    EXPECT_EQ(fullYear(90, 1405), 1390);
    EXPECT_EQ(fullYear(54, 1405), 1454);
    EXPECT_EQ(fullYear(56, 1405), 1356);
    EXPECT_EQ(fullYear(99, 1380), 1399);
}

// A typed date keeps the year it was typed with: one of the hundred years yymmdd stands for is
// read as its six digits, any other is refused, never cut to its last two digits.
TEST(Shamsi, TypedDatesKeepTheirYearOrAreRefused)
{
    using K = TypedDate::Kind;
    struct Case { const char* typed; K kind; const char* six; int year; };
    const Case cases[] = {
        // Today 1405: two-digit years stand for 1356 to 1455.
        {"1404/01/01", K::Valid, "040101", 1404},
        {"1304/01/01", K::YearNotHeld, "", 1304},   // not 040101, which reads back as 1404
        {"1503/01/01", K::YearNotHeld, "", 1503},
        {"0003/01/01", K::YearNotHeld, "", 3},
        {"2806/12/30", K::YearNotHeld, "", 2806},   // 2806 is leap; 1406 is not
        {"2805/12/30", K::Invalid, "", 2805},       // no such day, whatever the year
        {"1356/01/01", K::Valid, "560101", 1356},   // the first held year
        {"1355/12/29", K::YearNotHeld, "", 1355},
        {"1455/12/29", K::Valid, "551229", 1455},   // the last
        {"1456/01/01", K::YearNotHeld, "", 1456},
        // Leap and common years, typed in full and in two digits.
        {"1403/12/30", K::Valid, "031230", 1403},   // 1403 is leap
        {"03/12/30", K::Valid, "031230", 1403},
        {"1404/12/30", K::Invalid, "", 1404},       // 1404 is not
        {"04/12/30", K::Invalid, "", 1404},
        {"1408/12/30", K::Valid, "081230", 1408},   // 1408 is leap
        {"061230", K::Invalid, "", 1406},           // 1406 is not
        {"1399/12/30", K::Valid, "991230", 1399},   // 1399 is leap
        {"1400/12/30", K::Invalid, "", 1400},
        {"1403/06/31", K::Valid, "030631", 1403},
        {"1403/07/31", K::Invalid, "", 1403},
        {"1403/13/01", K::Invalid, "", 1403},
        {"1403/00/01", K::Invalid, "", 1403},
        {"3/1/5", K::Valid, "030105", 1403},
        {"۱۴۰۳/۰۱/۰۵", K::Valid, "030105", 1403},
        {"١٤٠٣/1/5", K::Valid, "030105", 1403},
        {" 1403/01/05\n", K::Valid, "030105", 1403},
        {"\r1403/01/05", K::Invalid, "", 0},
        {"१४०३/01/05", K::Invalid, "", 0},          // digits of other scripts are no digits here
        {"14030105", K::Invalid, "", 0},
        {"140/01/05", K::Invalid, "", 0},
        {"01403/01/05", K::Invalid, "", 0},
        {"", K::Empty, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedDate d = readTypedDate(QString::fromUtf8(c.typed), 1405);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.six, QString::fromLatin1(c.six));
        if (c.year) {
            EXPECT_EQ(d.year, c.year);
        }
        // What is accepted reads back as the year meant.
        if (d.kind == K::Valid) {
            EXPECT_EQ(fullYear(d.six.left(2).toInt(), 1405), d.year);
        }
    }
    EXPECT_EQ(firstHeldYear(1405), 1356);
    EXPECT_EQ(lastHeldYear(1405), 1455);
    EXPECT_EQ(firstHeldYear(1450), 1400);
    for (int now = 1300; now < 1600; ++now) {
        for (int yy = 0; yy < 100; ++yy) {
            const int y = fullYear(yy, now);
            ASSERT_GE(y, firstHeldYear(now)) << now << " " << yy;
            ASSERT_LE(y, lastHeldYear(now)) << now << " " << yy;
        }
    }
}
