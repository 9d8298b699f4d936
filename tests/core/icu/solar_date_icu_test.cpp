// The date module against an independent Persian calendar (ICU's) for every day of the
// Gregorian years 1900 to 2100: both directions, Gregorian to solar and solar day arithmetic.

#include "core/solar_date.h"

#include <QDate>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

#include <memory>

using namespace zt::core::date;

namespace {

constexpr qint64 kJulianDayOfUnixEpoch = 2440588; // 1970-01-01

// ICU's solar date of a Gregorian day as yyyymmdd.
class IcuPersian {
public:
    IcuPersian()
    {
        UErrorCode status = U_ZERO_ERROR;
        calendar_.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(),
                                                      icu::Locale("fa_IR@calendar=persian"), status));
        if (U_FAILURE(status) || !calendar_)
            throw std::runtime_error(std::string("ICU Persian calendar: ") + u_errorName(status));
    }

    QString longText(const QDate& g)
    {
        UErrorCode status = U_ZERO_ERROR;
        // Noon of the day, so that no rounding of the instant can reach a neighbouring day.
        const double noon = double(g.toJulianDay() - kJulianDayOfUnixEpoch) * U_MILLIS_PER_DAY + U_MILLIS_PER_DAY / 2;
        calendar_->setTime(noon, status);
        const int y = calendar_->get(UCAL_EXTENDED_YEAR, status);
        const int m = calendar_->get(UCAL_MONTH, status) + 1;
        const int d = calendar_->get(UCAL_DATE, status);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("ICU: ") + u_errorName(status));
        return QString::asprintf("%04d%02d%02d", y, m, d);
    }

private:
    std::unique_ptr<icu::Calendar> calendar_;
};

} // namespace

TEST(SolarDateIcu, EveryDayOf1900To2100AgreesWithIcu)
{
    IcuPersian icu;
    const QString longWord = QStringLiteral("LONG");
    ASSERT_EQ(icu.longText(QDate(2024, 3, 20)), QStringLiteral("14030101")); // the reference itself
    int days = 0;
    QString previous;
    for (QDate g(1900, 1, 1); g <= QDate(2100, 12, 31); g = g.addDays(1), ++days) {
        const QString expected = icu.longText(g);
        const QString miladi = g.toString(QStringLiteral("yyyyMMdd"));
        ASSERT_EQ(MiladiToShamsi(miladi, longWord), expected) << miladi.toStdString();
        ASSERT_EQ(ShamsiDateText(g, 2), expected.left(4) + u'/' + expected.mid(4, 2) + u'/' + expected.right(2))
            << miladi.toStdString();
        // Solar to day number and back: the next day of yesterday's solar text is today's.
        if (!previous.isEmpty()) {
            ASSERT_EQ(ShamsiAddDays(previous, 1, longWord), expected) << miladi.toStdString();
        }
        previous = expected;
    }
    EXPECT_EQ(days, 73414); // 201 years, 49 of them leap (2000 is, 1900 and 2100 are not)
}
