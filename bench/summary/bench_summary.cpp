// The quantity and rial stock summaries over one solar year of a large sample database, every warehouse
// and the dialog's default warehouse types (1.101, 2.101, 5.101), corrective documents left
// out: report type 0 (with the shops' sales and returns) and type 1 (by warehouse).
//
//   query    the type's text through the T-SQL bridge into a Recordset
//   baseline a hand-written single-pass PostgreSQL aggregate of the same rows and conditions,
//            through raw libpq (PQexec, every value read once)
//   run      the layout over the Recordset; pdf the engine's PDF export; direct the same marks
//            drawn by bench/support/direct_drawing.h; KiB per page from the resident peak
//   grid     type 1 only: the Excel path's grid filled from the Recordset and saved
//   rial     types 0 and 3 of the rial summary: the procedure into a Recordset against a
//            single-pass aggregate of aRadifeSanad, aSanad and aRialeSanad, run and PDF; the
//            line report's exec and the viewer's grid fill
//
//   bench_summary [--year yy] [--repeat K]   (ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE; the year
//                                            defaults to the one before ZT_PGANCHOR's, or
//                                            before today's)

#include "bench/support/bench_connection.h"
#include "bench/support/direct_drawing.h"
#include "bench/support/process_memory.h"
#include "core/form_services.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/db/tsql/bridge.h"
#include "platform/engine/painter.h"
#include "platform/grid/flex_grid.h"
#include "platform/inhouse/system.h"
#include "summary/riali_layouts.h"
#include "summary/riali_query.h"
#include "summary/sarjam_layouts.h"
#include "summary/sarjam_query.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <cstdio>
#include <cstring>
#include <functional>

using namespace zt;

