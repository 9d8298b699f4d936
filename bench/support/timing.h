#pragma once
// The benchmarks' clock: the best of several runs, the spread of alternating pairs and the
// machine's load.

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zt::bench {

// The shortest time kept (-1 before the first).
struct Best {
    qint64 ms = -1;
    void keep(qint64 v) { ms = ms < 0 ? v : std::min(ms, v); }
};

// The milliseconds f takes.
inline qint64 timed(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.elapsed();
}

// Figures of several runs: the least, the median (the mean of the middle two of an even count)
// and the greatest.
struct Spread {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    bool empty() const { return values.empty(); }
    double min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
    double median() const
    {
        if (values.empty())
            return 0;
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("-");
    const QList<QByteArray> parts = f.readAll().simplified().split(' ');
    return parts.size() >= 3 ? QString::fromLatin1(parts[0] + ' ' + parts[1] + ' ' + parts[2]) : QStringLiteral("-");
}

// "min/median/max" of milliseconds, and of ratios.
inline std::string spreadMs(const Spread& s)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.0f/%.0f/%.0f", s.min(), s.median(), s.max());
    return buf;
}
inline std::string spreadRatio(const Spread& s)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.2f/%.2f/%.2f", s.min(), s.median(), s.max());
    return buf;
}

// A product timed against its baseline over alternating pairs: both sides' milliseconds and
// the ratio of each pair.
struct Pairs {
    Spread product, baseline, ratio;
    // Runs `pairs` pairs of the two (each returns its milliseconds), numbered from firstPair:
    // the product goes first in the even ones, the baseline in the odd ones.
    void run(int pairs, const std::function<qint64()>& productSide, const std::function<qint64()>& baselineSide, int firstPair = 0)
    {
        for (int k = firstPair; k < firstPair + pairs; ++k) {
            qint64 p = 0, b = 0;
            if (k % 2 == 0) {
                p = productSide();
                b = baselineSide();
            } else {
                b = baselineSide();
                p = productSide();
            }
            product.add(double(p));
            baseline.add(double(b));
            ratio.add(double(p) / double(std::max<qint64>(1, b)));
        }
    }
};

} // namespace zt::bench
