// The quantity and rial stock summaries over one solar year of a large sample database, every
// warehouse and the dialog's default warehouse types (1.101, 2.101, 5.101), corrective documents
// left out: every report type of both summaries against a single-pass aggregate of its rows.
//
//   query    the type's statement into a Recordset: the quantity types' texts (type 3 the line
//            summary's exec) through the T-SQL bridge, the rial types' procedures (type 5 the
//            line report's exec)
//   baseline a hand-written single-pass PostgreSQL aggregate of the same document rows under the
//            same conditions, grouped on the same keys as numbers, through raw libpq (PQexec,
//            every value read once)
//   run      the layout over the Recordset; pdf the engine's PDF export; direct the same marks
//            drawn by bench/support/direct_drawing.h; KiB per page from the resident peak
//   grid     type 1 only: the Excel path's grid filled from the Recordset and saved
//
// Query and baseline take turns over K pairs (the query first in even pairs, the baseline in
// odd ones), first with max_parallel_workers_per_gather = 0 on both connections (serial), then
// with the server's own setting on both (parallel); the PDF export and the direct drawing take
// turns the same way. Every figure is min/median/max of its pairs; the load average is printed
// before and after.
//
//   bench_summary [--year yy] [--repeat K] [--only NAME[,NAME...]] [--layouts 0] [--digest 1]
//   bench_summary --sql NAME      the PostgreSQL text of a case (type0..type4, rial0, rial2..rial5)
//                                 and of its baseline, for EXPLAIN (ANALYZE, BUFFERS) in psql
//
// (ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE; the year defaults to the one before ZT_PGANCHOR's, or
// before today's.) --digest prints, per case, the md5 of the rows in their order and of the
// rows sorted, to compare results across server changes.

#include "bench/support/bench_connection.h"
#include "bench/support/direct_drawing.h"
#include "bench/support/process_memory.h"
#include "bench/support/timing.h"
#include "core/form_services.h"
#include "platform/com/variant.h"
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
#include <QCryptographicHash>
#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace zt;