namespace {

struct Best {
    qint64 ms = -1;
    void keep(qint64 v) { ms = ms < 0 ? v : qMin(ms, v); }
};

qint64 timed(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.elapsed();
}

QString keyList(db::Connection& db, const QString& sql)
{
    QString out;
    for (db::Recordset rs = db.execute(sql); !rs.isEOF(); rs.MoveNext())
        out += QStringLiteral(" , ") + com::toText(rs.value(0));
    return out.mid(2);
}

// The single-pass aggregate: each document row read once, opening and period by a condition
// on its date; the store's sales and returns each read once.
QString baselineSql(const summary::SarjamChoice& c, bool byWarehouse)
{
    const QString y = c.fromDate.left(2);
    const QString keys = byWarehouse ? QStringLiteral("s.anbarid, s.noeanbarid, r.kalaid") : QStringLiteral("r.kalaid");
    QString q = QStringLiteral(
        "SELECT %1, sum(CASE WHEN s.moaserdate < '%2' THEN coalesce(r.meghdarevaredeh,0) - coalesce(r.meghdaresadereh,0) ELSE 0 END),"
        " sum(CASE WHEN s.moaserdate >= '%2' THEN coalesce(r.meghdarevaredeh,0) ELSE 0 END),"
        " sum(CASE WHEN s.moaserdate >= '%2' THEN coalesce(r.meghdaresadereh,0) ELSE 0 END)"
        " FROM dbo.aradifesanad r JOIN dbo.asanad s ON s.sanadsn = r.sanadid"
        " WHERE s.moaserdate >= '%3' AND s.moaserdate <= '%4' AND s.tarakoneshid <> 255 AND r.esvaziyat IS NULL"
        " AND s.tarakoneshid NOT IN (81, 181) AND s.anbarid IN (%5) AND s.noeanbarid IN (%6) GROUP BY %1")
        .arg(keys, c.fromDate, y + QStringLiteral("0101"), c.toDate, c.warehouseKeys, c.warehouseTypeKeys);
    if (!byWarehouse) {
        q += QStringLiteral(
            " UNION ALL SELECT d.productid, sum((d.quantity - coalesce(d.eshantion,0)) / u.ratio), 0, 0 FROM pos.invoiced d"
            " JOIN pos.invoiceh h ON h.invoiceid = d.invoiceid JOIN pos.product p ON p.productid = d.productid"
            " JOIN pos.productunit u ON u.productid = p.productid AND u.unitid = p.stockunitid"
            " WHERE h.status >= 3 AND h.invdate BETWEEN '%1' AND '%2' AND h.storeid IN (SELECT storeid FROM pos.store WHERE anbarid IN (%3))"
            " GROUP BY d.productid"
            " UNION ALL SELECT d.productid, sum(d.quantity / u.ratio), 0, 0 FROM pos.rejectd d"
            " JOIN pos.rejecth h ON h.rejectid = d.rejectid JOIN pos.product p ON p.productid = d.productid"
            " JOIN pos.productunit u ON u.productid = p.productid AND u.unitid = p.stockunitid"
            " WHERE h.status >= 3 AND d.usable = 1 AND h.rejdate BETWEEN '%1' AND '%2' AND h.storeid IN (SELECT storeid FROM pos.store WHERE anbarid IN (%3))"
            " GROUP BY d.productid")
                 .arg(c.fromDateInv, c.toDateInv, c.warehouseKeys);
    }
    return q;
}

QString rialBaselineSql(const summary::RialChoice& c, bool byAccount)
{
    const QString y = c.fromDate.left(2);
    if (!byAccount) {
        return QStringLiteral(
            "SELECT r.kalaid, sum(coalesce(r.meghdarevaredeh,0) - coalesce(r.meghdaresadereh,0)),"
            " sum(CASE WHEN s.tarakoneshid < 100 THEN coalesce(l.gheymatevaredeh,0) WHEN s.tarakoneshid > 100 THEN -coalesce(l.gheymatesadereh,0) ELSE 0 END)"
            " FROM dbo.aradifesanad r JOIN dbo.asanad s ON s.sanadsn = r.sanadid LEFT JOIN dbo.arialesanad l ON l.radifesanadid = r.radifesanadsn"
            " WHERE s.moaserdate >= '%1' AND s.moaserdate <= '%2' AND s.vaziyat = 4 AND s.tarakoneshid <> 255 AND r.esvaziyat IS NULL"
            " AND s.tarakoneshid NOT IN (81, 181) AND s.anbarid IN (%3) AND s.noeanbarid IN (%4) GROUP BY r.kalaid")
            .arg(y + QStringLiteral("0101"), c.toDate, c.warehouseKeys, c.warehouseTypeKeys);
    }
    return QStringLiteral(
        "SELECT s.anbarid, s.noeanbarid, r.kalaid, s.tarafesanadid, sum(coalesce(r.meghdarevaredeh,0)), sum(coalesce(l.gheymatevaredeh,0)),"
        " sum(coalesce(r.meghdaresadereh,0)), sum(coalesce(l.gheymatesadereh,0)), sum(coalesce(l.bed,0)), sum(coalesce(l.bes,0))"
        " FROM dbo.aradifesanad r JOIN dbo.asanad s ON s.sanadsn = r.sanadid LEFT JOIN dbo.arialesanad l ON l.radifesanadid = r.radifesanadsn"
        " WHERE s.moaserdate >= '%1' AND s.moaserdate <= '%2' AND s.vaziyat = 4 AND s.tarakoneshid <> 255"
        " AND s.anbarid IN (%3) AND s.noeanbarid IN (%4) GROUP BY 1, 2, 3, 4")
        .arg(c.fromDate, c.toDate, c.warehouseKeys, c.warehouseTypeKeys);
}

qint64 runBaseline(PGconn* pg, const QString& sql, int* rows)
{
    return timed([&] {
        PGresult* r = PQexec(pg, sql.toUtf8().constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "baseline: %s\n", PQerrorMessage(pg));
            std::exit(1);
        }
        std::size_t touched = 0;
        const int n = PQntuples(r), f = PQnfields(r);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < f; ++j)
                touched += std::strlen(PQgetvalue(r, i, j));
        *rows = n;
        PQclear(r);
        if (touched == std::size_t(-1))
            std::puts("");
    });
}

