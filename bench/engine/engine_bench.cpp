// A large report through the engine: run time, memory per page, opening the preview on the
// last page, painting a page, saving and reloading the document. Prints one line per measure.

#include "platform/engine/painter.h"
#include "platform/engine/preview.h"
#include "platform/engine/rdf.h"
#include "platform/engine/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

using namespace zt::engine;

namespace {

// Rows made on demand: the benchmark measures the engine, not a table held in memory.
class Generated final : public DataSource {
public:
    explicit Generated(int rows) : rows_(rows) {}
    int rowCount() const override { return rows_; }
    int columnCount() const override { return 5; }
    // The order here must match the cases in value(), and c must lie in 0 to 4, since nothing
    // checks the index.
    QString columnName(int c) const override
    {
        static const char* names[] = {"GorooheKala", "KalaCode", "Kala", "Vahed", "Meghdar"};
        return QString::fromLatin1(names[c]);
    }
    QVariant value(int row, int c) const override
    {
        switch (c) {
        // Integer division makes the group key: rows 0 to 499 give 0, row 500 gives 1. Equal keys
        // therefore arrive next to each other, as grouping needs.
        case 0: return row / 500;
        case 1: return QString::number(100000 + row);
        case 2: return QStringLiteral("كالاي نمونه شماره %1").arg(row);
        case 3: return QStringLiteral("عدد");
        // Runs from 0.25 to 976.25 and starts again at row 977. A quarter is exact in binary, so
        // the group sums gather no rounding error.
        default: return double(row % 977) + 0.25;
        }
    }

private:
    int rows_;
};

// The constructor builds all sections, and its handlers capture this, so they are tied to the
// object that was constructed.
class BenchLayout : public Report {
public:
    // Raised by the detail's onFormat and set back by nothing in this class, so numbering runs on
    // across groups.
    int radif = 0;
    BenchLayout()
    {
        caption = QStringLiteral("گزارش حجيم");
        page().paperSize = 9;
        auto& ph = addPageHeader(900);
        ph.label("lblTitle", 0, 0, 9700, 400, QStringLiteral("گزارش موجودي كالا")).fontOf("Tahoma", 12, true).align(HAlign::Center);
        ph.label("lblDate", 0, 450, 2000, 300, QStringLiteral("1405/10/06"));
        ph.field("txtPageNo", 7700, 450, 2000, 300);
        auto [gh, gf] = addGroup("GroupHeader1", "GorooheKala", 400, "GroupFooter1", 400);
        gh->field("txtGroup", 0, 0, 9700, 400, "GorooheKala");
        gh->repeatOnEachPage = true;
        gf->label("lblJam", 5000, 0, 2000, 400, QStringLiteral("جمع گروه"));
        // The second argument names the group header given to addGroup above; the two strings must
        // stay equal.
        gf->field("txtJam", 0, 0, 2000, 400).sum("Meghdar", "GroupHeader1").format("#,#.##");
        auto& d = addDetail(300);
        d.field("txtRadif", 9000, 0, 700, 300);
        d.field("txtCode", 7500, 0, 1500, 300, "KalaCode");
        d.field("txtKala", 3000, 0, 4500, 300, "Kala");
        d.field("txtVahed", 2000, 0, 1000, 300, "Vahed");
        d.field("txtMeghdar", 0, 0, 2000, 300, "Meghdar").format("#,#.##");
        d.line("ln", 0, 300, 9700, 300);
        d.onFormat = [this] { ctl(u"txtRadif").setText(QString::number(++radif)); };
        auto& pf = addPageFooter(400);
        // The field stands in the page header but gets its text when the footer is formatted.
        pf.onFormat = [this] { ctl(u"txtPageNo").setText(QString::number(pageNumber())); };
    }
};

// Resident memory in KiB: the second field of statm counts pages, taken as 4 KiB each, so 2560
// pages give 10240. Gives -1 when the file can't be opened or has no second field.
long rssKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : -1;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while being constructed. A
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is no number becomes 0 and is raised to 1. The default gives 20000 * 48 = 960000
    // rows.
    const int pagesWanted = argc > 1 ? qMax(1, atoi(argv[1])) : 20000;
    const int rowsPerPage = 48; // what an A4 page of this layout holds, roughly
    const int rows = pagesWanted * rowsPerPage;

    BenchLayout r;
    r.load();
    r.dataControl().setDataSource(std::make_shared<Generated>(rows));
    // Read after load() and the data source are in place, so the difference covers the run alone.
    const long rss0 = rssKiB();
    QElapsedTimer t;
    t.start();
    r.run();
    const qint64 runMs = t.elapsed();
    const long rss1 = rssKiB();
    const int pages = int(r.pages().pages.size());
    std::printf("rows %d pages %d\n", rows, pages);
    std::printf("run_ms %lld (%.1f us per row, %.2f ms per page)\n", runMs, runMs * 1000.0 / rows, double(runMs) / pages);
    std::printf("memory_kib %ld (%.1f KiB per page)\n", rss1 - rss0, double(rss1 - rss0) / pages);

    t.restart();
    r.show();
    r.previewWindow()->goToPage(pages - 1);
    // grab() renders the window at once, so painting falls inside the measured time without an
    // event loop.
    r.previewWindow()->grab();
    std::printf("preview_last_page_ms %lld\n", t.elapsed());

    // A4 at 96 dpi, matching the resolution passed to scaleToTwips.
    QImage img(794, 1123, QImage::Format_RGB32);
    t.restart();
    for (int i = 0; i < 20; ++i) {
        img.fill(Qt::white);
        QPainter p(&img);
        scaleToTwips(p, 96, 96);
        // The stride spreads the samples over the document: with 20000 pages, the last is page
        // index 18943. The modulo keeps short documents in range.
        paintPage(p, r.pages(), (i * 997) % pages);
    }
    std::printf("paint_page_ms %.2f\n", t.elapsed() / 20.0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.rdf"));
    t.restart();
    r.savePages(path);
    const qint64 saveMs = t.elapsed();
    t.restart();
    Document back = loadDocument(path);
    const qint64 loadMs = t.elapsed();
    std::printf("rdf_save_ms %lld rdf_load_ms %lld rdf_bytes %lld\n", saveMs, loadMs, QFile(path).size());
    r.unload();
    // The exit code reports whether the reloaded document has as many pages as the run made; their
    // content is not compared.
    return back.pages.size() == size_t(pages) ? 0 : 1;
}
