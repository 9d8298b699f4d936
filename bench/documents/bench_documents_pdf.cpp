// Printing warehouse documents from the documents print dialog's procedure to PDF: 2,000
// documents of 10 rows each, selected by spr_ResidOrHavaleh_New with the dialog's default
// filters, run through the receipt and issue layout arResid and exported with the engine's
// PDF export; against, in the same process, a QPainter drawing the very same marks of the
// rendered document straight into a QPdfWriter (bench/support/direct_drawing.h).
//
//   bench_documents_pdf [--repeat K] [--keep DIR]
//                         (connection from ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE; --keep writes the
//                          PDF files into DIR instead of a temporary folder, to look at them)
//
// The database is a sample database of the private cluster (sampledb/cluster create, any
// scale, anchored before the current solar year: --anchor 14031229); the program adds its documents to it first (documents_2000.sql, dated from the
// first day of the solar year to today). The layout is loaded as a host loads it: the host's
// in-house system and connection objects, the report manager bound late, user 1 on warehouse
// 1.101; the print log off (a session table 'preferences' with 'PrintNUm' 0 in front of the
// shared one, on the report connection).
//
// The query runs first in every repetition (the run needs its rows), then the run; after it the
// engine's PDF export and the direct drawings take turns at going first, so that neither always
// meets the machine warmer.
//
// Prints one "name value" line per measure; the query is reported on its own (query_ms), the
// ratios leave it out:
//   ratio_run_pdf_over_direct        (run + PDF export) / direct drawing of every mark
//   ratio_run_pdf_over_direct_text   (run + PDF export) / direct drawing of texts and lines

#include "bench/support/bench_connection.h"
#include "bench/support/bench_host.h"
#include "bench/support/direct_drawing.h"
#include "bench/support/process_memory.h"
#include "bench/support/timing.h"
#include "core/report_dialog.h"
#include "core/solar_date.h"
#include "documents/resid_layout.h"
#include "platform/com/currency.h"
#include "platform/com/error.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/engine/painter.h"
#include "platform/inhouse/system.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <stdexcept>

using namespace zt;