template <class Layout>
void measureLayout(const char* name, const db::Recordset& rs, int repeat, const QTemporaryDir& dir)
{
    Layout& layout = engine::Report::shared<Layout>();
    Best run, pdf, direct;
    long growth = -1;
    for (int k = 0; k < repeat; ++k) {
        layout.beginRun();
        layout.dataControl().setRecordset(rs);
        bench::resetPeak();
        const long hwm0 = bench::statusKiB("VmHWM:");
        run.keep(timed([&] { layout.run(); }));
        if (k == 0)
            growth = bench::statusKiB("VmHWM:") - hwm0;
        const QString enginePdf = dir.filePath(QStringLiteral("%1-engine.pdf").arg(QLatin1String(name)));
        const QString directPdf = dir.filePath(QStringLiteral("%1-direct.pdf").arg(QLatin1String(name)));
        if (k % 2 == 0) {
            pdf.keep(timed([&] { engine::exportPdf(layout.pages(), enginePdf); }));
            direct.keep(bench::drawDirect(layout.pages(), directPdf, int(layout.pages().pages.size())));
        } else {
            direct.keep(bench::drawDirect(layout.pages(), directPdf, int(layout.pages().pages.size())));
            pdf.keep(timed([&] { engine::exportPdf(layout.pages(), enginePdf); }));
        }
    }
    const int pages = int(layout.pages().pages.size());
    std::printf("%s pages %d run_ms %lld pdf_ms %lld direct_ms %lld\n", name, pages, run.ms, pdf.ms, direct.ms);
    std::printf("%s ratio_run_pdf_over_direct %.2f\n", name, double(run.ms + pdf.ms) / double(qMax<qint64>(1, direct.ms)));
    std::printf("%s memory_per_page_kib %.1f\n", name, pages ? double(growth) / pages : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZT_PGHOST") || qEnvironmentVariableIsEmpty("ZT_PGDATABASE")) {
        std::fprintf(stderr, "set ZT_PGHOST, ZT_PGPORT and ZT_PGDATABASE (see bench/README.md)\n");
        return 2;
    }
    int repeat = 3;
    int printType = -1;
    QString year;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--sql"))
            printType = atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = qMax(1, atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--year"))
            year = QString::fromLatin1(argv[i + 1]);
    }
    try {
        inhouse::registerClasses();
        core::CreateSystemObject();
        if (year.isEmpty()) {
            const QString anchor = qEnvironmentVariable("ZT_PGANCHOR");
            const QString today = core::ShamsiDateText(QDate::currentDate(), 0);
            const int yy = anchor.size() == 8 ? anchor.mid(2, 2).toInt() : today.left(2).toInt();
            year = QStringLiteral("%1").arg(yy - 1, 2, 10, QLatin1Char('0'));
        }
        db::pg::PgConnection db;
        db.open(bench::connectionParams());
        summary::SarjamChoice c;
        c.fromDate = year + QStringLiteral("0101");
        c.toDate = year + QStringLiteral("1229");
        c.fromDateInv = c.fromDate;
        c.toDateInv = c.toDate;
        c.warehouseKeys = keyList(db, QStringLiteral("SELECT AnbarSN FROM aAnbar ORDER BY AnbarSN"));
        c.warehouseTypeKeys = QStringLiteral(" 1.101 , 2.101 , 5.101");
        std::printf("period %s to %s, warehouses%s, types%s\n", qPrintable(c.fromDate), qPrintable(c.toDate),
                    qPrintable(c.warehouseKeys), qPrintable(c.warehouseTypeKeys));

        const db::ConnectionParams p = bench::connectionParams();
        const QString conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(p.server).arg(p.port).arg(p.database, p.user);
        PGconn* pg = PQconnectdb(conninfo.toUtf8().constData());
        if (PQstatus(pg) != CONNECTION_OK) {
            std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(pg));
            return 1;
        }
        if (printType >= 0) {
            // The PostgreSQL text the type's query runs as, for EXPLAIN.
            c.reportType = printType;
            std::puts(qPrintable(db::tsql::translate(summary::sarjamQuery(c)).sql));
            return 0;
        }
        QTemporaryDir dir;
        for (int type : {0, 1}) {
            c.reportType = type;
            const QString sql = summary::sarjamQuery(c);
            db::Recordset rs;
            Best query, baseline;
            int baseRows = 0;
            for (int k = 0; k < repeat; ++k) {
                query.keep(timed([&] { rs = db.execute(sql); }));
                baseline.keep(runBaseline(pg, baselineSql(c, type == 1), &baseRows));
            }
            std::printf("type%d rows %d query_ms %lld baseline_rows %d baseline_ms %lld ratio_query_over_baseline %.2f\n", type,
                        rs.RecordCount(), query.ms, baseRows, baseline.ms, double(query.ms) / double(qMax<qint64>(1, baseline.ms)));
            if (type == 0) {
                measureLayout<summary::arMojoodiNew_Store>("type0", rs, repeat, dir);
            } else {
                measureLayout<summary::arSarjam>("type1", rs, repeat, dir);
                grid::FlexGrid g;
                Best fill, save;
                for (int k = 0; k < repeat; ++k) {
                    fill.keep(timed([&] { g.setDataSource(rs); }));
                    save.keep(timed([&] { g.SaveGrid(dir.filePath(QStringLiteral("type1.xls")), 4, true); }));
                }
                std::printf("type1 grid_rows %d grid_fill_ms %lld grid_save_ms %lld\n", g.Rows(), fill.ms, save.ms);
            }
        }
        // The rial stock summary: types 0 and 3 through their procedures, type 5's exec.
        summary::RialChoice rc;
        rc.fromDate = c.fromDate;
        rc.toDate = c.toDate;
        rc.warehouseKeys = c.warehouseKeys;
        rc.warehouseTypeKeys = c.warehouseTypeKeys;
        for (int type : {0, 3}) {
            rc.reportType = type;
            db::Recordset rs;
            Best call, baseline;
            int baseRows = 0;
            for (int k = 0; k < repeat; ++k) {
                call.keep(timed([&] { rs = db.callProcedure(summary::rialProcedure(type), summary::rialProcedureValues(rc)); }));
                baseline.keep(runBaseline(pg, rialBaselineSql(rc, type == 3), &baseRows));
            }
            std::printf("rial%d rows %d procedure_ms %lld baseline_rows %d baseline_ms %lld ratio_procedure_over_baseline %.2f\n", type,
                        rs.RecordCount(), call.ms, baseRows, baseline.ms, double(call.ms) / double(qMax<qint64>(1, baseline.ms)));
            if (type == 0)
                measureLayout<summary::arMojoodiNewRiali>("rial0", rs, repeat, dir);
            else
                measureLayout<summary::arSarjamHesRiali>("rial3", rs, repeat, dir);
        }
        {
            rc.reportType = 5;
            db::Recordset rs;
            grid::FlexGrid g;
            Best exec, fill;
            for (int k = 0; k < repeat; ++k) {
                exec.keep(timed([&] { rs = db.execute(summary::rialLineExcelStatement(rc)); }));
                fill.keep(timed([&] { g.setDataSource(rs); }));
            }
            std::printf("rial5 rows %d exec_ms %lld viewer_fill_ms %lld\n", rs.RecordCount(), exec.ms, fill.ms);
        }
        PQfinish(pg);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_summary: %s\n", e.what());
        return 1;
    }
    return 0;
}
