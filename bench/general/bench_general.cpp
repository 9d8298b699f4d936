// The general warehouse report on a large sample database (sampledb/cluster create --scale
// 1000000 --anchor 14031229): user 1, the busiest warehouse and type of the previous solar year,
// its second half (so half a year of opening stock), every item.
//
//   bench_general [--repeat K] [--layouts 0]   (connection from ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE)
//
// For "Kardex" (_spr_Cardex), "MojoodiAVBSN" (_spr_MojoodiAVBSN) and "MoghaEnteAnbars" kind 2
// (spr_MoghaEnteAnbars): query_ms (the call through the report connection object, every row
// fetched) against scan_ms (one grouped SELECT of both quantities per item over the same rows,
// from the year's first day, on the same connection), in K alternating pairs (the query first in
// even pairs, the scan in odd ones), first serial (max_parallel_workers_per_gather = 0 on the
// connection, so on both sides), then with the server's own setting; run_ms (the layout's run)
// and pdf_export_ms (the engine's PDF export) against the direct drawing of the same pages
// (bench/support/direct_drawing.h), the export and the drawing taking turns the same way; the
// ledger's grid fill (DataSource, FormatString, AutoSize). Every figure is min/median/max of its
// pairs; the load average is printed before and after.

#include "bench/support/bench_connection.h"
#include "bench/support/bench_host.h"
#include "bench/support/direct_drawing.h"
#include "bench/support/process_memory.h"
#include "bench/support/timing.h"
#include "core/grid_view.h"
#include "core/shared_state.h"
#include "ledger/ar_kardex.h"
#include "ledger/ar_mogha_ente_anb.h"
#include "ledger/ar_mojoodi.h"
#include "ledger/frm_report.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/engine/painter.h"
#include "platform/grid/flex_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

using namespace zt;

