// The document review reports over one quarter of the previous solar year of a sample
// database made with --scale 1000000 and a pinned anchor (about 125,000 document rows):
//
//   call_ms            _spr_MorooreTafsiliAsnadNoEslahi_3 with fRFilter's values (every
//                      warehouse and type of user 1, the quarter), through the library
//   psql_call_ms       the same call timed by psql (\timing, rows sent to /dev/null)
//   run_ms, pdf_ms     actrep2 over those rows, and its PDF export
//   direct_pdf_ms      the same marks drawn straight into a QPdfWriter (bench/support)
//   run_peak_kib       growth of the resident high-water mark during the run, per page too;
//                      beside it what the pages' buffers hold (records, text pool)
//   rial_ms, count_ms, excel_ms   the rial review's statement with arRialeSanad's run, the
//                      count statement with arCountSanad's run, and the Excel save of the
//                      review's rows through the hidden grid
//
// The call and psql take turns at going first over K pairs, and so do the PDF export and the
// direct drawing; the figures are min/median/max of the pairs (run_pdf_ms is run + export), the
// load average is printed before and after.
// Targets: run + PDF <= 1.5 x direct, call <= 1.5 x psql, <= 20 KiB a page.
//
//   bash sampledb/cluster create --dir DIR --port PORT --db zentrove_bench_review
//        --scale 1000000 --anchor 14031229       (one command)
//   ZT_PGHOST=DIR/socket ZT_PGPORT=PORT ZT_PGDATABASE=zentrove_bench_review build/bench/review/bench_review

#include "bench/support/bench_connection.h"
#include "bench/support/bench_host.h"
#include "bench/support/direct_drawing.h"
#include "bench/support/process_memory.h"
#include "bench/support/timing.h"
#include "core/form_services.h"
#include "core/report_dialog.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/engine/painter.h"
#include "platform/grid/flex_grid.h"
#include "platform/inhouse/system.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/controls/seam.h"
#include "platform/com/object.h"
#include "review/daily_dialogs.h"
#include "review/review_layouts.h"
#include "review/rfilter_dialog.h"
#include "review/rfilter_riali_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace zt;

