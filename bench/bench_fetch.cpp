// Fetch benchmark: 1,000,000 rows x 8 columns from the sample database into a Recordset,
// against a raw libpq loop over the same result in the same run.
//
// Prints the time ratio (target <= 1.5) and the peak memory of the Recordset fetch against
// the result's text size, "Recordset peak / result text" (target <= 2), with each raw loop's
// peak against the same text beside it. Every measurement runs in a child process of its
// own, so that the peak resident size (VmHWM) of one does not hide in the heap of another.
//
//   bench_fetch [--rows N] [--repeat K]      (connection from ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE)
//
// The rows come from the table zt_bench.fetch_rows, created with generate_series on first
// use (8 columns shaped like the warehouse's: a key, a code, a Persian name, a solar date,
// a quantity, a rial value, a transaction type and a column with nulls).

#include "bench/support/bench_connection.h"
#include "bench/support/process_memory.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/db/recordset_data.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using namespace zt;

namespace {

struct Sample {
    double seconds = 0;
    long peakKb = 0;       // VmHWM growth over the phase
    long long textBytes = 0;
    long long storageBytes = 0;
    long long rows = 0;
};

// One measured phase: from its construction (the resident size then, the peak reset, the clock
// started) to stop(), which writes the time and the peak's growth into the sample.
class Phase {
public:
    Phase() : before_(bench::statusKiB("VmRSS:"))
    {
        bench::resetPeak();
        timer_.start();
    }
    void stop(Sample& s) const
    {
        s.seconds = timer_.nsecsElapsed() / 1e9;
        s.peakKb = bench::statusKiB("VmHWM:") - before_;
    }

private:
    const long before_;
    QElapsedTimer timer_;
};

// Every value of a result touched: its pointer and its length.
void touchValues(const PGresult* r, Sample& s)
{
    const int n = PQntuples(r), f = PQnfields(r);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < f; ++j) {
            if (!PQgetisnull(r, i, j)) {
                s.textBytes += PQgetlength(r, i, j);
                s.storageBytes += PQgetvalue(r, i, j)[0];
            }
        }
        ++s.rows;
    }
}

QByteArray conninfo()
{
    const db::ConnectionParams p = bench::connectionParams();
    return QStringLiteral("host='%1' port=%2 dbname='%3' user=zentrove client_encoding=UTF8")
        .arg(p.server)
        .arg(p.port)
        .arg(p.database)
        .toUtf8();
}

QString query(long long rows)
{
    return QStringLiteral("SELECT kalasn, kalacode, dsc, moaserdate, meghdar, gheymat, tarakoneshid, tozih"
                          " FROM zt_bench.fetch_rows WHERE n <= %1")
        .arg(rows);
}

void prepareTable(long long rows)
{
    db::pg::PgConnection c;
    c.open(bench::connectionParams());
    const bool exists = c.executeNative(QStringLiteral("SELECT to_regclass('zt_bench.fetch_rows') IS NOT NULL")).value(0).toBool();
    long long have = 0;
    if (exists)
        have = c.executeNative(QStringLiteral("SELECT count(*) FROM zt_bench.fetch_rows")).value(0).toLongLong();
    if (have >= rows)
        return;
    std::printf("creating zt_bench.fetch_rows with %lld rows...\n", rows);
    c.executeNative(QStringLiteral(
        "CREATE SCHEMA IF NOT EXISTS zt_bench; DROP TABLE IF EXISTS zt_bench.fetch_rows;"
        "CREATE TABLE zt_bench.fetch_rows AS SELECT n,"
        " (n + 0.101)::numeric(18,3) AS kalasn,"
        " (1000000000 + n * 7)::bigint AS kalacode,"
        " 'كالاي شماره ' || n AS dsc,"
        " lpad(((n % 10) + 95)::text, 2, '0') || lpad(((n % 12) + 1)::text, 2, '0') || lpad(((n % 28) + 1)::text, 2, '0') AS moaserdate,"
        " ((n % 5000) + 0.250)::numeric(18,3) AS meghdar,"
        " ((n * 12345) % 100000000000)::numeric(19,4) AS gheymat,"
        " (CASE WHEN n % 2 = 0 THEN 1 ELSE 101 END)::int AS tarakoneshid,"
        " CASE WHEN n % 7 = 0 THEN NULL ELSE 'شرح ' || (n % 1000) END AS tozih"
        " FROM generate_series(1::bigint, %1) AS n; ANALYZE zt_bench.fetch_rows")
                        .arg(rows));
}

// The raw loop: libpq in single-row mode, every value touched (its pointer and length).
Sample rawSingleRow(long long rows)
{
    Sample s;
    PGconn* c = PQconnectdb(conninfo().constData());
    const QByteArray q = query(rows).toUtf8();
    Phase phase;
    PQsendQuery(c, q.constData());
    PQsetSingleRowMode(c);
    while (PGresult* r = PQgetResult(c)) {
        touchValues(r, s);
        PQclear(r);
    }
    phase.stop(s);
    PQfinish(c);
    return s;
}

