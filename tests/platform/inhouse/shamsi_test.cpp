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
