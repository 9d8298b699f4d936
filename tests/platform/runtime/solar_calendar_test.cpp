// The shared solar calendar: the closed-form month and day-of-year arithmetic against a plain
// walk over the month lengths, and the ends of the year.

#include "platform/runtime/solar_calendar.h"

#include <gtest/gtest.h>

using namespace zt::com::solar;

TEST(SolarCalendar, MonthsAndDaysOfTheYearAgreeWithTheMonthLengths)
{
    for (std::int64_t year : {1402, 1403}) {   // common, leap
        std::int64_t doy = 0;
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= monthLength(year, m); ++d) {
                ++doy;
                ASSERT_EQ(dayOfYear(year, m, d), doy) << year << "/" << m << "/" << d;
                int month = 0;
                std::int64_t day = 0;
                monthDayOf(year, doy, month, day);
                ASSERT_EQ(month, m) << year << " day " << doy;
                ASSERT_EQ(day, d) << year << " day " << doy;
            }
        }
        EXPECT_EQ(doy, isLeapYear(year) ? 366 : 365);
        // Past the year's last day: month 13 and the days beyond; before the first: month 1.
        int month = 0;
        std::int64_t day = 0;
        monthDayOf(year, doy + 2, month, day);
        EXPECT_EQ(month, 13);
        EXPECT_EQ(day, 2);
        monthDayOf(year, -3, month, day);
        EXPECT_EQ(month, 1);
        EXPECT_EQ(day, -3);
    }
    // A day past its month's end counts on: 1402/12/30 is the first day of 1403.
    EXPECT_EQ(dayNumber(1402, 12, 30), dayNumber(1403, 1, 1));
    EXPECT_EQ(leapYearsUpTo(0), 0);
    EXPECT_EQ(leapYearsUpTo(-1), 0);    // years 0 and -1 are common
    EXPECT_EQ(leapYearsUpTo(-4), -1);   // -3 (30 in the cycle) is leap: counted down
    EXPECT_TRUE(isLeapYear(-3));
}

TEST(SolarCalendar, GregorianSideAndPrintedForms)
{
    EXPECT_EQ(gregorianDayNumber(1, 1, 1), 1);
    EXPECT_EQ(gregorianDayNumber(622, 3, 21), 1 + EpochOffset);
    EXPECT_EQ(gregorianDayOfYear(2024, 12, 31), 366);
    EXPECT_EQ(gregorianDayOfYear(2023, 3, 1), 60);
    EXPECT_EQ(gregorianMonthLength(2024, 2), 29);
    EXPECT_EQ(gregorianMonthLength(1900, 2), 28);
    EXPECT_EQ(gregorianMonthLength(2000, 2), 29);
    EXPECT_EQ(gregorianMonthLength(2024, 13), 0);
    // Every day of 1900..2100 by QDate agrees with the day-number walk.
    for (QDate g(1900, 1, 1); g.year() <= 2100; g = g.addDays(1)) {
        const SolarDate s = fromGregorian(g);
        ASSERT_TRUE(isValid(s.year, s.month, s.day)) << g.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(toGregorian(s), g);
        ASSERT_EQ(gregorianDayNumber(g.year(), g.month(), g.day()), dayNumber(s.year, s.month, s.day) + EpochOffset);
    }
    EXPECT_EQ(dateText({1403, 1, 1}, 0), "030101");
    EXPECT_EQ(dateText({1403, 1, 1}, 2), "1403/01/01");
    EXPECT_EQ(dateText({1403, 1, 1}, 1), QString());
}
