#pragma once
// The warehouse application as the database benchmarks start the library: the in-house system
// and connection objects on the sample database (bench_connection.h), the report manager bound
// late with user 1. Also the best-of-K timing the benchmarks share.

#include "platform/com/currency.h"
#include "platform/com/object.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <functional>

namespace zt::bench {

class Host {
public:
    // User 1 of "شركت نمونه" in solar year `year` (1402, ...) on warehouse `anbarSN`.
    Host(qint16 year, com::Currency anbarSN);

private:
    QTemporaryDir dir_;
    com::ObjectPtr system_, conn_, manager_;
};

// The least of the times kept (-1 before the first).
struct Best {
    qint64 ms = -1;
    void keep(qint64 v) { ms = ms < 0 ? v : qMin(ms, v); }
};

// The wall time of f in milliseconds.
qint64 timed(const std::function<void()>& f);

} // namespace zt::bench
