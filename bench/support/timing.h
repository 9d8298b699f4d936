#pragma once
// The benchmarks' clock: the best of several runs, the spread of alternating pairs and the
// machine's load.

#include <QElapsedTimer>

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

// Every value of one measure, for its minimum, median and maximum.
template <class T>
struct Spread {
    std::vector<T> values;
    void add(T v) { values.push_back(v); }
    bool empty() const { return values.empty(); }
    T min() const { return values.empty() ? T() : *std::min_element(values.begin(), values.end()); }
    T max() const { return values.empty() ? T() : *std::max_element(values.begin(), values.end()); }
    // The middle value (the mean of the two middle ones for an even count).
    double median() const
    {
        if (values.empty())
            return 0;
        std::vector<T> v = values;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? double(v[n / 2]) : (double(v[n / 2 - 1]) + double(v[n / 2])) / 2;
    }
};

using Times = Spread<qint64>;
using Ratios = Spread<double>;

// "min/median/max" of milliseconds or of ratios.
inline std::string spreadText(const Times& t)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%lld/%.0f/%lld", static_cast<long long>(t.min()), t.median(), static_cast<long long>(t.max()));
    return buf;
}
inline std::string spreadText(const Ratios& r)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.2f/%.2f/%.2f", r.min(), r.median(), r.max());
    return buf;
}

// The first three figures of /proc/loadavg (1, 5 and 15 minutes).
inline std::string loadAverage()
{
    char buf[128] = {};
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        float a = 0, b = 0, c = 0;
        if (std::fscanf(f, "%f %f %f", &a, &b, &c) == 3)
            std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", a, b, c);
        std::fclose(f);
    }
    return buf[0] ? buf : "unknown";
}

// Pairs that take turns: in pair k the product goes first when k is even, the baseline when k
// is odd. Each side is told its pair.
inline void alternate(int pairs, const std::function<void(int)>& product, const std::function<void(int)>& baseline)
{
    for (int k = 0; k < pairs; ++k) {
        if (k % 2 == 0) {
            product(k);
            baseline(k);
        } else {
            baseline(k);
            product(k);
        }
    }
}

// A product timed against its baseline over alternating pairs: both sides' spreads and the
// ratio of each pair.
struct Pairs {
    Times product, baseline;
    Ratios ratio;
    // Runs `pairs` pairs of the two (each returns its milliseconds), numbered from firstPair
    // (the product goes first in the even ones).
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
            product.add(p);
            baseline.add(b);
            ratio.add(double(p) / double(std::max<qint64>(1, b)));
        }
    }
};

} // namespace zt::bench