namespace {

QString keyList(db::Connection& db, const QString& sql)
{
    QString out;
    for (db::Recordset rs = db.execute(sql); !rs.isEOF(); rs.MoveNext())
        out += QStringLiteral(" , ") + com::toText(rs.value(0));
    return out.mid(2);
}

// The conditions every baseline of the quantity summary shares: corrective documents left out,
// type 255 left out, the warehouses and types chosen.
QString quantityRows(const summary::SarjamChoice& c)
{
    return QStringLiteral(" FROM dbo.aradifesanad r JOIN dbo.asanad s ON s.sanadsn = r.sanadid"
                          " WHERE s.tarakoneshid <> 255 AND r.esvaziyat IS NULL AND s.tarakoneshid NOT IN (81, 181)"
                          " AND s.anbarid IN (%1) AND s.noeanbarid IN (%2)")
        .arg(c.warehouseKeys, c.warehouseTypeKeys);
}

// The store's sales (or usable returns) of the period, per product (type 0), each row read
// once: the product's key, then its quantity in the first of three figures (or, with
// inSecond, in the second).
QString storeSql(const summary::SarjamChoice& c, bool returns, bool inSecond = false)
{
    const QString quantity = returns ? QStringLiteral("sum(d.quantity / u.ratio)")
                                     : QStringLiteral("sum((d.quantity - coalesce(d.eshantion,0)) / u.ratio)");
    return QStringLiteral(
               "SELECT d.productid, %1 FROM pos.%2d d JOIN pos.%2h h ON h.%3 = d.%3 JOIN pos.product p ON p.productid = d.productid"
               " JOIN pos.productunit u ON u.productid = p.productid AND u.unitid = p.stockunitid"
               " WHERE h.status >= 3%4 AND h.%5 BETWEEN '%6' AND '%7' AND h.storeid IN (SELECT storeid FROM pos.store WHERE anbarid IN (%8))"
               " GROUP BY d.productid")
        .arg(inSecond ? QStringLiteral("0, ") + quantity + QStringLiteral(", 0") : quantity + QStringLiteral(", 0, 0"),
             returns ? QStringLiteral("reject") : QStringLiteral("invoice"), returns ? QStringLiteral("rejectid") : QStringLiteral("invoiceid"),
             returns ? QStringLiteral(" AND d.usable = 1") : QString(), returns ? QStringLiteral("rejdate") : QStringLiteral("invdate"),
             c.fromDateInv, c.toDateInv, c.warehouseKeys);
}

// The bare single-pass aggregate of a quantity type: each document row read once, opening and
// period by a condition on its date, grouped on the type's keys as numbers; the store's sales
// and returns (type 0) read once each, unless documentsOnly. No names, no order.
QString bareSql(const summary::SarjamChoice& c, bool documentsOnly = false)
{
    const QString y = c.fromDate.left(2) + QStringLiteral("0101");
    const QString yearToEnd = QStringLiteral(" AND s.moaserdate >= '%1' AND s.moaserdate <= '%2'").arg(y, c.toDate);
    const QString period = QStringLiteral(" AND s.moaserdate >= '%1' AND s.moaserdate <= '%2'").arg(c.fromDate, c.toDate);
    const QString sums = QStringLiteral(
        " sum(CASE WHEN s.moaserdate < '%1' THEN coalesce(r.meghdarevaredeh,0) - coalesce(r.meghdaresadereh,0) ELSE 0 END),"
        " sum(CASE WHEN s.moaserdate >= '%1' THEN coalesce(r.meghdarevaredeh,0) ELSE 0 END),"
        " sum(CASE WHEN s.moaserdate >= '%1' THEN coalesce(r.meghdaresadereh,0) ELSE 0 END)").arg(c.fromDate);
    switch (c.reportType) {
    case 0: {
        const QString documents = QStringLiteral("SELECT r.kalaid,") + sums + quantityRows(c) + yearToEnd + QStringLiteral(" GROUP BY r.kalaid");
        if (documentsOnly)
            return documents;
        return documents + QStringLiteral(" UNION ALL ") + storeSql(c, false) + QStringLiteral(" UNION ALL ") + storeSql(c, true);
    }
    case 1:
        return QStringLiteral("SELECT s.anbarid, s.noeanbarid, r.kalaid,") + sums + quantityRows(c) + yearToEnd
               + QStringLiteral(" GROUP BY 1, 2, 3");
    case 2:
        return QStringLiteral("SELECT s.anbarid, s.noeanbarid, r.kalaid, s.tarakoneshid, s.tarafesanadid, s.edanbarid,"
                              " sum(coalesce(r.meghdarevaredeh,0)), sum(coalesce(r.meghdaresadereh,0))")
               + quantityRows(c) + period + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6");
    case 3:
        return QStringLiteral("SELECT r.kalaid, s.tarakoneshid, sum(coalesce(r.meghdarevaredeh,0) - coalesce(r.meghdaresadereh,0))")
               + quantityRows(c) + period + QStringLiteral(" GROUP BY 1, 2");
    case 4:
        return QStringLiteral("SELECT s.tarafesanadid, s.anbarid, s.noeanbarid, r.kalaid,") + sums + quantityRows(c) + yearToEnd
               + QStringLiteral(" AND s.tarakoneshid NOT IN (80, 5, 105, 14, 114) GROUP BY 1, 2, 3, 4");
    default: return {};
    }
}

// An item's names and padded code, joined to an aggregate b that has its key as b.kalaid.
const char* const itemNames = " JOIN dbo.akala k ON k.kalasn = b.kalaid LEFT JOIN dbo.agoroohekala g ON g.goroohekalasn = k.goroohekalaid"
                              " LEFT JOIN dbo.avahedesanjesh v ON v.vahedesanjeshsn = k.vahedesanjeshid";
const char* const paddedCode = "lpad(btrim(k.kalacode), 16, '0')";

// The same single pass giving the report's rows: the aggregate on numbers first, then the
// names of what is left joined to it, in the report's order. This is the least work that gives
// the rows the layout prints, and the yardstick of the type's statement.
QString baselineSql(const summary::SarjamChoice& c)
{
    const QString bare = bareSql(c);
    const QString code = QString::fromLatin1(paddedCode);
    const QString items = QString::fromLatin1(itemNames);
    const QString warehouse = QStringLiteral(" LEFT JOIN dbo.aanbar a ON a.anbarsn = b.anbarid LEFT JOIN dbo.anoeanbar n ON n.noeanbarsn = b.noeanbarid");
    switch (c.reportType) {
    case 0:
        return QStringLiteral("SELECT b.kalaid, k.goroohekalaid, ") + code
               + QStringLiteral(", g.goroohekalacode, k.dsc, g.dsc, v.dsc, b.sb, b.sv, b.ss, 0, 0, b.sb + b.sv - b.ss, b.sb + b.sv - b.ss FROM (")
               + bareSql(c, true) + QStringLiteral(") b(kalaid, sb, sv, ss)") + items
               + QStringLiteral(" UNION ALL SELECT x.productid, p.categoryid, u.barcode, p.categoryid::text, p.pname, pc.gname, v.dsc, 0, 0, 0,"
                                " x.sale, x.ret, 0, x.ret - x.sale FROM (SELECT productid, sum(sale) sale, sum(ret) ret FROM (")
               + storeSql(c, false) + QStringLiteral(" UNION ALL ") + storeSql(c, true, true)
               + QStringLiteral(") y(productid, sale, ret, z) GROUP BY productid) x JOIN pos.product p ON p.productid = x.productid"
                                " JOIN pos.productunit u ON u.productid = p.productid AND u.unitid = p.stockunitid"
                                " JOIN pos.category pc ON pc.categoryid = p.categoryid LEFT JOIN dbo.avahedesanjesh v ON v.vahedesanjeshsn = p.stockunitid"
                                " ORDER BY 3 NULLS FIRST, 4 NULLS FIRST");
    case 1:
        return QStringLiteral("SELECT b.anbarid, b.noeanbarid, b.kalaid, k.goroohekalaid, ") + code
               + QStringLiteral(" AS code, g.goroohekalacode, a.dsc, n.dsc, k.dsc, g.dsc, v.dsc, b.sb, b.sv, b.ss, b.sb + b.sv - b.ss FROM (")
               + bare + QStringLiteral(") b(anbarid, noeanbarid, kalaid, sb, sv, ss)") + items + warehouse
               + QStringLiteral(" ORDER BY g.goroohekalacode NULLS FIRST, code NULLS FIRST, 1 NULLS FIRST, 2 NULLS FIRST");
    case 2:
        return QStringLiteral("SELECT a.dsc, n.dsc, g.goroohekalacode, g.dsc, ") + code
               + QStringLiteral(" AS code, k.dsc, t.dsc, b.mv, b.ms, v.dsc, coalesce(p.dsc, ed.dsc) AS party FROM (") + bare
               + QStringLiteral(") b(anbarid, noeanbarid, kalaid, tarakoneshid, tarafesanadid, edanbarid, mv, ms)") + items + warehouse
               + QStringLiteral(" JOIN dbo.atarakonesh t ON t.tarakoneshid = b.tarakoneshid LEFT JOIN dbo.atarafesanad p ON p.tarafesanadsn = b.tarafesanadid"
                                " LEFT JOIN dbo.aanbar ed ON ed.anbarsn = b.edanbarid"
                                " ORDER BY 1 NULLS FIRST, 2 NULLS FIRST, 3 NULLS FIRST, code NULLS FIRST, t.tartib NULLS FIRST, party NULLS FIRST");
    case 3:
        return QStringLiteral("SELECT ") + code + QStringLiteral(" AS code, k.dsc, t.dsc, b.net FROM (") + bare
               + QStringLiteral(") b(kalaid, tarakoneshid, net)") + items
               + QStringLiteral(" JOIN dbo.atarakonesh t ON t.tarakoneshid = b.tarakoneshid ORDER BY code, t.tartib");
    case 4:
        return QStringLiteral("SELECT p.dsc, a.dsc, n.dsc, b.kalaid, k.goroohekalaid, ") + code
               + QStringLiteral(" AS code, g.goroohekalacode, k.dsc, g.dsc, v.dsc, b.sb, b.sv, b.ss, b.sb + b.sv - b.ss FROM (") + bare
               + QStringLiteral(") b(tarafesanadid, anbarid, noeanbarid, kalaid, sb, sv, ss)") + items + warehouse
               + QStringLiteral(" LEFT JOIN dbo.atarafesanad p ON p.tarafesanadsn = b.tarafesanadid"
                                " ORDER BY 1 NULLS FIRST, 2 NULLS FIRST, 3 NULLS FIRST, code NULLS FIRST, g.goroohekalacode NULLS FIRST");
    default: return {};
    }
}

// The rows of the rial summaries: final documents, type 255 left out, the warehouses and types
// chosen, each row with its rial record (if any).
QString rialRows(const summary::RialChoice& c)
{
    return QStringLiteral(" FROM dbo.aradifesanad r JOIN dbo.asanad s ON s.sanadsn = r.sanadid LEFT JOIN dbo.arialesanad l ON l.radifesanadid = r.radifesanadsn"
                          " WHERE s.moaserdate >= '%1' AND s.moaserdate <= '%2' AND s.vaziyat = 4 AND s.tarakoneshid <> 255"
                          " AND s.anbarid IN (%3) AND s.noeanbarid IN (%4)")
        .arg(c.reportType == 0 ? c.fromDate.left(2) + QStringLiteral("0101") : c.fromDate, c.toDate, c.warehouseKeys, c.warehouseTypeKeys);
}

QString rialBareSql(const summary::RialChoice& c)
{
    const QString noCorrections = QStringLiteral(" AND r.esvaziyat IS NULL AND s.tarakoneshid NOT IN (81, 181)");
    const QString values = QStringLiteral(" sum(coalesce(r.meghdarevaredeh,0)), sum(coalesce(l.gheymatevaredeh,0)),"
                                          " sum(coalesce(r.meghdaresadereh,0)), sum(coalesce(l.gheymatesadereh,0))");
    switch (c.reportType) {
    case 0:
        return QStringLiteral(
                   "SELECT r.kalaid, sum(coalesce(r.meghdarevaredeh,0) - coalesce(r.meghdaresadereh,0)),"
                   " sum(CASE WHEN s.tarakoneshid < 100 THEN coalesce(l.gheymatevaredeh,0) WHEN s.tarakoneshid > 100 THEN -coalesce(l.gheymatesadereh,0) ELSE 0 END)")
               + rialRows(c) + noCorrections + QStringLiteral(" GROUP BY r.kalaid");
    case 2:
        return QStringLiteral("SELECT s.anbarid, s.noeanbarid, r.kalaid, s.tarakoneshid, s.tarafesanadid, s.edanbarid,") + values
               + rialRows(c) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6");
    case 3:
        return QStringLiteral("SELECT s.anbarid, s.noeanbarid, r.kalaid, s.tarafesanadid,") + values
               + QStringLiteral(", sum(coalesce(l.bed,0)), sum(coalesce(l.bes,0))") + rialRows(c) + QStringLiteral(" GROUP BY 1, 2, 3, 4");
    case 4:
        return QStringLiteral("SELECT s.noeanbarid, r.kalaid, s.tarakoneshid, s.tarafesanadid, s.edanbarid,") + values + rialRows(c)
               + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5");
    case 5:
        return QStringLiteral("SELECT r.kalaid, s.tarakoneshid, sum(coalesce(r.meghdarevaredeh,0) - coalesce(r.meghdaresadereh,0)),"
                              " sum(coalesce(l.gheymatevaredeh,0) - coalesce(l.gheymatesadereh,0))")
               + rialRows(c) + noCorrections + QStringLiteral(" GROUP BY 1, 2");
    default: return {};
    }
}

// The rial types' rows as their procedures give them: the aggregate on numbers, then the names,
// the padded code, the group's code and the party's account, in the procedure's order.
QString rialBaselineSql(const summary::RialChoice& c)
{
    const QString bare = rialBareSql(c);
    const QString code = QString::fromLatin1(paddedCode);
    const QString items = QString::fromLatin1(itemNames);
    const QString group = QStringLiteral("dbo.tsql_code(g.goroohekalacode)::int");
    const QString party = QStringLiteral(" LEFT JOIN dbo.atarafesanad p ON p.tarafesanadsn = b.tarafesanadid");
    const QString byParty = QStringLiteral(" JOIN dbo.atarakonesh t ON t.tarakoneshid = b.tarakoneshid") + party
                            + QStringLiteral(" LEFT JOIN dbo.aanbar ed ON ed.anbarsn = b.edanbarid");
    const QString sums = QStringLiteral(" b.mv, b.gv, b.ms, b.gs");
    switch (c.reportType) {
    case 0:
        return QStringLiteral("SELECT ") + code + QStringLiteral(", k.dsc, v.dsc, b.net, b.rial FROM (") + bare
               + QStringLiteral(") b(kalaid, net, rial)") + items + QStringLiteral(" ORDER BY 1");
    case 2:
    case 4: {
        // By transaction and party, per warehouse (2) or the warehouses totalled (4).
        const bool byWarehouse = c.reportType == 2;
        return QStringLiteral("SELECT ") + (byWarehouse ? QStringLiteral("a.dsc") : QStringLiteral("NULL::varchar"))
               + QStringLiteral(", n.dsc, g.dsc, k.dsc, t.dsc, coalesce(p.dsc, ed.dsc),") + sums
               + QStringLiteral(", dbo.zt_acc_det_code(p.tarafesanadcode) FROM (") + bare + QStringLiteral(") b(")
               + (byWarehouse ? QStringLiteral("anbarid, ") : QString())
               + QStringLiteral("noeanbarid, kalaid, tarakoneshid, tarafesanadid, edanbarid, mv, gv, ms, gs)") + items
               + (byWarehouse ? QStringLiteral(" JOIN dbo.aanbar a ON a.anbarsn = b.anbarid") : QString())
               + QStringLiteral(" JOIN dbo.anoeanbar n ON n.noeanbarsn = b.noeanbarid") + byParty + QStringLiteral(" ORDER BY ")
               + (byWarehouse ? QStringLiteral("1, ") : QString()) + QStringLiteral("2, ") + group + QStringLiteral(", ") + code
               + QStringLiteral(", t.tartib, 6");
    }
    case 3:
        return QStringLiteral("SELECT a.dsc, n.dsc, g.dsc, ") + code + QStringLiteral(", k.dsc,") + sums
               + QStringLiteral(", b.bed, b.bes, dbo.zt_acc_det_code(p.tarafesanadcode) FROM (") + bare
               + QStringLiteral(") b(anbarid, noeanbarid, kalaid, tarafesanadid, mv, gv, ms, gs, bed, bes)") + items
               + QStringLiteral(" JOIN dbo.aanbar a ON a.anbarsn = b.anbarid JOIN dbo.anoeanbar n ON n.noeanbarsn = b.noeanbarid") + party
               + QStringLiteral(" ORDER BY 1, 2, ") + group + QStringLiteral(", 4, 12");
    case 5:
        return QStringLiteral("SELECT ") + code + QStringLiteral(" AS code, k.dsc, t.dsc, b.net, b.rial FROM (") + bare
               + QStringLiteral(") b(kalaid, tarakoneshid, net, rial)") + items
               + QStringLiteral(" JOIN dbo.atarakonesh t ON t.tarakoneshid = b.tarakoneshid ORDER BY code, t.tartib");
    default: return {};
    }
}

// A literal of a procedure's value, for the printed call.
QString literal(const QVariant& v)
{
    if (com::isNull(v))
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return com::toText(v);
}

QString callText(const QString& procedure, QVariantList values)
{
    while (!values.isEmpty() && com::isMissing(values.last()))
        values.removeLast();
    QStringList args;
    for (const QVariant& v : values)
        args << literal(v);
    return QStringLiteral("SELECT * FROM dbo.%1(%2)").arg(procedure, args.join(QStringLiteral(", ")));
}

qint64 runBaseline(PGconn* pg, const QString& sql, int* rows)
{
    return bench::timed([&] {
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

void setOn(PGconn* pg, const char* statement)
{
    PGresult* r = PQexec(pg, statement);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s: %s\n", statement, PQerrorMessage(pg));
        std::exit(1);
    }
    PQclear(r);
}

// The md5 of the rows in their order and of the rows sorted (every value as text).
void printDigest(const char* name, db::Recordset& rs)
{
    QStringList rows;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << (com::isNull(rs.value(i)) ? QStringLiteral("NULL") : com::toText(rs.value(i)));
        rows << values.join(QLatin1Char('\t'));
    }
    rs.MoveFirst();
    const QByteArray ordered = QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Md5).toHex();
    rows.sort();
    const QByteArray sorted = QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Md5).toHex();
    std::printf("%s digest rows %lld ordered %s sorted %s\n", name, static_cast<long long>(rows.size()), ordered.constData(),
                sorted.constData());
}