namespace {

db::Recordset spRecordset(const QString& name, const QVariantList& args)
{
    QVariantList all{name};
    all += args;
    db::Recordset rs = core::shared().gReportConn->call(QStringLiteral("SPRecordset"), all).value<db::Recordset>();
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) // every row fetched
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
    bool layouts = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--repeat"))
            repeat = qMax(1, atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--layouts"))
            layouts = atoi(argv[i + 1]) != 0;
    }
    if (qEnvironmentVariableIsEmpty("ZT_PGHOST") || qEnvironmentVariableIsEmpty("ZT_PGDATABASE")) {
        std::fprintf(stderr, "set ZT_PGHOST, ZT_PGPORT and ZT_PGDATABASE (see bench/README.md)\n");
        return 2;
    }
    try {
        // The host as it starts the library; the system object's date format and the reporting
        // user left as they are.
        bench::HostSession host({.year = 1403, .warehouse = com::Currency::fromInt(1), .dateFormat = std::nullopt, .reportingUser = {}});
        auto& pg = dynamic_cast<db::pg::PgConnection&>(*core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn")));
        // The previous solar year of the data: its first two digits from the newest document.
        const QString last = com::toText(pg.executeNative(QStringLiteral("select max(MoaserDate) from dbo.aSanad")).value(0));
        const QString year = QStringLiteral("%1").arg(last.left(2).toInt() - 1, 2, 10, QLatin1Char('0'));
        const QString from = year + QStringLiteral("0701"), to = year + QStringLiteral("1229");
        db::Recordset busiest = pg.executeNative(QStringLiteral(
            "select s.AnbarID, s.NoeAnbarID, count(*) from dbo.aSanad s join dbo.aRadifeSanad r on r.SanadID = s.SanadSN "
            "where s.MoaserDate between '%1' and '%2' group by 1, 2 order by 3 desc limit 1").arg(from, to));
        const QString anbar = com::toText(busiest.value(0)), type = com::toText(busiest.value(1));
        std::printf("period %s..%s warehouse %s type %s rows_in_period %s\n", qPrintable(from), qPrintable(to), qPrintable(anbar),
                    qPrintable(type), qPrintable(com::toText(busiest.value(2))));
        const QVariantList common = {from, to, com::missing(), com::missing(), anbar};
        const QString scanSql = QStringLiteral(
            "select r.KalaID, sum(r.MeghdareVaredeh), sum(r.MeghdareSadereh) from dbo.aRadifeSanad r "
            "join dbo.aSanad s on s.SanadSN = r.SanadID where s.AnbarID = %1 and s.NoeAnbarID = %2 "
            "and s.MoaserDate between '%3' and '%4' group by r.KalaID").arg(anbar, type, year + QStringLiteral("0101"), to);

        struct Case {
            const char* key;
            const char* procedure;
            QVariantList args;
            engine::Report* layout;
        };
        std::vector<Case> cases = {
            {"Kardex", "_spr_Cardex", common + QVariantList{type}, &engine::Report::shared<ledger::arKardex>()},
            {"MojoodiAVBSN", "_spr_MojoodiAVBSN", common + QVariantList{type}, &engine::Report::shared<ledger::arMojoodiAVBSN>()},
            {"MoghaEnteAnbars", "spr_MoghaEnteAnbars",
             common + QVariantList{com::missing(), com::int16(1), com::int16(2), type, com::null()},
             &engine::Report::shared<ledger::arMoghaEnteAnbTaf>()},
        };
        QTemporaryDir out;
        const auto scanOnce = [&] {
            return bench::timed([&] {
                db::Recordset rs = pg.executeNative(scanSql);
                for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
                    rs.value(1);
            });
        };
        std::printf("load_before %s\n", qPrintable(bench::loadAverage()));
        std::printf("scan: one grouped SELECT of both quantities per item, the year to the period's end; %d pairs\n", repeat);
        std::fflush(stdout);
        for (Case& c : cases) {
            int rows = 0;
            db::Recordset rs;
            for (const char* mode : {"serial", "parallel"}) {
                pg.executeNative(QString::fromLatin1(!std::strcmp(mode, "serial") ? "SET max_parallel_workers_per_gather = 0"
                                                                                  : "RESET max_parallel_workers_per_gather"));
                bench::Pairs q;
                q.run(repeat, [&] { return bench::timed([&] { rs = spRecordset(QString::fromLatin1(c.procedure), c.args); }); }, scanOnce);
                rows = rs.RecordCount();
                std::printf("%s %s rows %d query_ms %s scan_ms %s ratio_query_over_scan %s (min/median/max of %d pairs)\n", c.key, mode,
                            rows, bench::spreadMs(q.product).c_str(), bench::spreadMs(q.baseline).c_str(),
                            bench::spreadRatio(q.ratio).c_str(), repeat);
                std::fflush(stdout);
            }
            if (!layouts)
                continue;
            bench::Spread run;
            bench::Pairs pdf;
            long runHwm = -1;
            for (int k = 0; k < repeat; ++k) {
                c.layout->dataControl().setRecordset(rs);
                bench::resetPeak();
                const long hwm0 = bench::statusKiB("VmHWM:");
                const qint64 runMs = bench::timed([&] { c.layout->run(); });
                run.add(double(runMs));
                if (k == 0)
                    runHwm = bench::statusKiB("VmHWM:") - hwm0;
                const int pages = int(c.layout->pages().pages.size());
                const QString pdfPath = out.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(c.key)));
                pdf.run(
                    1, [&] { return runMs + bench::timed([&] { engine::exportPdf(c.layout->pages(), pdfPath); }); },
                    [&] { return bench::drawDirect(c.layout->pages(), out.filePath(QStringLiteral("direct.pdf")), pages); }, k);
            }
            const int pages = int(c.layout->pages().pages.size());
            std::printf("%s rows %d pages %d run_ms %s run_pdf_ms %s direct_pdf_ms %s ratio_run_pdf_over_direct %s "
                        "run_peak_growth_kib %ld (%.1f KiB per page)\n",
                        c.key, rows, pages, bench::spreadMs(run).c_str(), bench::spreadMs(pdf.product).c_str(),
                        bench::spreadMs(pdf.baseline).c_str(), bench::spreadRatio(pdf.ratio).c_str(), runHwm,
                        double(runHwm) / qMax(1, pages));
            std::fflush(stdout);
        }
        // The ledger's grid fill, as the dialog fills its data view.
        QWidget hostWidget;
        hostWidget.resize(900, 400);
        bench::Spread fill;
        int gridRows = 0;
        for (int k = 0; k < repeat; ++k) {
            auto view = core::NewDataView(core::shared().gReportConn);
            view->Init(&hostWidget, QVariant(), QVariant(), QVariant(), 127);
            db::Recordset rs = spRecordset(QStringLiteral("_spr_Cardex"), cases[0].args);
            fill.add(bench::timed([&] {
                view->setDataSource(rs);
                grid::FlexGrid* g = view->FlexGrid();
                g->setFormatString(ledger::frmReport::gridHeadings(ledger::report_text::HeaderText3, g->FixedCols() > 0));
                g->setAutoSizeMode(grid::AutoSizeColWidth);
                g->AutoSize(0, g->Cols() - 1);
                gridRows = g->Rows() - g->FixedRows();
            }));
            view->Done();
        }
        std::printf("kardex_grid_fill_ms %s rows %d (DataSource, FormatString, AutoSize)\n", bench::spreadMs(fill).c_str(), gridRows);
        std::printf("load_after %s\n", qPrintable(bench::loadAverage()));
        for (Case& c : cases)
            c.layout->unload();
        QCoreApplication::processEvents();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_general: %s\n", e.what());
        return 1;
    }
    return 0;
}