namespace {

// The quarter: the first three months of the year before the anchor's (1402 for 14031229).
const QString kFrom = QStringLiteral("020101");
const QString kTo = QStringLiteral("020331");

// psql's own time for the statement (the best of `repeat`), its rows thrown away.
double psqlMs(const QString& sql, int repeat)
{
    const db::ConnectionParams p = bench::connectionParams();
    QString script = QStringLiteral("\\o /dev/null\n\\timing on\n");
    for (int i = 0; i < repeat; ++i)
        script += sql + QStringLiteral(";\n");
    QProcess psql;
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), p.server,
                                        QStringLiteral("-p"), QString::number(p.port), QStringLiteral("-U"), p.user,
                                        QStringLiteral("-d"), p.database});
    psql.write(script.toUtf8());
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    const QString out = QString::fromUtf8(psql.readAllStandardOutput() + psql.readAllStandardError());
    static const QRegularExpression time(QStringLiteral("Time: ([0-9.]+) ms"));
    double best = -1;
    for (auto it = time.globalMatch(out); it.hasNext();) {
        const double ms = it.next().captured(1).toDouble();
        best = best < 0 ? ms : qMin(best, ms);
    }
    return best;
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
        db::pg::PgConnection c;
        c.open(bench::connectionParams());
        // The library's own system object (dates, messages) as the host's Template makes it.
        inhouse::registerClasses();
        core::CreateSystemObject();
        core::shared().gReportUserName = QStringLiteral("مدير انبار");
        core::shared().gReportTitle = QStringLiteral("شركت نمونه");

        // fRFilter's values with its defaults but the quarter.
        const QString anbars = bench::recordKeyList(c.execute(core::WarehouseRightsSql(1)), u"anbarsn");
        const QString types = bench::recordKeyList(c.execute(core::WarehouseTypeRightsSql(1, com::Currency::fromRaw(11010))), u"NoeAnbarSN");
        QVariantList values = {QStringLiteral(" "), kFrom, kTo};
        for (int i = 0; i < 4; ++i)
            values << com::missing();
        values << anbars << types;
        for (int i = 0; i < 6; ++i)
            values << com::missing();
        values << com::null() << com::null() << QString();
        const QString name = QStringLiteral("_spr_MorooreTafsiliAsnadNoEslahi_3");
        const QString psqlCall = QStringLiteral("SELECT * FROM dbo.%1(' ', '%2', '%3', anbarsns => '%4', noeanbarsns => '%5', "
                                                "shomareh1 => NULL, tozih => NULL, mojavezno => '')")
                                     .arg(name, kFrom, kTo, anbars, types);

        QTemporaryDir dir;
        const QString enginePdf = dir.filePath(QStringLiteral("actrep2.pdf"));
        const QString directPdf = dir.filePath(QStringLiteral("direct.pdf"));
        review::actrep2& r = engine::Report::shared<review::actrep2>();

        bench::Pairs callPsql, pdfDirect;
        bench::Spread run;
        long runPeak = -1;
        int rows = 0, pages = 0;
        std::printf("load_before %s\n", qPrintable(bench::loadAverage()));
        for (int k = 0; k < repeat; ++k) {
            // The call and psql take turns at going first, and so do the export and the drawing.
            db::Recordset rs;
            callPsql.run(1, [&] { return bench::timed([&] { rs = c.callProcedure(name, values); }); },
                         [&] { return qint64(psqlMs(psqlCall, 1)); }, k);
            rows = rs.RecordCount();
            r.dataControl().setRecordset(rs);
            r.sectionNamed(u"GroupsumF").visible = true;
            bench::resetPeak();
            const long hwm0 = bench::statusKiB("VmHWM:");
            const qint64 runMs = bench::timed([&] { r.run(); });
            run.add(double(runMs));
            if (k == 0)
                runPeak = bench::statusKiB("VmHWM:") - hwm0;
            pages = int(r.pages().pages.size());
            pdfDirect.run(1, [&] { return runMs + bench::timed([&] { engine::exportPdf(r.pages(), enginePdf); }); },
                          [&] { return bench::drawDirect(r.pages(), directPdf, pages); }, k);
        }
        std::printf("rows %d pages %d (actrep2, %s to %s); min/median/max of %d pairs\n", rows, pages, qPrintable(kFrom), qPrintable(kTo),
                    repeat);
        std::printf("call_ms %s psql_call_ms %s ratio_call_over_psql %s\n", bench::spreadMs(callPsql.product).c_str(),
                    bench::spreadMs(callPsql.baseline).c_str(), bench::spreadRatio(callPsql.ratio).c_str());
        std::printf("run_ms %s run_pdf_ms %s pdf_bytes %lld direct_pdf_ms %s\n", bench::spreadMs(run).c_str(),
                    bench::spreadMs(pdfDirect.product).c_str(), QFile(enginePdf).size(), bench::spreadMs(pdfDirect.baseline).c_str());
        std::printf("ratio_run_pdf_over_direct %s\n", bench::spreadRatio(pdfDirect.ratio).c_str());
        std::printf("run_peak_kib %ld (%.1f KiB per page)\n", runPeak, double(runPeak) / qMax(1, pages));
        const bench::ItemCounts items = bench::countItems(r.pages());
        std::printf("items %zu text_items %zu empty_texts %zu lines %zu (%.0f items per page)\n", items.items, items.textItems,
                    items.emptyTexts, items.lines, double(items.items) / qMax(1, pages));
        const bench::ModelBytes m = bench::modelBytes(r.pages());
        std::printf("model %.1f KiB per page: records %.1f, text pool %.1f (texts shown %.1f as UTF-8)\n",
                    m.storage / 1024.0 / qMax(1, pages), m.slots / 1024.0 / qMax(1, pages), m.pool / 1024.0 / qMax(1, pages),
                    m.utf8 / 1024.0 / qMax(1, pages));
        std::fflush(stdout);

        // The rial review and the counts over the same quarter, through their dialogs: the
        // statement each builds, its run, and the Excel button of the detailed review.
        bench::HostSession host({.year = 1402, .warehouse = com::Currency::fromRaw(11010)});
        controls::ScopedSeam<controls::ScriptedMessageBox> messages;
        controls::ScopedSeam<controls::ScriptedFileDialog> files;
        const QString fromText = kFrom.left(2) + QLatin1Char('/') + kFrom.mid(2, 2) + QLatin1Char('/') + kFrom.right(2);
        const QString toText = kTo.left(2) + QLatin1Char('/') + kTo.mid(2, 2) + QLatin1Char('/') + kTo.right(2);

        review::fRFilterRiali& riali = core::SharedDialog<review::fRFilterRiali>::show();
        riali.txtFDate->setText(fromText);
        riali.txtTDate->setText(toText);
        QElapsedTimer t;
        t.start();
        riali.cmdTaeed->click();
        const qint64 rialMs = t.elapsed();
        review::arRialeSanad& rial = engine::Report::shared<review::arRialeSanad>();
        const int rialRows = rial.dataControl().recordCount();
        const int rialPages = int(rial.pages().pages.size());

        review::fFilterRCount& countDialog = core::SharedDialog<review::fFilterRCount>::show();
        countDialog.txtFDate->setText(fromText);
        countDialog.txtTDate->setText(toText);
        t.restart();
        countDialog.cmdTaeed->click();
        const qint64 countMs = t.elapsed();
        review::arCountSanad& counts = engine::Report::shared<review::arCountSanad>();

        review::fRFilter& filter = core::SharedDialog<review::fRFilter>::show();
        filter.txtFDate->setText(fromText);
        filter.txtTDate->setText(toText);
        (*files).answer(dir.filePath(QStringLiteral("review.xls")));
        t.restart();
        filter.cmdExcel->click();
        const qint64 excelMs = t.elapsed();
        const int excelRows = filter.viReport()->FlexGrid()->Rows() - 1;

        std::printf("rial_ms %lld (statement and run, %d rows, %d pages)\n", rialMs, rialRows, rialPages);
        std::printf("count_ms %lld (statement and run, %d lines, %zu pages)\n", countMs, counts.dataControl().recordCount(),
                    counts.pages().pages.size());
        std::printf("excel_ms %lld (procedure, grid filled and saved, %d rows, %lld bytes)\n", excelMs, excelRows,
                    QFile(dir.filePath(QStringLiteral("review.xls"))).size());
        for (const auto& m : (*messages).shown())
            std::printf("message: %s\n", qPrintable(m.request.prompt));
        std::printf("load_after %s\n", qPrintable(bench::loadAverage()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
