// The item ledgers on a large sample database (sampledb/cluster create --scale 1000000 --anchor
// 14031229): user 1, every warehouse and type of the user, the second half of the previous
// solar year of the data, every item.
//
//   bench_ledger [--repeat K]    (connection from ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE)
//
// For the quantity ledger (KardexNewSql, arKardexNew) and the rial ledger (KardexRialiSql,
// arKardexRiali), the text the dialog builds for those filters:
//   query_ms       the text through the layout's data control (its source, its connection and
//                  command time-out as the dialog sets them), every row fetched
//   shape_ms       the same text with each opening-balance call (fnc_Kala_SumBefore,
//                  fnc_Kala_SumBeforeRiali) replaced by 0: what the rest of the text costs
//   run_ms, pdf_export_ms   the layout's run over the rows and the engine's PDF export
//   direct_pdf_ms  the rendered pages drawn straight into a QPdfWriter (bench/support)
//   run_peak_growth_kib     growth of the resident high-water mark during the run, per page too
// The query and its shape take turns at going first over K pairs (the query first in even
// pairs), and so do the PDF export and the direct drawing; each figure is min/median/max of the
// K pairs, each ratio the median of the pairs' ratios; the load average is printed before and
// after. Targets: query <= 3 x shape, run + PDF <= 1.5 x direct.

#include "bench/support/bench_connection.h"
#include "bench/support/bench_host.h"
#include "bench/support/timing.h"
#include "bench/support/direct_drawing.h"
#include "bench/support/process_memory.h"
#include "core/report_dialog.h"
#include "core/shared_state.h"
#include "ledger/kardex_dialog.h"
#include "ledger/kardex_layout.h"
#include "ledger/kardex_query.h"
#include "ledger/kardex_riali_dialog.h"
#include "ledger/kardex_riali_layout.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/db/connection.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/engine/painter.h"

#include <QApplication>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <stdexcept>

using namespace zt;

namespace {

// The text with every call of `function` (its argument list and all) replaced by 0.
QString withoutCalls(QString sql, const QString& function)
{
    const QString call = function + QLatin1Char('(');
    for (qsizetype at = sql.indexOf(call); at >= 0; at = sql.indexOf(call, at + 1)) {
        qsizetype i = at + call.size();
        int depth = 1;
        bool quoted = false;
        for (; i < sql.size() && depth > 0; ++i) {
            const QChar c = sql.at(i);
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && c == QLatin1Char('('))
                ++depth;
            else if (!quoted && c == QLatin1Char(')'))
                --depth;
        }
        if (depth != 0)
            throw std::runtime_error("unbalanced call in the ledger's text");
        sql.replace(at, i - at, QStringLiteral("0"));
    }
    return sql;
}

int countOf(const QString& sql, const QString& function)
{
    return int(sql.count(function + QLatin1Char('(')));
}

// A key list as the dialogs' frame joins it.
QString joined(const QStringList& keys)
{
    return keys.join(QStringLiteral(" , "));
}

struct Ledger {
    const char* key;
    QString sql;
    engine::Report* layout;
    QString caption;
};