// The raw loop with the whole result in one PGresult (PQexec), every value touched.
Sample rawWhole(long long rows)
{
    Sample s;
    PGconn* c = PQconnectdb(conninfo().constData());
    const QByteArray q = query(rows).toUtf8();
    Phase phase;
    PGresult* r = PQexec(c, q.constData());
    touchValues(r, s);
    phase.stop(s);
    PQclear(r);
    PQfinish(c);
    return s;
}

Sample recordset(long long rows)
{
    Sample s;
    db::pg::PgConnection c;
    c.open(bench::connectionParams());
    const QString q = query(rows);
    Phase phase;
    db::Recordset rs = c.executeNative(q);
    phase.stop(s);
    s.rows = rs.RecordCount();
    s.storageBytes = (long long)rs.data()->memoryUsed();
    return s;
}

// Runs one measurement in a child process and reads its result back through a pipe.
Sample inChild(Sample (*f)(long long), long long rows)
{
    int fd[2];
    if (pipe(fd) != 0)
        std::abort();
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        const Sample s = f(rows);
        if (write(fd[1], &s, sizeof s) != sizeof s)
            _exit(1);
        _exit(0);
    }
    close(fd[1]);
    Sample s;
    if (read(fd[0], &s, sizeof s) != sizeof s) {
        std::fprintf(stderr, "a measurement failed\n");
        std::exit(1);
    }
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return s;
}

// The fastest of several runs; the phases take turns so that a busy machine slows all alike.
void keepBest(Sample& b, const Sample& s, bool first)
{
    if (first) {
        b = s;
        return;
    }
    b.seconds = std::min(b.seconds, s.seconds);
    b.peakKb = std::min(b.peakKb, s.peakKb);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long long rows = 1000000;
    int repeat = 5;
    const char* only = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rows") == 0)
            rows = std::atoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    if (qEnvironmentVariableIsEmpty("ZT_PGHOST") || qEnvironmentVariableIsEmpty("ZT_PGDATABASE")) {
        std::fprintf(stderr, "set ZT_PGHOST, ZT_PGPORT and ZT_PGDATABASE (see bench/README.md)\n");
        return 2;
    }
    try {
        prepareTable(rows);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "cannot prepare the rows: %s\n", qPrintable(e.serverMessage()));
        return 1;
    }

    if (only) {
        // One phase in this process, for a profiler.
        Sample (*f)(long long) = std::strcmp(only, "recordset") == 0 ? recordset
                                 : std::strcmp(only, "whole") == 0   ? rawWhole
                                                                     : rawSingleRow;
        const Sample s = f(rows);
        std::printf("%s: %.3f s, peak %.1f MB, %lld rows\n", only, s.seconds, s.peakKb / 1024.0, s.rows);
        return 0;
    }

    Sample single, whole, rs;
    for (int i = 0; i < repeat; ++i) {
        keepBest(single, inChild(rawSingleRow, rows), i == 0);
        keepBest(whole, inChild(rawWhole, rows), i == 0);
        keepBest(rs, inChild(recordset, rows), i == 0);
    }
    const double rawBest = std::min(single.seconds, whole.seconds);
    const double textMb = single.textBytes / 1048576.0;

    std::printf("rows %lld x 8 columns, result text %.1f MB (best of %d runs)\n", single.rows, textMb, repeat);
    std::printf("  raw libpq, single-row mode : %7.3f s   peak %7.1f MB\n", single.seconds, single.peakKb / 1024.0);
    std::printf("  raw libpq, whole result    : %7.3f s   peak %7.1f MB\n", whole.seconds, whole.peakKb / 1024.0);
    std::printf("  Recordset                  : %7.3f s   peak %7.1f MB   storage %.1f MB   rows %lld\n", rs.seconds,
                rs.peakKb / 1024.0, rs.storageBytes / 1048576.0, rs.rows);
    std::printf("time ratio   Recordset / fastest raw loop : %.2f  (target <= 1.5)\n", rs.seconds / rawBest);
    // Peaks against the result's text: the Recordset's (the figure with the target), and beside
    // it each raw loop's, so that what the driver's own buffers take is seen apart.
    auto overText = [textMb](long peakKb) { return (peakKb / 1024.0) / textMb; };
    std::printf("Recordset peak / result text : %.2f  (target <= 2)   beside it: raw single-row peak / result text "
                "%.2f, raw whole-result peak / result text %.2f\n",
                overText(rs.peakKb), overText(single.peakKb), overText(whole.peakKb));
    std::printf("Recordset storage / result text : %.2f\n", (rs.storageBytes / 1048576.0) / textMb);
    return rs.rows == single.rows ? 0 : 1;
}