template <class Layout>
void measureLayout(const char* name, const db::Recordset& rs, int pairs, const QTemporaryDir& dir)
{
    Layout& layout = engine::Report::shared<Layout>();
    bench::Spread run;
    bench::Pairs pdf;
    long growth = -1;
    const QString enginePdf = dir.filePath(QStringLiteral("%1-engine.pdf").arg(QLatin1String(name)));
    const QString directPdf = dir.filePath(QStringLiteral("%1-direct.pdf").arg(QLatin1String(name)));
    for (int k = 0; k < pairs; ++k) {
        layout.beginRun();
        layout.dataControl().setRecordset(rs);
        bench::resetPeak();
        const long hwm0 = bench::statusKiB("VmHWM:");
        qint64 runMs = bench::timed([&] { layout.run(); });
        run.add(double(runMs));
        if (k == 0)
            growth = bench::statusKiB("VmHWM:") - hwm0;
        // The export (after the run) and the direct drawing take turns at going first.
        const int pages = int(layout.pages().pages.size());
        const auto exportSide = [&] { return runMs + bench::timed([&] { engine::exportPdf(layout.pages(), enginePdf); }); };
        const auto directSide = [&] { return bench::drawDirect(layout.pages(), directPdf, pages); };
        pdf.run(1, exportSide, directSide, k);
    }
    const int pages = int(layout.pages().pages.size());
    std::printf("%s pages %d run_ms %s run_pdf_ms %s direct_ms %s ratio_run_pdf_over_direct %s (min/median/max of %d pairs)\n", name,
                pages, bench::spreadMs(run).c_str(), bench::spreadMs(pdf.product).c_str(), bench::spreadMs(pdf.baseline).c_str(),
                bench::spreadRatio(pdf.ratio).c_str(), pairs);
    std::printf("%s memory_per_page_kib %.1f\n", name, pages ? double(growth) / pages : 0.0);
    std::fflush(stdout);
}

