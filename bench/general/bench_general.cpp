// The general warehouse report on a large sample database (sampledb/cluster create --scale
// 1000000 --anchor 14031229): user 1, the busiest warehouse and type of the previous solar year,
// its second half (so half a year of opening stock), every item.
//
//   bench_general [--repeat K]    (connection from ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE)
//
// For "Kardex" (_spr_Cardex), "MojoodiAVBSN" (_spr_MojoodiAVBSN) and "MoghaEnteAnbars" kind 2
// (spr_MoghaEnteAnbars): query_ms (the call through the report connection object, every row
// fetched), run_ms (the layout's run), pdf_export_ms (the engine's PDF export); the ledger's
// grid fill (DataSource, FormatString, AutoSize). Baselines in the same run: scan_ms, one
// grouped SELECT of both quantities per item over the same rows and connection, and the direct
// drawing of the same pages (bench/support/direct_drawing.h). Best of K.

#include "bench/support/bench_connection.h"
#include "bench/support/direct_drawing.h"
#include "bench/support/process_memory.h"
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
#include "platform/inhouse/system.h"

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

// The host as it starts the library: in-house system and connection, the report manager.
struct Host {
    QTemporaryDir dir;
    com::ObjectPtr system, conn, manager;
    Host()
    {
        const db::ConnectionParams p = bench::connectionParams();
        const QString ini = dir.filePath(QStringLiteral("anbar.ini"));
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the host's settings file");
        f.write(QStringLiteral("[Database]\nEngine=PostgreSQL\nPort=%1\n").arg(p.port).toUtf8());
        f.close();
        inhouse::registerClasses();
        system = com::Registry::create(QStringLiteral("Kestrum.CSystem"));
        system->put(QStringLiteral("LogFileName"), dir.filePath(QStringLiteral("anbar.log")));
        system->put(QStringLiteral("SetFileName"), ini);
        conn = com::toObject(system->call(QStringLiteral("NewConnection"), {p.server, p.database, p.user, p.password}));
        conn->put(QStringLiteral("IniFileName"), ini);
        conn->put(QStringLiteral("IniFileSectionHasDBName"), false);
        conn->call(QStringLiteral("OpenConnection"));
        manager = com::Registry::create(QStringLiteral("Zentrove.CReportMan"));
        manager->putRef(QStringLiteral("Template"), com::toVariant(system));
        manager->call(QStringLiteral("DefineConnection"), {com::toVariant(conn)});
        manager->call(QStringLiteral("SetUserID"), {1, true, QStringLiteral("1"), QStringLiteral("شركت نمونه"), QString()});
        manager->call(QStringLiteral("InitBaseData"), {com::int16(1403), com::currency(com::Currency::fromInt(1))});
    }
};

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
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--repeat"))
            repeat = qMax(1, atoi(argv[i + 1]));
    if (qEnvironmentVariableIsEmpty("ZT_PGHOST") || qEnvironmentVariableIsEmpty("ZT_PGDATABASE")) {
        std::fprintf(stderr, "set ZT_PGHOST, ZT_PGPORT and ZT_PGDATABASE (see bench/README.md)\n");
        return 2;
    }
    try {
        Host host;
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
        Best scan;
        for (int k = 0; k < repeat; ++k)
            scan.keep(timed([&] {
                db::Recordset rs = pg.executeNative(scanSql);
                for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
                    rs.value(1);
            }));
        std::printf("scan_ms %lld (one grouped SELECT of both quantities per item, the year to the period's end)\n", scan.ms);
        for (Case& c : cases) {
            Best query, run, pdf, direct;
            int rows = 0;
            long runHwm = -1;
            for (int k = 0; k < repeat; ++k) {
                db::Recordset rs;
                query.keep(timed([&] { rs = spRecordset(QString::fromLatin1(c.procedure), c.args); }));
                rows = rs.RecordCount();
                c.layout->dataControl().setRecordset(rs);
                bench::resetPeak();
                const long hwm0 = bench::statusKiB("VmHWM:");
                run.keep(timed([&] { c.layout->run(); }));
                if (k == 0)
                    runHwm = bench::statusKiB("VmHWM:") - hwm0;
                const QString pdfPath = out.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(c.key)));
                pdf.keep(timed([&] { engine::exportPdf(c.layout->pages(), pdfPath); }));
                direct.keep(bench::drawDirect(c.layout->pages(), out.filePath(QStringLiteral("direct.pdf")),
                                              int(c.layout->pages().pages.size())));
            }
            const int pages = int(c.layout->pages().pages.size());
            std::printf("%s rows %d pages %d query_ms %lld run_ms %lld pdf_export_ms %lld direct_pdf_ms %lld "
                        "run_peak_growth_kib %ld (%.1f KiB per page) ratio_query_over_scan %.2f ratio_run_pdf_over_direct %.2f\n",
                        c.key, rows, pages, query.ms, run.ms, pdf.ms, direct.ms, runHwm, double(runHwm) / qMax(1, pages),
                        double(query.ms) / double(qMax<qint64>(1, scan.ms)),
                        double(run.ms + pdf.ms) / double(qMax<qint64>(1, direct.ms)));
        }
        // The ledger's grid fill, as the dialog fills its data view.
        QWidget hostWidget;
        hostWidget.resize(900, 400);
        Best fill;
        int gridRows = 0;
        for (int k = 0; k < repeat; ++k) {
            auto view = core::NewDataView(core::shared().gReportConn);
            view->Init(&hostWidget, QVariant(), QVariant(), QVariant(), 127);
            db::Recordset rs = spRecordset(QStringLiteral("_spr_Cardex"), cases[0].args);
            fill.keep(timed([&] {
                view->setDataSource(rs);
                grid::FlexGrid* g = view->FlexGrid();
                g->setFormatString(ledger::frmReport::gridHeadings(ledger::report_text::HeaderText3, g->FixedCols() > 0));
                g->setAutoSizeMode(grid::AutoSizeColWidth);
                g->AutoSize(0, g->Cols() - 1);
                gridRows = g->Rows() - g->FixedRows();
            }));
            view->Done();
        }
        std::printf("kardex_grid_fill_ms %lld rows %d (DataSource, FormatString, AutoSize)\n", fill.ms, gridRows);
        for (Case& c : cases)
            c.layout->unload();
        QCoreApplication::processEvents();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_general: %s\n", e.what());
        return 1;
    }
    return 0;
}
