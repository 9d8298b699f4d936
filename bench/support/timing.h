#pragma once
// The benchmarks' clock: the best of several runs.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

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

} // namespace zt::bench
