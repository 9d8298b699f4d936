// Throughput of the date module's conversions against ICU's Persian calendar on the same days.
//
//   MiladiToShamsi(yyyymmdd, "LONG")   vs  ICU: setTime(the day) + get(year, month, day)
//   ShamsiAddDays(yyyymmdd, n, "LONG") vs  ICU: set(solar year, month, day) + add(n days) + get
//   DayNumberToShamsi(day number)       vs  the same ICU conversion (the arithmetic alone)
//
// The days are a fixed pseudo-random pool of Gregorian 1800..2200 (offsets -32768..32767 for
// the additions), walked round until the number of conversions is reached. Each phase runs
// three times and the best time counts. Before timing, every pool entry is checked to give the
// same date on both sides.
//
// Usage: bench_calendar [conversions]   (default 10000000)

#include "core/solar_date.h"

#include <QDate>
#include <QString>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace zt::core::date;

namespace {

constexpr qint64 kJulianDayOfUnixEpoch = 2440588;
constexpr std::size_t kPool = 1 << 16;

struct Day {
    QString miladi;       // yyyymmdd
    QString solar;        // yyyymmdd
    std::int32_t miladiDayNumber = 0;
    double noon = 0;      // the day's noon in ICU's milliseconds
    int sy = 0, sm = 0, sd = 0;
    std::int16_t offset = 0;
};

std::unique_ptr<icu::Calendar> persianCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> c(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("fa_IR@calendar=persian"), status));
    if (U_FAILURE(status) || !c) {
        std::fprintf(stderr, "ICU Persian calendar: %s\n", u_errorName(status));
        std::exit(1);
    }
    return c;
}

QString fields(int y, int m, int d) { return QString::asprintf("%04d%02d%02d", y, m, d); }

// ICU's solar date of the instant now set in the calendar.
QString icuText(icu::Calendar& c)
{
    UErrorCode status = U_ZERO_ERROR;
    return fields(c.get(UCAL_EXTENDED_YEAR, status), c.get(UCAL_MONTH, status) + 1, c.get(UCAL_DATE, status));
}

double bestSeconds(const std::function<void()>& run)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
        best = std::min(best, dt.count());
    }
    return best;
}

void report(const char* what, std::size_t n, double ours, double icu)
{
    std::printf("%-20s ours %7.1f ns  (%6.2f M/s)   ICU %7.1f ns  (%6.2f M/s)   ICU/ours %5.1fx\n", what,
                ours * 1e9 / double(n), double(n) / ours / 1e6, icu * 1e9 / double(n), double(n) / icu / 1e6,
                icu / ours);
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t n = argc > 1 ? std::size_t(std::strtoull(argv[1], nullptr, 10)) : 10000000;
    const QString longWord = QStringLiteral("LONG");
    auto icu = persianCalendar();

    // The pool of days, checked against ICU before anything is timed.
    std::vector<Day> pool(kPool);
    std::uint32_t seed = 20240320;
    auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
    const qint64 first = QDate(1800, 1, 1).toJulianDay(), span = QDate(2200, 12, 31).toJulianDay() - first + 1;
    for (Day& d : pool) {
        const QDate g = QDate::fromJulianDay(first + qint64(next() % std::uint32_t(span)));
        d.miladi = g.toString(QStringLiteral("yyyyMMdd"));
        d.miladiDayNumber = MiladiDayNumber(g.year(), g.month(), g.day());
        d.noon = double(g.toJulianDay() - kJulianDayOfUnixEpoch) * U_MILLIS_PER_DAY + U_MILLIS_PER_DAY / 2;
        d.offset = std::int16_t(int(next() % 65536u) - 32768);
        UErrorCode status = U_ZERO_ERROR;
        icu->setTime(d.noon, status);
        d.solar = icuText(*icu);
        d.sy = icu->get(UCAL_EXTENDED_YEAR, status);
        d.sm = icu->get(UCAL_MONTH, status);
        d.sd = icu->get(UCAL_DATE, status);
        if (MiladiToShamsi(d.miladi, longWord) != d.solar) {
            std::fprintf(stderr, "disagreement on %s\n", qPrintable(d.miladi));
            return 1;
        }
        icu->clear();
        icu->set(d.sy, d.sm, d.sd);
        icu->add(UCAL_DATE, d.offset, status);
        if (U_FAILURE(status) || ShamsiAddDays(d.solar, d.offset, longWord) != icuText(*icu)) {
            std::fprintf(stderr, "disagreement on %s %+d\n", qPrintable(d.solar), int(d.offset));
            return 1;
        }
    }
    std::printf("%zu conversions each, over %zu days of Gregorian 1800..2200 (all agree with ICU)\n", n, kPool);

    volatile std::uint64_t sink = 0;
    std::uint64_t acc = 0;

    const double oursMiladi = bestSeconds([&] {
        for (std::size_t i = 0; i < n; ++i)
            acc += MiladiToShamsi(pool[i % kPool].miladi, longWord).size();
    });
    const double icuMiladi = bestSeconds([&] {
        UErrorCode status = U_ZERO_ERROR;
        for (std::size_t i = 0; i < n; ++i) {
            icu->setTime(pool[i % kPool].noon, status);
            acc += std::uint64_t(icu->get(UCAL_EXTENDED_YEAR, status) + icu->get(UCAL_MONTH, status)
                                 + icu->get(UCAL_DATE, status));
        }
    });
    report("MiladiToShamsi", n, oursMiladi, icuMiladi);

    const double oursAdd = bestSeconds([&] {
        for (std::size_t i = 0; i < n; ++i) {
            const Day& d = pool[i % kPool];
            acc += ShamsiAddDays(d.solar, d.offset, longWord).size();
        }
    });
    const double icuAdd = bestSeconds([&] {
        UErrorCode status = U_ZERO_ERROR;
        for (std::size_t i = 0; i < n; ++i) {
            const Day& d = pool[i % kPool];
            icu->clear();
            icu->set(d.sy, d.sm, d.sd);
            icu->add(UCAL_DATE, d.offset, status);
            acc += std::uint64_t(icu->get(UCAL_EXTENDED_YEAR, status) + icu->get(UCAL_MONTH, status)
                                 + icu->get(UCAL_DATE, status));
        }
    });
    report("ShamsiAddDays", n, oursAdd, icuAdd);

    const double oursArith = bestSeconds([&] {
        for (std::size_t i = 0; i < n; ++i) {
            std::int32_t y, m, d;
            DayNumberToShamsi(pool[i % kPool].miladiDayNumber, y, m, d);
            acc += std::uint64_t(y + m + d);
        }
    });
    report("DayNumberToShamsi", n, oursArith, icuMiladi);

    sink = acc;
    (void)sink;
    return 0;
}