// The data control's query: its text over its connection with its command time-out, as a run
// opens it, every row fetched.
db::Recordset openThroughDataControl(engine::DataControl& data)
{
    db::Connection& c = *data.connection();
    const int saved = c.commandTimeout();
    c.setCommandTimeout(data.commandTimeout);
    db::Recordset rs = data.query().open(c);
    c.setCommandTimeout(saved);
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        rs.value(0);
    rs.MoveFirst();
    return rs;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--repeat"))
            repeat = qMax(1, atoi(argv[i + 1]));
    if (qEnvironmentVariableIsEmpty("ZT_PGHOST") || qEnvironmentVariableIsEmpty("ZT_PGDATABASE")) {
        std::fprintf(stderr, "set ZT_PGHOST, ZT_PGPORT and ZT_PGDATABASE (see bench/README.md)\n");
        return 2;
    }
    try {
        // The previous solar year of the data: from the newest document's year.
        QString last;
        {
            db::pg::PgConnection probe;
            probe.open(bench::connectionParams());
            last = com::toText(probe.execute(QStringLiteral("select max(MoaserDate) from dbo.aSanad")).value(0));
        }
        const QString year = QStringLiteral("%1").arg(last.left(2).toInt() - 1, 2, 10, QLatin1Char('0'));
        bench::HostSession host({.year = qint16(1300 + year.toInt()), .warehouse = com::Currency::fromInt(1),
                                 .dateFormat = std::nullopt, .reportingUser = {}});
        auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));

        // Every warehouse of user 1 and every type the user has in any of them.
        QStringList anbars, types;
        QSet<QString> seenTypes;
        db::Recordset rsAnbar = database->execute(core::WarehouseRightsSql(1));
        for (rsAnbar.MoveFirst(); !rsAnbar.isEOF(); rsAnbar.MoveNext())
            anbars << com::toText(rsAnbar.value(u"anbarsn"));
        for (const QString& a : anbars) {
            db::Recordset rsType = database->execute(core::WarehouseTypeRightsSql(1, com::Currency::parse(a).value_or(com::Currency())));
            for (rsType.MoveFirst(); !rsType.isEOF(); rsType.MoveNext()) {
                const QString t = com::toText(rsType.value(u"NoeAnbarSN"));
                if (!seenTypes.contains(t)) {
                    seenTypes.insert(t);
                    types << t;
                }
            }
        }
        ledger::KardexFilter filter;
        filter.warehouseKeys = joined(anbars);
        filter.warehouseTypeKeys = joined(types);
        filter.fromDate = year + QStringLiteral("0701");
        filter.toDate = year + QStringLiteral("1229");
        filter.finalOnly = true;
        std::printf("period %s..%s warehouses %s types %s (user 1)\n", qPrintable(filter.fromDate), qPrintable(filter.toDate),
                    qPrintable(filter.warehouseKeys), qPrintable(filter.warehouseTypeKeys));

        std::vector<Ledger> ledgers = {
            {"KardexNew", ledger::KardexNewSql(filter), &engine::Report::shared<ledger::arKardexNew>(), ledger::kardex_text::FinalCaption},
            {"KardexRiali", ledger::KardexRialiSql(filter), &engine::Report::shared<ledger::arKardexRiali>(),
             ledger::kardex_riali_text::FinalCaption},
        };
        const QString slashFrom = ledger::SlashDate(filter.fromDate), slashTo = ledger::SlashDate(filter.toDate);
        QTemporaryDir out;
        int turn = 0;
        std::printf("load_before %s\n", qPrintable(bench::loadAverage()));
        for (Ledger& l : ledgers) {
            const QString shapeSql = withoutCalls(withoutCalls(l.sql, QStringLiteral("dbo.fnc_Kala_SumBeforeRiali")),
                                                  QStringLiteral("dbo.fnc_Kala_SumBefore"));
            std::printf("%s opening-balance call sites in the text: %d (fnc_Kala_SumBefore) %d (fnc_Kala_SumBeforeRiali), none in the shape\n",
                        l.key, countOf(l.sql, QStringLiteral("dbo.fnc_Kala_SumBefore")),
                        countOf(l.sql, QStringLiteral("dbo.fnc_Kala_SumBeforeRiali")));
            engine::DataControl& data = l.layout->dataControl();
            bench::Pairs queryShape, pdfDirect;
            bench::Spread run;
            int rows = 0, shapeRows = 0, pages = 0;
            long runHwm = -1;
            for (int k = 0; k < repeat; ++k, ++turn) {
                db::Recordset rs;
                const auto realQuery = [&] {
                    data.setConnection(database.get());
                    data.connectionTimeout = 10000;
                    data.commandTimeout = 10000;
                    data.setSource(l.sql);
                    return bench::timed([&] { rs = openThroughDataControl(data); });
                };
                const auto shapeQuery = [&] {
                    data.setConnection(database.get());
                    data.commandTimeout = 10000;
                    data.setSource(shapeSql);
                    db::Recordset s;
                    const qint64 ms = bench::timed([&] { s = openThroughDataControl(data); });
                    shapeRows = s.RecordCount();
                    return ms;
                };
                queryShape.run(1, realQuery, shapeQuery, turn);
                rows = rs.RecordCount();
                data.setRecordset(rs);
                l.layout->ctl(u"lblVaziyat").setCaption(l.caption);
                l.layout->ctl(u"txtFromDate").setText(slashFrom);
                l.layout->ctl(u"txtToDate").setText(slashTo);
                bench::resetPeak();
                const long hwm0 = bench::statusKiB("VmHWM:");
                const qint64 runMs = bench::timed([&] { l.layout->run(); });
                run.add(double(runMs));
                if (k == 0)
                    runHwm = bench::statusKiB("VmHWM:") - hwm0;
                pages = int(l.layout->pages().pages.size());
                const QString pdfPath = out.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(l.key)));
                const QString directPath = out.filePath(QStringLiteral("direct.pdf"));
                pdfDirect.run(
                    1, [&] { return runMs + bench::timed([&] { engine::exportPdf(l.layout->pages(), pdfPath); }); },
                    [&] { return bench::drawDirect(l.layout->pages(), directPath, pages); }, turn);
                std::printf("  %s pair %d: query_ms %.0f shape_ms %.0f run_ms %lld run_pdf_ms %.0f direct_pdf_ms %.0f\n", l.key, k + 1,
                            queryShape.product.values.back(), queryShape.baseline.values.back(), static_cast<long long>(runMs),
                            pdfDirect.product.values.back(), pdfDirect.baseline.values.back());
                std::fflush(stdout);
            }
            std::printf("%s rows %d shape_rows %d pages %d query_ms %s shape_ms %s run_ms %s run_pdf_ms %s direct_pdf_ms %s "
                        "run_peak_growth_kib %ld (%.1f KiB per page) (min/median/max of %d pairs)\n",
                        l.key, rows, shapeRows, pages, bench::spreadMs(queryShape.product).c_str(), bench::spreadMs(queryShape.baseline).c_str(),
                        bench::spreadMs(run).c_str(), bench::spreadMs(pdfDirect.product).c_str(), bench::spreadMs(pdfDirect.baseline).c_str(),
                        runHwm, double(runHwm) / qMax(1, pages), repeat);
            const double qRatio = queryShape.ratio.median();
            const double dRatio = pdfDirect.ratio.median();
            std::printf("%s ratio_query_over_shape %s (target <= 3: %s) ratio_run_pdf_over_direct %s (target <= 1.5: %s)\n", l.key,
                        bench::spreadRatio(queryShape.ratio).c_str(), qRatio <= 3 ? "met" : "missed",
                        bench::spreadRatio(pdfDirect.ratio).c_str(), dRatio <= 1.5 ? "met" : "missed");
            std::fflush(stdout);
        }
        std::printf("load_after %s\n", qPrintable(bench::loadAverage()));
        for (Ledger& l : ledgers)
            l.layout->unload();
        QCoreApplication::processEvents();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ledger: %s\n", e.what());
        return 1;
    }
    return 0;
}