struct Case {
    std::string name;
    std::function<db::Recordset()> product;
    QString productText; // what runs, as PostgreSQL text
    QString baseline;    // the same rows in the same order, aggregated on numbers first
    QString bare;        // the aggregate alone: no names, no order
};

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
    bool layouts = true, digest = false;
    QString printCase, year;
    QStringList only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--sql"))
            printCase = QString::fromLatin1(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = qMax(1, atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--year"))
            year = QString::fromLatin1(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only"))
            only = QString::fromLatin1(argv[i + 1]).split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (!std::strcmp(argv[i], "--layouts"))
            layouts = atoi(argv[i + 1]) != 0;
        else if (!std::strcmp(argv[i], "--digest"))
            digest = atoi(argv[i + 1]) != 0;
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
        summary::RialChoice rc;
        rc.fromDate = c.fromDate;
        rc.toDate = c.toDate;
        rc.warehouseKeys = c.warehouseKeys;
        rc.warehouseTypeKeys = c.warehouseTypeKeys;

        const db::ConnectionParams p = bench::connectionParams();
        const QString conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(p.server).arg(p.port).arg(p.database, p.user);
        PGconn* pg = PQconnectdb(conninfo.toUtf8().constData());
        if (PQstatus(pg) != CONNECTION_OK) {
            std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(pg));
            return 1;
        }

        // Every type of both summaries.
        std::vector<Case> cases;
        for (int type = 0; type <= 4; ++type) {
            summary::SarjamChoice t = c;
            t.reportType = type;
            // Type 3 is the line summary: its insert text through the viewer's exec.
            const QString sql = type == 3 ? summary::lineSummaryStatement(summary::sarjamQuery(t), QStringLiteral("موجودي"))
                                          : summary::sarjamQuery(t);
            cases.push_back({"type" + std::to_string(type), [&db, sql] { return db.execute(sql); }, db::tsql::translate(sql).sql,
                             baselineSql(t), bareSql(t)});
        }
        for (int type : {0, 2, 3, 4, 5}) {
            summary::RialChoice t = rc;
            t.reportType = type;
            if (type == 5) {
                const QString sql = summary::rialLineExcelStatement(t);
                cases.push_back({"rial5", [&db, sql] { return db.execute(sql); }, db::tsql::translate(sql).sql, rialBaselineSql(t),
                                 rialBareSql(t)});
            } else {
                const QString proc = summary::rialProcedure(type);
                const QVariantList values = summary::rialProcedureValues(t);
                cases.push_back({"rial" + std::to_string(type), [&db, proc, values] { return db.callProcedure(proc, values); },
                                 callText(proc, values), rialBaselineSql(t), rialBareSql(t)});
            }
        }
        if (!printCase.isEmpty()) {
            for (const Case& k : cases)
                if (QString::fromStdString(k.name) == printCase) {
                    std::printf("-- %s\n%s;\n-- baseline\n%s;\n-- bare aggregate\n%s;\n", k.name.c_str(), qPrintable(k.productText),
                                qPrintable(k.baseline), qPrintable(k.bare));
                    return 0;
                }
            std::fprintf(stderr, "no case %s\n", qPrintable(printCase));
            return 2;
        }
        std::printf("period %s to %s, warehouses%s, types%s; %d pairs\n", qPrintable(c.fromDate), qPrintable(c.toDate),
                    qPrintable(c.warehouseKeys), qPrintable(c.warehouseTypeKeys), repeat);
        std::printf("load_before %s\n", qPrintable(bench::loadAverage()));
        std::fflush(stdout);

        QTemporaryDir dir;
        for (const Case& k : cases) {
            if (!only.isEmpty() && !only.contains(QString::fromStdString(k.name)))
                continue;
            const char* name = k.name.c_str();
            db::Recordset rs;
            int baseRows = 0, bareRows = 0;
            for (const char* mode : {"serial", "parallel"}) {
                const bool serial = !std::strcmp(mode, "serial");
                const char* setting = serial ? "SET max_parallel_workers_per_gather = 0" : "RESET max_parallel_workers_per_gather";
                db.executeNative(QString::fromLatin1(setting));
                setOn(pg, setting);
                bench::Pairs pairs;
                pairs.run(repeat, [&] { return bench::timed([&] { rs = k.product(); }); },
                          [&] { return runBaseline(pg, k.baseline, &baseRows); });
                // The bare aggregate, as many times, after the pairs: against the query's median.
                bench::Spread bare;
                for (int r = 0; r < repeat; ++r)
                    bare.add(double(runBaseline(pg, k.bare, &bareRows)));
                std::printf("%s %s rows %d query_ms %s baseline_rows %d baseline_ms %s ratio_query_over_baseline %s"
                            " (min/median/max of %d pairs) bare_rows %d bare_ms %s ratio_query_over_bare %.2f (medians)\n",
                            name, mode, rs.RecordCount(), bench::spreadMs(pairs.product).c_str(), baseRows,
                            bench::spreadMs(pairs.baseline).c_str(), bench::spreadRatio(pairs.ratio).c_str(), repeat, bareRows,
                            bench::spreadMs(bare).c_str(), pairs.product.median() / qMax(1.0, bare.median()));
                std::fflush(stdout);
            }
            if (digest)
                printDigest(name, rs);
            if (!layouts)
                continue;
            if (k.name == "type0") {
                measureLayout<summary::arMojoodiNew_Store>("type0", rs, repeat, dir);
            } else if (k.name == "type1") {
                measureLayout<summary::arSarjam>("type1", rs, repeat, dir);
                grid::FlexGrid g;
                bench::Spread fill, save;
                for (int r = 0; r < repeat; ++r) {
                    fill.add(bench::timed([&] { g.setDataSource(rs); }));
                    save.add(bench::timed([&] { g.SaveGrid(dir.filePath(QStringLiteral("type1.xls")), 4, true); }));
                }
                std::printf("type1 grid_rows %d grid_fill_ms %s grid_save_ms %s\n", g.Rows(), bench::spreadMs(fill).c_str(),
                            bench::spreadMs(save).c_str());
            } else if (k.name == "rial0") {
                measureLayout<summary::arMojoodiNewRiali>("rial0", rs, repeat, dir);
            } else if (k.name == "rial3") {
                measureLayout<summary::arSarjamHesRiali>("rial3", rs, repeat, dir);
            } else if (k.name == "rial5") {
                grid::FlexGrid g;
                bench::Spread fill;
                for (int r = 0; r < repeat; ++r)
                    fill.add(bench::timed([&] { g.setDataSource(rs); }));
                std::printf("rial5 viewer_rows %d viewer_fill_ms %s\n", g.Rows() - g.FixedRows(), bench::spreadMs(fill).c_str());
            }
            std::fflush(stdout);
        }
        std::printf("load_after %s\n", qPrintable(bench::loadAverage()));
        PQfinish(pg);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_summary: %s\n", e.what());
        return 1;
    }
    return 0;
}
