// A grouped tabular report over a large recordset, from run to PDF: the time to run the layout,
// to export the rendered document as PDF, to save and reload it as .rdf, and the memory the
// rendered pages hold; against the independent floor (bench/floor: the same report written by
// hand with QPainter straight into QPdfWriter, in a process of its own), and, in this process,
// a QPainter drawing of the engine's own rendered text items.
//
// Each repetition is a pair: the engine (run + PDF export) and the floor, taking turns at going
// first. Prints one "name value" line per measure, the machine's load before and after, and
// each pair's times; the figures with targets come last:
//   ratio_run_pdf_over_floor    (run + PDF export) / floor of each pair: min, median, max
//                               target: median <= 1.05
//   memory_per_page_kib         peak resident growth of the run / pages  target <= 14
// The ratio over the drawing of the engine's own items is printed too, for what it says about
// the export alone; it is about 1 + run / direct by construction and has no target.

#include "bench/support/direct_drawing.h"
#include "bench/support/process_memory.h"
#include "bench/support/timing.h"
#include "platform/db/recordset_data.h"
#include "platform/engine/painter.h"
#include "platform/engine/rdf.h"
#include "platform/engine/report.h"
#include "platform/engine/text_layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace zt;
using namespace zt::engine;

namespace {

// ---- the rows ---------------------------------------------------------------------------

constexpr int OuterRows = 10000; // rows of an outer group (goods group)
constexpr int InnerRows = 250;   // rows of an inner group (warehouse within the goods group)

db::Recordset makeRows(int rows)
{
    db::RecordsetBuilder b({{QStringLiteral("GorooheKala"), db::FieldType::Integer, 0, 0},
                            {QStringLiteral("Anbar"), db::FieldType::Text, 40, 0},
                            {QStringLiteral("KalaCode"), db::FieldType::BigInt, 0, 0},
                            {QStringLiteral("Kala"), db::FieldType::Text, 60, 0},
                            {QStringLiteral("Vahed"), db::FieldType::Text, 10, 0},
                            {QStringLiteral("Tarikh"), db::FieldType::Text, 10, 0},
                            {QStringLiteral("Meghdar"), db::FieldType::Currency, 18, 3},
                            {QStringLiteral("Fi"), db::FieldType::Currency, 19, 4},
                            {QStringLiteral("Mablagh"), db::FieldType::Currency, 19, 4}},
                           db::Engine::PostgreSQL);
    static const char* units[] = {"عدد", "كيلوگرم", "متر", "بسته"};
    for (int r = 0; r < rows; ++r) {
        const int inner = r / InnerRows;
        b.appendInt(0, r / OuterRows + 1);
        const QByteArray anbar = QStringLiteral("انبار شماره %1").arg(inner % 40 + 1).toUtf8();
        b.appendBytes(1, anbar.constData(), size_t(anbar.size()));
        b.appendInt(2, 1000000 + r);
        const QByteArray kala = QStringLiteral("كالاي نمونه شماره %1").arg(r).toUtf8();
        b.appendBytes(3, kala.constData(), size_t(kala.size()));
        b.appendBytes(4, units[r % 4], std::strlen(units[r % 4]));
        const QByteArray date = QStringLiteral("1405/%1/%2")
                                    .arg(r % 12 + 1, 2, 10, QLatin1Char('0'))
                                    .arg(r % 29 + 1, 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        b.appendBytes(5, date.constData(), size_t(date.size()));
        const std::int64_t qty = std::int64_t(r % 977 + 1) * 10000 + (r % 4) * 2500; // x.25 steps
        const std::int64_t fi = std::int64_t(1500 + r % 3001) * 10000;
        b.appendInt(6, qty);
        b.appendInt(7, fi);
        b.appendInt(8, qty / 10000 * fi + (qty % 10000) * fi / 10000);
        b.endRow();
    }
    return db::Recordset(b.finish());
}

// ---- the layout -------------------------------------------------------------------------

class GroupedLayout : public Report {
public:
    int radif = 0;
    GroupedLayout()
    {
        caption = QStringLiteral("گردش كالا به تفكيك گروه و انبار");
        page().paperSize = 9;
        auto& ph = addPageHeader(1000);
        ph.label("lblTitle", 0, 0, 9700, 400, QStringLiteral("گردش كالا به تفكيك گروه و انبار"))
            .fontOf("Tahoma", 12, true)
            .align(HAlign::Center);
        ph.label("lblDate", 0, 450, 2000, 250, QStringLiteral("1405/10/06"));
        ph.field("txtPageNo", 7700, 450, 2000, 250);
        // Column captions.
        struct Head { const char* name; double left, width; const char* text; };
        static const Head heads[] = {
            {"lblRadif", 9100, 600, "رديف"},   {"lblCode", 7900, 1200, "كد كالا"},
            {"lblKala", 4900, 3000, "شرح كالا"}, {"lblVahed", 4200, 700, "واحد"},
            {"lblTarikh", 3200, 1000, "تاريخ"}, {"lblMeghdar", 2200, 1000, "مقدار"},
            {"lblFi", 1200, 1000, "في"},        {"lblMablagh", 0, 1200, "مبلغ"}};
        for (const Head& h : heads)
            ph.label(h.name, h.left, 750, h.width, 250, QString::fromUtf8(h.text)).fontOf("Tahoma", 8, true);

        auto [g1h, g1f] = addGroup("GroupHeader1", "GorooheKala", 320, "GroupFooter1", 320);
        g1h->label("lblGorooh", 8200, 0, 1500, 300, QStringLiteral("گروه كالا:")).fontOf("Tahoma", 9, true);
        g1h->field("txtGorooh", 6200, 0, 2000, 300, "GorooheKala").fontOf("Tahoma", 9, true);
        g1h->repeatOnEachPage = true;
        g1f->label("lblJamGorooh", 3200, 0, 2000, 300, QStringLiteral("جمع گروه")).fontOf("Tahoma", 8, true);
        g1f->field("txtJamMeghdar1", 2200, 0, 1000, 300).sum("Meghdar", "GroupHeader1").format("#,#.##");
        g1f->field("txtJamMablagh1", 0, 0, 1200, 300).sum("Mablagh", "GroupHeader1").format("#,#");

        auto [g2h, g2f] = addGroup("GroupHeader2", "Anbar", 300, "GroupFooter2", 300);
        g2h->label("lblAnbar", 8200, 0, 1500, 280, QStringLiteral("انبار:"));
        g2h->field("txtAnbar", 5200, 0, 3000, 280, "Anbar");
        g2f->label("lblJamAnbar", 3200, 0, 2000, 280, QStringLiteral("جمع انبار"));
        g2f->field("txtJamMeghdar2", 2200, 0, 1000, 280).sum("Meghdar", "GroupHeader2").format("#,#.##");
        g2f->field("txtJamMablagh2", 0, 0, 1200, 280).sum("Mablagh", "GroupHeader2").format("#,#");

        auto& d = addDetail(260);
        d.field("txtRadif", 9100, 0, 600, 260);
        d.field("txtCode", 7900, 0, 1200, 260, "KalaCode");
        d.field("txtKala", 4900, 0, 3000, 260, "Kala");
        d.field("txtVahed", 4200, 0, 700, 260, "Vahed");
        d.field("txtTarikh", 3200, 0, 1000, 260, "Tarikh");
        d.field("txtMeghdar", 2200, 0, 1000, 260, "Meghdar").format("#,#.##");
        d.field("txtFi", 1200, 0, 1000, 260, "Fi").format("#,#");
        d.field("txtMablagh", 0, 0, 1200, 260, "Mablagh").format("#,#");
        d.onFormat = [this] { ctl(u"txtRadif").setText(QString::number(++radif)); };
        g2f->onAfterPrint = [this] { radif = 0; };

        auto& pf = addPageFooter(300);
        pf.field("txtPageFoot", 3850, 0, 2000, 280).align(HAlign::Center);
        pf.onFormat = [this] {
            const QString n = QStringLiteral("صفحه %1").arg(pageNumber());
            ctl(u"txtPageNo").setText(n);
            ctl(u"txtPageFoot").setText(n);
        };

        auto& rf = addReportFooter(350);
        rf.label("lblJamKol", 3200, 0, 2000, 300, QStringLiteral("جمع كل")).fontOf("Tahoma", 9, true);
        rf.field("txtJamMeghdar", 2200, 0, 1000, 300).sum("Meghdar").format("#,#.##");
        rf.field("txtJamMablagh", 0, 0, 1200, 300).sum("Mablagh").format("#,#");
    }
};

// ---- measuring --------------------------------------------------------------------------

struct Options {
    int rows = 200000;
    int repeat = 1;
    QString floor = QStringLiteral(ZT_BENCH_FLOOR);
    bool onlyRun = false;   // --only run: the run alone, `repeat` times, for a profiler
    bool onlyPairs = false; // --only pairs: the engine and the floor alone, without the other drawings
    QString keep;           // --keep DIR: the engine's and the floor's PDF left there
};

// One run of the independent floor in a child process: its own timing of the report (after
// its own warm-up), its pages and texts. Empty when it could not run.
struct FloorRun {
    qint64 ms = -1;
    int pages = 0;
    long texts = 0;
};

FloorRun runFloor(const Options& o, const QString& out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(o.floor, {QStringLiteral("--rows"), QString::number(o.rows), QStringLiteral("--out"), out});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "the floor (%s) did not run\n", qPrintable(o.floor));
        return {};
    }
    const QString line = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(QStringLiteral("pages (\\d+) texts (\\d+) .*floor_ms (\\d+)"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "the floor printed no timing: %s\n", qPrintable(line));
        return {};
    }
    return {m.captured(3).toLongLong(), m.captured(1).toInt(), m.captured(2).toLong()};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rows"))
            o.rows = qMax(1, atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--repeat"))
            o.repeat = qMax(1, atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--keep"))
            o.keep = QString::fromLocal8Bit(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--floor"))
            o.floor = QString::fromLocal8Bit(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only"))
        {
            o.onlyRun = !std::strcmp(argv[i + 1], "run");
            o.onlyPairs = !std::strcmp(argv[i + 1], "pairs");
        }
    }

    const QString loadBefore = bench::loadAverage();
    const db::Recordset rs = makeRows(o.rows);
    QTemporaryDir dir;
    const QString enginePdf = dir.filePath(QStringLiteral("engine.pdf"));
    const QString directPdf = dir.filePath(QStringLiteral("direct.pdf"));
    const QString floorPdf = dir.filePath(QStringLiteral("floor.pdf"));
    const QString clippedPdf = dir.filePath(QStringLiteral("clipped.pdf"));
    const QString rdf = dir.filePath(QStringLiteral("bench.rdf"));

    GroupedLayout r;
    r.load();
    r.dataControl().setRecordset(rs);

    // Warm-up: fonts found and loaded, glyph caches filled, on a small run of the same layout.
    {
        GroupedLayout warm;
        warm.load();
        warm.dataControl().setRecordset(makeRows(1000));
        warm.run();
        exportPdf(warm.pages(), enginePdf);
        bench::drawDirect(warm.pages(), directPdf, int(warm.pages().pages.size()));
        warm.unload();
    }

    if (o.onlyRun) {
        qint64 best = -1;
        for (int k = 0; k < o.repeat; ++k) {
            QElapsedTimer t;
            t.start();
            r.radif = 0;
            r.run();
            best = best < 0 ? t.elapsed() : qMin(best, t.elapsed());
        }
        std::printf("rows %d pages %zu run_ms %lld\n", o.rows, r.pages().pages.size(), best);
        r.unload();
        return 0;
    }

    qint64 runMs = -1, pdfMs = -1, runPdfMs = -1, floorMs = -1, directMs = -1, clippedMs = -1, saveMs = -1,
           loadMs = -1;
    FloorRun floorSeen;
    bench::Spread pairRatios;
    long hwmGrowth = -1, rssGrowth = -1, pdfHwmGrowth = -1;
    const bool peakReset = bench::resetPeak();
    for (int k = 0; k < o.repeat; ++k) {
        QElapsedTimer t;
        qint64 pairEngine = -1, pairFloor = -1;
        // The engine, run and PDF export, as the user waits for it.
        auto engineRunPdf = [&] {
            bench::resetPeak();
            const long hwm0 = bench::statusKiB("VmHWM:");
            const long rss0 = bench::statusKiB("VmRSS:");
            t.start();
            r.radif = 0;
            r.run();
            const qint64 run = t.elapsed();
            const long hwm1 = bench::statusKiB("VmHWM:");
            const long rss1 = bench::statusKiB("VmRSS:");
            runMs = runMs < 0 ? run : qMin(runMs, run);
            if (k == 0) { // later runs reuse the heap the earlier document gave back
                hwmGrowth = hwm1 - hwm0;
                rssGrowth = rss1 - rss0;
            }
            bench::resetPeak();
            const long hwmP0 = bench::statusKiB("VmHWM:");
            t.restart();
            exportPdf(r.pages(), enginePdf);
            const qint64 pdf = t.elapsed();
            const long hwmP1 = bench::statusKiB("VmHWM:");
            pdfMs = pdfMs < 0 ? pdf : qMin(pdfMs, pdf);
            runPdfMs = runPdfMs < 0 ? run + pdf : qMin(runPdfMs, run + pdf);
            pairEngine = run + pdf;
            std::printf("pair %d engine run_ms %lld pdf_export_ms %lld\n", k + 1, run, pdf);
            if (k == 0)
                pdfHwmGrowth = hwmP1 - hwmP0;
        };
        auto floorRun = [&] {
            const FloorRun f = runFloor(o, floorPdf);
            pairFloor = f.ms;
            std::printf("pair %d floor_ms %lld\n", k + 1, f.ms);
            if (f.ms >= 0) {
                floorMs = floorMs < 0 ? f.ms : qMin(floorMs, f.ms);
                floorSeen = f;
            }
        };
        // The engine and the floor take turns at going first, so that neither always meets the
        // machine warmer.
        if (k % 2 == 0) {
            engineRunPdf();
            floorRun();
        } else {
            floorRun();
            engineRunPdf();
        }
        if (pairEngine >= 0 && pairFloor > 0) {
            pairRatios.add(double(pairEngine) / double(pairFloor));
            std::printf("pair %d (%s first) run_pdf_ms %lld floor_ms %lld ratio %.3f\n", k + 1,
                        k % 2 == 0 ? "engine" : "floor", pairEngine, pairFloor, pairRatios.values.back());
        }
        std::fflush(stdout);
        if (o.onlyPairs)
            continue;
        // The drawing of the engine's own items needs the rendered document: after both.
        const qint64 direct = bench::drawDirect(r.pages(), directPdf, int(r.pages().pages.size()));
        directMs = directMs < 0 ? direct : qMin(directMs, direct);

        const qint64 clipped = bench::drawDirect(r.pages(), clippedPdf, int(r.pages().pages.size()), {.clipped = true});
        clippedMs = clippedMs < 0 ? clipped : qMin(clippedMs, clipped);

        t.restart();
        r.savePages(rdf);
        const qint64 save = t.elapsed();
        saveMs = saveMs < 0 ? save : qMin(saveMs, save);
        t.restart();
        const Document back = loadDocument(rdf);
        const qint64 load = t.elapsed();
        loadMs = loadMs < 0 ? load : qMin(loadMs, load);
        if (back.pages.size() != r.pages().pages.size()) {
            std::fprintf(stderr, "the reloaded document has %zu pages, not %zu\n", back.pages.size(),
                         r.pages().pages.size());
            return 1;
        }
    }

    const QString loadAfter = bench::loadAverage();
    const Document& doc = r.pages();
    const int pages = int(doc.pages.size());
    const bench::ModelBytes m = bench::modelBytes(doc);
    std::printf("load_average before %s after %s (/proc/loadavg: 1, 5, 15 minutes)\n", qPrintable(loadBefore),
                qPrintable(loadAfter));
    std::printf("rows %d pages %d items %zu text_items %zu fonts %zu\n", o.rows, pages, m.items, m.textItems,
                doc.fonts.size());
    std::printf("run_ms %lld (%.2f us per row)\n", runMs, runMs * 1000.0 / o.rows);
    std::printf("pdf_export_ms %lld pdf_bytes %lld\n", pdfMs, QFile(enginePdf).size());
    // --only pairs leaves out the direct drawings and the .rdf round trip: nothing to print for them.
    if (directMs >= 0) {
        std::printf("direct_pdf_ms %lld pdf_bytes %lld\n", directMs, QFile(directPdf).size());
        std::printf("direct_clipped_pdf_ms %lld pdf_bytes %lld (each text in a clip of its box)\n", clippedMs,
                    QFile(clippedPdf).size());
    }
    if (saveMs >= 0)
        std::printf("rdf_save_ms %lld rdf_load_ms %lld rdf_bytes %lld\n", saveMs, loadMs, QFile(rdf).size());
    std::printf("run_peak_growth_kib %ld (VmHWM%s) run_rss_growth_kib %ld pdf_export_peak_growth_kib %ld\n",
                hwmGrowth, peakReset ? "" : ", not reset between phases", rssGrowth, pdfHwmGrowth);
    std::printf("model item_record_bytes %zu storage_kib %.0f (%.1f KiB per page: records %.1f, text pool %.1f) "
                "text_styles_per_page %.1f\n",
                sizeof(Page::Slot), m.storage / 1024.0, m.storage / 1024.0 / pages, m.slots / 1024.0 / pages,
                m.pool / 1024.0 / pages, double(m.styles) / pages);
    std::printf("texts utf8_kib %.0f utf16_kib %.0f\n", m.utf8 / 1024.0, m.utf16 / 1024.0);
    std::printf("floor_ms %lld pages %d texts %ld pdf_bytes %lld (bench_floor, a process of its own)\n", floorMs,
                floorSeen.pages, floorSeen.texts, QFile(floorPdf).size());
    if (floorSeen.pages && floorSeen.pages != pages)
        std::printf("warning: the floor laid out %d pages, the engine %d\n", floorSeen.pages, pages);
    std::printf("run_pdf_ms %lld (best run + export of one repetition)\n", runPdfMs);
    if (directMs > 0)
        std::printf("ratio_run_pdf_over_direct %.2f (the drawing of the engine's own items; no target)\n",
                    double(runMs + pdfMs) / double(directMs));
    const double perPage = double(hwmGrowth) / pages;
    if (floorMs > 0)
        std::printf("ratio_best_run_pdf_over_best_floor %.3f\n", double(runPdfMs) / double(floorMs));
    if (!pairRatios.empty()) {
        const double median = pairRatios.median();
        std::printf("ratio_run_pdf_over_floor min %.3f median %.3f max %.3f over %zu pairs (target: median <= 1.05: %s)\n",
                    pairRatios.min(), median, pairRatios.max(), pairRatios.values.size(),
                    median <= 1.05 ? "met" : "missed");
    } else {
        std::printf("ratio_run_pdf_over_floor - (the floor did not run)\n");
    }
    std::printf("memory_per_page_kib %.1f (target <= 14: %s)\n", perPage, perPage <= 14 ? "met" : "missed");
    if (!o.keep.isEmpty()) {
        for (const QString& f : {enginePdf, floorPdf}) {
            const QString to = o.keep + QLatin1Char('/') + QFileInfo(f).fileName();
            QFile::remove(to);
            QFile::copy(f, to);
        }
    }
    r.unload();
    return 0;
}