namespace {

constexpr int kDocuments = 2000;
constexpr int kRowsPerDocument = 10;
constexpr int kUserId = 1;

// The benchmark's documents, dated from `fdate` to `tdate` (yymmdd, digits only); true when
// the database held them already.
bool prepareDocuments(const QString& fdate, const QString& tdate)
{
    static const QRegularExpression yymmdd(QStringLiteral("^[0-9]{6}$"));
    if (!yymmdd.match(fdate).hasMatch() || !yymmdd.match(tdate).hasMatch())
        throw std::runtime_error("the dialog's dates are not yymmdd");
    QFile f(QStringLiteral(":/bench/documents/documents_2000.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the data script is missing from the program");
    db::pg::PgConnection c;
    c.open(bench::connectionParams());
    c.executeNative(QStringLiteral("SET zt_bench.fdate = '%1'; SET zt_bench.tdate = '%2'").arg(fdate, tdate));
    const bool kept = c.executeNative(QString::fromUtf8(f.readAll())).value(0).toBool();
    if (!kept) {
        // The rows the script replaced are dead rows until a vacuum (the cluster has no
        // autovacuum): without it they would stay for the procedure's scans to read.
        c.executeNative(QStringLiteral("VACUUM ANALYZE dbo.aSanad"));
        c.executeNative(QStringLiteral("VACUUM ANALYZE dbo.aRadifeSanad"));
    }
    return kept;
}

// The dialog's OK: positions 1 to 14 of spr_ResidOrHavaleh_New.
struct DialogFilters {
    QString fdate, tdate;                 // the year's first day, today
    QString anbars, noeAnbars, tarakoneshs; // every listed warehouse, warehouse type, transaction type
    QVariant fShomareh = com::null(), tShomareh = com::null();

    QVariantList arguments() const
    {
        return {QString(),          // 1: always empty
                fdate, tdate,       // 2, 3
                anbars, noeAnbars, tarakoneshs, // 4, 5, 6
                fShomareh, tShomareh,           // 7, 8: null for an empty number box
                com::missing(),     // 9: no party chosen: no value
                com::missing(),     // 10: no receiving warehouse chosen: no value
                com::null(),        // 11: empty reference
                com::null(),        // 12: empty description
                QStringLiteral("00:00"), QStringLiteral("24:00")}; // 13, 14
    }
};

db::Recordset callDialogProcedure(const DialogFilters& f)
{
    return documents::reportDatabase().callProcedure(QStringLiteral("spr_ResidOrHavaleh_New"), f.arguments());
}

int documentsOf(db::Recordset rs)
{
    int n = 0;
    QString last;
    bool first = true;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        const QString key = com::toText(rs.value(u"SanadSN"));
        if (first || key != last)
            ++n;
        first = false;
        last = key;
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeat = 3;
    QString keep;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--repeat"))
            repeat = qMax(1, atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--keep"))
            keep = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (qEnvironmentVariableIsEmpty("ZT_PGHOST") || qEnvironmentVariableIsEmpty("ZT_PGDATABASE")) {
        std::fprintf(stderr, "set ZT_PGHOST, ZT_PGPORT and ZT_PGDATABASE (see bench/README.md)\n");
        return 2;
    }

    // The dialog's default dates: the first day of the solar year and today.
    DialogFilters filters;
    filters.tdate = core::date::ShamsiDateText(QDate::currentDate(), 0);
    filters.fdate = filters.tdate.left(2) + QStringLiteral("0101");

    QTemporaryDir temp;
    const QDir dir(keep.isEmpty() ? temp.path() : keep);
    if (!keep.isEmpty() && !QDir().mkpath(keep)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(keep));
        return 2;
    }
    const QString enginePdf = dir.filePath(QStringLiteral("engine.pdf"));
    const QString directPdf = dir.filePath(QStringLiteral("direct.pdf"));
    const QString textPdf = dir.filePath(QStringLiteral("direct_text.pdf"));
    const QString clippedPdf = dir.filePath(QStringLiteral("direct_clipped.pdf"));

    try {
        QElapsedTimer t;
        t.start();
        const bool kept = prepareDocuments(filters.fdate, filters.tdate);
        std::printf("prepare_ms %lld (documents_2000.sql, dated %s to %s: %s)\n", t.elapsed(), qPrintable(filters.fdate),
                    qPrintable(filters.tdate), kept ? "there already" : "made");

        bench::HostSession host({.year = qint16(1400 + filters.tdate.left(2).toInt()), .warehouse = com::Currency::fromInt(1), .userId = kUserId});
        // The print log off for this session: 'PrintNUm' 0 in a session table in front of the
        // shared preferences (the other preferences as they are).
        auto& session = dynamic_cast<db::pg::PgConnection&>(documents::reportDatabase());
        session.executeNative(QStringLiteral(
            "drop table if exists pg_temp.preferences; "
            "create temp table preferences as select * from dbo.preferences; "
            "update pg_temp.preferences set PrefInt1Value = 0 where PreferenceKey = 'PrintNUm'"));

        // The dialog's lists, as its load fills them: the user's warehouses, the warehouse types
        // of the current warehouse, the enabled transaction types.
        db::Connection& db = documents::reportDatabase();
        filters.anbars = bench::recordKeyList(db.execute(core::WarehouseRightsSql(kUserId)), u"anbarsn");
        filters.noeAnbars =
            bench::recordKeyList(db.execute(core::WarehouseTypeRightsSql(kUserId, com::Currency::fromInt(1))), u"NoeAnbarSN");
        filters.tarakoneshs = bench::recordKeyList(db.execute(QStringLiteral(" SELECT tarakoneshid,Dsc ") + QStringLiteral(" From atarakonesh")
                                                 + QStringLiteral(" WHERE  (Disabled = 0) ") + QStringLiteral(" ORDER BY tartib;")),
                                                    u"tarakoneshid");

        documents::arResid& r = engine::Report::shared<documents::arResid>();
        if (r.printLog().blnPrintNum()) {
            std::fprintf(stderr, "the print log is on\n");
            return 1;
        }

        // Warm-up: fonts found and loaded, glyph caches filled, the procedure planned, on the
        // first 20 documents (the dialog's number boxes 1 and 20).
        {
            DialogFilters few = filters;
            few.fShomareh = 1.0;
            few.tShomareh = 20.0;
            r.dataControl().setRecordset(callDialogProcedure(few));
            r.run();
            engine::exportPdf(r.pages(), enginePdf);
            bench::drawDirect(r.pages(), directPdf, int(r.pages().pages.size()));
            bench::drawDirect(r.pages(), textPdf, int(r.pages().pages.size()), {.shapesAndPictures = false});
        }

        bench::Best query, run, pdf, direct, directText, clipped;
        long queryHwm = -1, runHwm = -1, pdfHwm = -1, retained = -1;
        int rows = 0, documents = 0;
        const bool peakReset = bench::resetPeak();
        for (int k = 0; k < repeat; ++k) {
            const long rss0 = bench::statusKiB("VmRSS:");
            bench::resetPeak();
            long hwm0 = bench::statusKiB("VmHWM:");
            t.restart();
            db::Recordset rs = callDialogProcedure(filters);
            query.keep(t.elapsed());
            if (k == 0) {
                queryHwm = bench::statusKiB("VmHWM:") - hwm0;
                rows = rs.RecordCount();
                documents = documentsOf(rs);
                if (rows != kDocuments * kRowsPerDocument || documents != kDocuments) {
                    std::fprintf(stderr, "the dialog's procedure selected %d documents, %d rows (not %d of %d rows each)\n",
                                 documents, rows, kDocuments, kRowsPerDocument);
                    return 1;
                }
            }

            r.dataControl().setRecordset(rs);
            bench::resetPeak();
            hwm0 = bench::statusKiB("VmHWM:");
            t.restart();
            r.run();
            run.keep(t.elapsed());
            if (k == 0)
                runHwm = bench::statusKiB("VmHWM:") - hwm0;

            auto engineExport = [&] {
                bench::resetPeak();
                const long hwmP = bench::statusKiB("VmHWM:");
                t.restart();
                engine::exportPdf(r.pages(), enginePdf);
                pdf.keep(t.elapsed());
                if (k == 0) {
                    pdfHwm = bench::statusKiB("VmHWM:") - hwmP;
                    retained = bench::statusKiB("VmRSS:") - rss0;
                }
            };
            auto directDrawings = [&] {
                const int pages = int(r.pages().pages.size());
                direct.keep(bench::drawDirect(r.pages(), directPdf, pages));
                directText.keep(bench::drawDirect(r.pages(), textPdf, pages, {.shapesAndPictures = false}));
                clipped.keep(bench::drawDirect(r.pages(), clippedPdf, pages, {.clipped = true}));
            };
            if (k % 2 == 0) {
                engineExport();
                directDrawings();
            } else {
                directDrawings();
                engineExport();
            }
        }

        const engine::Document& doc = r.pages();
        const bench::ItemCounts n = bench::countItems(doc);
        const int pages = int(doc.pages.size());
        std::printf("documents %d rows %d pages %d items %zu text_items %zu empty_texts %zu text_backgrounds %zu lines %zu shapes %zu "
                    "pictures %zu fonts %zu\n",
                    documents, rows, pages, n.items, n.textItems, n.emptyTexts, n.textBackgrounds, n.lines, n.shapes, n.pictures,
                    doc.fonts.size());
        std::printf("query_ms %lld (spr_ResidOrHavaleh_New, %d rows fetched)\n", query.ms, rows);
        std::printf("run_ms %lld (%.0f us per document)\n", run.ms, run.ms * 1000.0 / documents);
        std::printf("pdf_export_ms %lld pdf_bytes %lld\n", pdf.ms, QFile(enginePdf).size());
        std::printf("direct_pdf_ms %lld pdf_bytes %lld (texts with their back colours, lines, shapes, pictures)\n", direct.ms,
                    QFile(directPdf).size());
        std::printf("direct_text_pdf_ms %lld pdf_bytes %lld (texts and lines only)\n", directText.ms,
                    QFile(textPdf).size());
        std::printf("direct_clipped_pdf_ms %lld pdf_bytes %lld (every mark, each text in a clip of its box)\n", clipped.ms,
                    QFile(clippedPdf).size());
        std::printf("query_peak_growth_kib %ld run_peak_growth_kib %ld pdf_export_peak_growth_kib %ld (VmHWM%s) "
                    "retained_rss_growth_kib %ld (%.1f KiB per page)\n",
                    queryHwm, runHwm, pdfHwm, peakReset ? "" : ", not reset between phases", retained,
                    double(runHwm) / pages);
        const double runPdf = double(run.ms + pdf.ms);
        std::printf("run_pdf_ms %lld (run + PDF export; the query apart: query_ms %lld)\n", run.ms + pdf.ms, query.ms);
        std::printf("ratio_run_pdf_over_direct_text %.2f\n", runPdf / double(qMax<qint64>(1, directText.ms)));
        std::printf("ratio_run_pdf_over_direct %.2f\n", runPdf / double(qMax<qint64>(1, direct.ms)));
        r.unload();
        QCoreApplication::processEvents();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database: %s\n", qPrintable(e.serverMessage()));
        return 1;
    } catch (const com::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
