// The rendered document: report documents (.rdf), PDF, printing, the preview window.

#include "engine_support.h"

#include "platform/com/error.h"
#include "platform/controls/message_box.h"
#include "platform/engine/painter.h"
#include "platform/engine/preview.h"
#include "platform/engine/rdf.h"
#include "platform/engine/text_layout.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

using namespace zt::engine;
using namespace zt::engine::test;

namespace {

// The first page of `d` painted on white at `dpi` dots per inch into a width x height image.
QImage painted(const Document& d, int width, int height, double dpi)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    scaleToTwips(painter, dpi, dpi);
    paintPage(painter, d, 0);
    painter.end();
    return img;
}

QByteArray pngPicture()
{
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// A small layout with every kind of control, Persian captions and several pages.
class SampleLayout : public Report {
public:
    QList<int> printed;
    SampleLayout()
    {
        caption = QStringLiteral("گزارش نمونه");
        page().paperSize = 9;
        auto& ph = addPageHeader(900);
        ph.label("lblTitle", 0, 0, 9000, 400, QStringLiteral("گزارش موجودي انبار")).fontOf("Tahoma", 12, true).align(HAlign::Center);
        ph.image("Image1", 0, 400, 480, 240, pngPicture()).sizeMode = 1;
        ph.shape("Shape1", 600, 400, 2000, 400).back(0xE0E0E0);
        ph.checkBox("chk", 3000, 400, 1500, 300, QStringLiteral("بله")).checked = true;
        auto& d = addDetail(300);
        d.field("txtKala", 0, 0, 6000, 300, "Kala");
        d.field("txtQty", 6000, 0, 2000, 300, "Qty").format("#,###").ltr().color(255);
        d.line("Line1", 0, 300, 9000, 300);
        auto& pf = addPageFooter(400);
        pf.field("txtPageNo", 0, 0, 1000, 400);
        pf.onFormat = [this] { ctl(u"txtPageNo").setText(QString::number(pageNumber())); };
        d.onFormat = [this] {
            if (dataControl().position() % 50 == 0)
                addContentsEntry(dataControl().value(u"Kala").toString());
        };
    }
    void printProgress(int page) override { printed << page; }
};

std::shared_ptr<RowTable> sampleRows(int n)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("كالاي شماره %1").arg(i), i * 1000});
    return table({"Kala", "Qty"}, rows);
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path)
{
    const QString info = run("pdfinfo", {path});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

TEST(EngineDocument, ReportDocumentsRoundTrip)
{
    SampleLayout r;
    r.load();
    r.dataControl().setDataSource(sampleRows(120));
    r.run();
    const Document& d = r.pages();
    ASSERT_GE(d.pages.size(), 2u);
    ASSERT_FALSE(d.contents.empty());
    QTemporaryDir dir;
    const QString path = dir.filePath("report.rdf");
    r.savePages(path);
    const Document back = loadDocument(path);
    EXPECT_EQ(back.title, d.title);
    EXPECT_EQ(back.fonts, d.fonts);
    ASSERT_EQ(back.pages.size(), d.pages.size());
    EXPECT_EQ(back.contents.size(), d.contents.size());
    EXPECT_EQ(back.contents.back().page, d.contents.back().page);
    for (size_t p = 0; p < d.pages.size(); ++p) {
        ASSERT_EQ(back.pages[p].itemCount(), d.pages[p].itemCount());
        EXPECT_EQ(back.pages[p].size, d.pages[p].size);
        EXPECT_EQ(pageTexts(back, int(p)), pageTexts(d, int(p)));
    }
    // The picture is stored once and shared again after loading.
    const Item first = back.pages[0].item(1), second = back.pages[1].item(1);
    const auto* im0 = std::get_if<ImageItem>(&first);
    const auto* im1 = std::get_if<ImageItem>(&second);
    ASSERT_TRUE(im0 && im1);
    EXPECT_EQ(im0->data, pngPicture());
    EXPECT_EQ(im0->data.constData(), im1->data.constData());
    // Every field of an item survives.
    const Item loaded = back.pages[0].item(0), saved = d.pages[0].item(0);
    const auto* t = std::get_if<TextItem>(&loaded);
    const auto* t0 = std::get_if<TextItem>(&saved);
    EXPECT_EQ(t->rect, t0->rect);
    EXPECT_EQ(t->hAlign, t0->hAlign);
    EXPECT_EQ(t->rightToLeft, t0->rightToLeft);
    EXPECT_EQ(back.fonts[size_t(t->font)].bold, true);
    // A loaded document replaces the pages of the layout.
    SampleLayout other;
    other.loadPages(path);
    EXPECT_EQ(other.pages().pages.size(), d.pages.size());
}

TEST(EngineDocument, BadReportDocumentsAreRefusedWithAClearError)
{
    SampleLayout r;
    r.load();
    r.dataControl().setDataSource(sampleRows(60));
    r.run();
    const QByteArray good = encodeDocument(r.pages());
    ASSERT_NO_THROW(decodeDocument(good));

    auto withPayloadCrc = [](QByteArray b) {
        // Recomputes the checksum so that the body's own checks are reached.
        const std::uint32_t c = crc32(b.constData() + 24, b.size() - 24);
        std::memcpy(b.data() + 20, &c, 4);
        return b;
    };
    struct Case { const char* what; QByteArray bytes; const char* says; };
    std::vector<Case> cases;
    cases.push_back({"empty file", QByteArray(), "سند گزارش نيست"});
    cases.push_back({"another kind of file", QByteArray("%PDF-1.4 hello world, not ours"), "سند گزارش نيست"});
    cases.push_back({"header cut short", good.left(14), "ناقص"});
    cases.push_back({"body cut short", good.left(good.size() - 10), "ناقص"});
    cases.push_back({"bytes after the end", good + QByteArray("xx"), "خراب"});
    {
        QByteArray b = good;
        b[good.size() / 2] = char(b[good.size() / 2] ^ 0x5A);
        cases.push_back({"a flipped byte", b, "خراب"});
    }
    {
        QByteArray b = good;
        const std::uint16_t v = kRdfVersion + 1;
        std::memcpy(b.data() + 8, &v, 2);
        cases.push_back({"a newer version", b, "نسخه"});
    }
    {
        // A string length far beyond the file, with a valid checksum.
        QByteArray b = good;
        const std::uint32_t huge = 0x7FFFFFF0;
        std::memcpy(b.data() + 24, &huge, 4);
        cases.push_back({"a huge length", withPayloadCrc(b), "خراب"});
    }
    {
        // The page count of an empty document raised to millions. Its body is: title (4),
        // direction (1), fonts (4), pictures (4), pages (4), contents (4).
        const std::uint32_t many = 50000000;
        QByteArray c = encodeDocument(Document{});
        std::memcpy(c.data() + c.size() - 8, &many, 4);
        cases.push_back({"a page count beyond the file", withPayloadCrc(c), "خراب"});
    }
    {
        // An unknown item tag inside an intact checksum.
        Document one;
        one.fonts.push_back(FontSpec{});
        Page p;
        p.size = QSizeF(100, 100);
        LineItem li;
        p.add(li);
        one.pages.push_back(p);
        QByteArray b = encodeDocument(one);
        ASSERT_NO_THROW(decodeDocument(b));
        // The page ends with its pen (26 bytes), its picture count (4), its empty text pool (4)
        // and its one item record (count 4, record 24), before the contents count (4). The
        // record's tag (at 20) holds the kind, 1 for a line, and nothing else for a line.
        const qsizetype itemAt = b.size() - 4 - 24;
        const qsizetype penAt = itemAt - 4 - 4 - 4 - 26;
        QByteArray c = b;
        ASSERT_EQ(c[itemAt + 20], char(1));
        c[itemAt + 20] = char(9);
        cases.push_back({"an unknown item", withPayloadCrc(c), "خراب"});
        QByteArray e = b;
        ASSERT_EQ(e[penAt + 24], char(0));
        e[penAt + 24] = char(7); // line style beyond the styles there are
        cases.push_back({"a value out of range", withPayloadCrc(e), "خراب"});
        QByteArray f = b;
        f[itemAt + 16] = char(1); // the second pen of a page that has one
        cases.push_back({"a pen that is not there", withPayloadCrc(f), "خراب"});
    }
    for (const Case& c : cases) {
        try {
            decodeDocument(c.bytes);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const zt::com::Error& e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.says)))
                << c.what << ": " << e.description().toStdString();
        }
    }
    // Bytes of the body changed at random behind a valid checksum: each document is either
    // read or refused with the error, never a crash (a fixed seed keeps the run repeatable).
    {
        std::uint32_t seed = 12345;
        auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
        const QByteArray base = good;
        int refused = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray b = base;
            const int changes = 1 + int(next() % 4);
            for (int k = 0; k < changes; ++k)
                b[24 + qsizetype(next() % std::uint32_t(b.size() - 24))] = char(next() & 0xFF);
            try {
                decodeDocument(withPayloadCrc(b));
            } catch (const zt::com::Error&) {
                ++refused;
            }
        }
        EXPECT_GT(refused, 0);
    }
    // Every truncation of a small document is refused, none crashes.
    const QByteArray small = encodeDocument(r.pages()).left(600);
    for (qsizetype n = 0; n < small.size(); ++n)
        EXPECT_THROW(decodeDocument(small.left(n)), zt::com::Error) << n;
}

TEST(EngineDocument, SavingNeverLeavesAHalfFileAndMissingFilesAreErrors)
{
    QTemporaryDir dir;
    Document d;
    d.title = QStringLiteral("سند");
    const QString path = dir.filePath("a.rdf");
    saveDocument(d, path);
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_THROW(saveDocument(d, dir.filePath("no/such/folder/b.rdf")), zt::com::Error);
    EXPECT_THROW(loadDocument(dir.filePath("missing.rdf")), zt::com::Error);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
}

// One sign rule for negative numbers in right-to-left fields: short or long, grouped or with
// the Persian decimal point, the minus stands at the left of the digits, on the page and in
// the PDF. Texts that are no negative number keep the field's direction.
TEST(EngineDocument, NegativeNumbersInRightToLeftFieldsKeepTheMinusAtTheLeft)
{
    struct L : Report {
        L()
        {
            Section& d = addDetail(400);
            d.field("txtA", 0, 0, 3000, 300, "A");
            d.field("txtB", 3200, 0, 3000, 300, "B");
        }
    };
    const std::vector<QVariantList> rows = {{"-15", "-3,750,000"}, {"-18/5", "-0.25"}, {"-۱۲", "كالا-2"}, {"15", "-"}};
    L r;
    r.load();
    r.dataControl().setDataSource(table({"A", "B"}, rows));
    r.run();
    const Document& doc = r.pages();
    for (const char* t : {"-15", "-3,750,000", "-18/5", "-0.25", "-۱۲"}) {
        const auto item = findText(doc, 0, QString::fromUtf8(t));
        ASSERT_TRUE(item) << t;
        EXPECT_FALSE(item->rightToLeft) << t;
        EXPECT_EQ(item->hAlign, HAlign::Right) << t << ": the field's alignment stays";
    }
    for (const char* t : {"كالا-2", "15", "-"})
        EXPECT_TRUE(findText(doc, 0, QString::fromUtf8(t))->rightToLeft) << t;

    QTemporaryDir dir;
    const QString path = dir.filePath("signs.pdf");
    exportPdf(doc, path);
    QString text = run("pdftotext", {"-enc", "UTF-8", path, "-"});
    text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}\\x{200E}\\x{200F}]")));
    for (const char* t : {"-15", "-3,750,000", "-18/5", "-0.25"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("15-"))) << text.toStdString();
}

TEST(EngineDocument, PdfCarriesPersianTextAndEveryPage)
{
    SampleLayout r;
    r.load();
    r.dataControl().setDataSource(sampleRows(120));
    r.run();
    const int pages = int(r.pages().pages.size());
    ASSERT_GE(pages, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    exportPdf(r.pages(), path);
    EXPECT_EQ(pdfPages(path), pages);
    // The reader gives shaped Persian as presentation forms inside direction marks: compare
    // the letters.
    QString text = run("pdftotext", {"-enc", "UTF-8", path, "-"}).normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
    EXPECT_TRUE(text.contains(QStringLiteral("موجودي"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("كالاي")));
    EXPECT_TRUE(text.contains(QStringLiteral("120,000")));
    // The fonts are embedded.
    const QString fonts = run("pdffonts", {path});
    for (const QString& line : fonts.split('\n').mid(2)) {
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.contains(" yes ")) << line.toStdString();
        }
    }
    EXPECT_THROW(exportPdf(r.pages(), dir.filePath("no/such/dir/x.pdf")), zt::com::Error);

    // Paper and orientation reach the file: A4 landscape, user size 20400 by 15874 twips.
    struct Paper { int code; int orientation; const char* size; };
    // A3 is code 8 (297 x 420 mm), Legal code 5 (8.5 x 14 in).
    for (const Paper& p : {Paper{9, 2, "842 x 595 pts"}, Paper{256, 1, "1020 x 794 pts"}, Paper{8, 1, "842 x 1191 pts"},
                           Paper{8, 2, "1191 x 842 pts"}, Paper{5, 1, "612 x 1008 pts"}}) {
        SampleLayout l;
        l.page().paperSize = p.code;
        l.page().orientation = p.orientation;
        l.page().paperWidth = 20400;
        l.page().paperHeight = 15874;
        l.load();
        l.dataControl().setDataSource(sampleRows(5));
        l.run();
        const QString out = dir.filePath(QStringLiteral("paper%1-%2.pdf").arg(p.code).arg(p.orientation));
        exportPdf(l.pages(), out);
        const QString info = run("pdfinfo", {out});
        EXPECT_TRUE(info.contains(QString::fromLatin1(p.size))) << info.toStdString();
    }
}

TEST(EngineDocument, PrintingReportsEachPageSentToThePrinter)
{
    SampleLayout r;
    r.load();
    r.dataControl().setDataSource(sampleRows(120));
    r.run();
    const int pages = int(r.pages().pages.size());
    EXPECT_TRUE(r.printed.isEmpty()); // previewing or running sends nothing
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    r.printTo(printer);
    QList<int> all;
    for (int i = 1; i <= pages; ++i)
        all << i;
    EXPECT_EQ(r.printed, all);
    EXPECT_EQ(pdfPages(dir.filePath("printed.pdf")), pages);
    // A range prints only its pages.
    r.printed.clear();
    QPrinter second(QPrinter::HighResolution);
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(dir.filePath("range.pdf"));
    r.printTo(second, 2, 3);
    EXPECT_EQ(r.printed, (QList<int>{2, 3}));
    EXPECT_EQ(pdfPages(dir.filePath("range.pdf")), 2);
}

TEST(EngineDocument, TextIsCutAtItsBoxOnlyWhenItDoesNotFit)
{
    // 180 dots per inch: 8 twips a pixel.
    const FontSpec font{QStringLiteral("Tahoma"), 12};
    auto render = [&font](const TextItem& t) {
        Document d;
        d.fonts = {font};
        Page p(QSizeF(7200, 2880));
        p.add(t);
        d.pages.push_back(p);
        return painted(d, 900, 360, 180);
    };
    // A Persian text grown to the height its lines need, as the run makes it, shows every
    // glyph it shows in a box with room to spare.
    TextItem fit;
    fit.text = QStringLiteral("گزارش موجودي كالاي يدكي انبار مركزي شركت نمونه كه در دو خط مي‌آيد");
    fit.rightToLeft = true;
    fit.wordWrap = true;
    const double need = measureTextHeight(font, fit.text, 4000, true, true);
    ASSERT_GT(need, 300);
    fit.rect = QRectF(720, 240, 4000, need);
    TextItem roomy = fit;
    roomy.rect.setHeight(2400);
    EXPECT_TRUE(render(fit) == render(roomy));

    // One that does not fit in its box is cut at the box: nothing of it beyond.
    TextItem over = fit;
    over.wordWrap = false;
    over.rect = QRectF(720, 240, 1600, need);   // pixels 90..290 wide, from 30 down
    const QImage img = render(over);
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).lightness() < 200)
                (x >= 89 && x <= 291 && y >= 29 ? inside : outside) += 1;
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST(EngineDocument, ThePainterDrawsTextAndColoursWhereThePageSaysSo)
{
    Document d;
    Page p;
    p.size = QSizeF(1440, 1440);
    ShapeItem s;
    s.rect = QRectF(0, 0, 720, 720);
    s.fillColor = 0x0000FF;  // BGR red
    s.lineColor = -1;
    p.add(s);
    TextItem t;
    t.rect = QRectF(720, 720, 720, 720);
    t.text = QStringLiteral("سلام");
    t.font = d.fontIndex(FontSpec{QStringLiteral("Tahoma"), 20});
    p.add(t);
    d.pages.push_back(p);
    const QImage img = painted(d, 96, 96, 96);
    EXPECT_EQ(img.pixelColor(20, 20), QColor(255, 0, 0));
    int dark = 0;
    for (int y = 48; y < 96; ++y)
        for (int x = 48; x < 96; ++x)
            dark += img.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 10); // the word is drawn in its box
}

// The painter sets a font and a text colour only when they change: each text still gets its
// own, also the same colour again after a line or a shape set another pen, and a font again
// after a text of another font.
TEST(EngineDocument, EachTextKeepsItsFontAndColourWhenThePainterSkipsRepeats)
{
    Document d;
    Page p;
    p.size = QSizeF(2880, 1440);
    const int big = d.fontIndex(FontSpec{QStringLiteral("Tahoma"), 40, true});
    const int small = d.fontIndex(FontSpec{QStringLiteral("Tahoma"), 6});
    auto text = [&](double x, double y, int font, std::uint32_t colour) {
        TextItem t;
        t.rect = QRectF(x, y, 1440, 720);
        t.text = QStringLiteral("\u2588\u2588\u2588");
        t.font = font;
        t.foreColor = colour;
        t.hAlign = HAlign::Left;
        p.add(t);
    };
    text(0, 0, big, 0x0000FF);                                       // red, large
    p.add(LineItem{QPointF(0, 1400), QPointF(2880, 1400), 15, 0xFF0000, 0}); // a blue pen
    text(1440, 0, big, 0x0000FF);                                    // red again after it
    text(0, 720, small, 0x0000FF);                                   // red, small
    text(1440, 720, big, 0x00FF00);                                  // green, large again
    d.pages.push_back(p);
    const QImage img = painted(d, 192, 96, 96);
    auto count = [&](QRect r, QColor c) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor got = img.pixelColor(x, y);
                n += std::abs(got.red() - c.red()) < 60 && std::abs(got.green() - c.green()) < 60
                     && std::abs(got.blue() - c.blue()) < 60;
            }
        return n;
    };
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);
    const QRect leftTop(0, 0, 96, 44), rightTop(96, 0, 96, 44), leftBottom(0, 48, 96, 40), rightBottom(96, 48, 96, 40);
    EXPECT_GT(count(leftTop, red), 300);
    EXPECT_GT(count(rightTop, red), 300) << "the text after the line is red, not the line's blue";
    EXPECT_EQ(count(rightTop, blue), 0);
    EXPECT_GT(count(leftBottom, red), 5);
    EXPECT_LT(count(leftBottom, red), count(leftTop, red) / 4) << "the small font, not the large one";
    EXPECT_GT(count(rightBottom, green), 300) << "the large font again, in green";
}

// Pages of different papers in one PDF: each page keeps its own size and orientation, also
// when a run of pages of one paper skips setting the layout again.
TEST(EngineDocument, PdfPagesKeepTheirOwnPaper)
{
    Document d;
    const QSizeF a4(11906, 16838), a4Landscape(16838, 11906), a3(16838, 23811);
    for (const QSizeF& size : {a4, a4Landscape, a4Landscape, a3, a4}) {
        Page p(size);
        TextItem t;
        t.rect = QRectF(1000, 1000, 3000, 400);
        t.text = QStringLiteral("برگ");
        p.add(t);
        d.pages.push_back(p);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("papers.pdf");
    exportPdf(d, path);
    const QString info = run("pdfinfo", {"-f", "1", "-l", "5", path});
    QStringList sizes;
    static const QRegularExpression re(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"));
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes << QStringLiteral("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    EXPECT_EQ(sizes, (QStringList{"595x842", "842x595", "842x595", "842x1191", "595x842"})) << info.toStdString();
}

TEST(EngineDocument, EmbeddedJpegAndPngPicturesAreDrawn)
{
    for (const char* format : {"PNG", "JPG"}) {
        QImage src(32, 32, QImage::Format_RGB32);
        src.fill(QColor(0, 0, 255));
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(src.save(&buf, format)) << format;
        Document d;
        Page p;
        p.size = QSizeF(1440, 1440);
        ImageItem im;
        im.rect = QRectF(0, 0, 1440, 1440);
        im.data = bytes;
        im.sizeMode = 1;
        p.add(im);
        d.pages.push_back(p);
        const QImage out = painted(d, 48, 48, 48);
        const QColor c = out.pixelColor(24, 24);
        EXPECT_GT(c.blue(), 200) << format;
        EXPECT_LT(c.red(), 40) << format;
    }
}

TEST(EnginePreview, ToolsNavigationZoomAndContents)
{
    SampleLayout r;
    r.load();
    r.preview().localize(0, QStringLiteral("فهرست"));
    r.preview().contentsEnabled = r.preview().contentsVisible = true;
    r.dataControl().setDataSource(sampleRows(120));
    r.show();
    PreviewWindow* w = r.previewWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("گزارش نمونه"));
    EXPECT_EQ(w->toolAction(0)->text(), QStringLiteral("&Back"));
    EXPECT_EQ(w->toolAction(2)->text(), QStringLiteral("&Print..."));
    EXPECT_EQ(w->contentsAction()->text(), QStringLiteral("فهرست"));
    EXPECT_EQ(w->pageCount(), int(r.pages().pages.size()));

    // Renaming and hiding tools shows in the window.
    r.preview().tool(2).visible = false;
    r.preview().tool(0).caption = QStringLiteral("قبلي");
    w->refresh();
    EXPECT_FALSE(w->toolAction(2)->isVisible());
    EXPECT_EQ(w->toolAction(0)->text(), QStringLiteral("قبلي"));

    // Page navigation, then back and forward through the pages seen.
    w->findChild<QAction*>("NextPageTool")->trigger();
    w->findChild<QAction*>("LastPageTool")->trigger();
    EXPECT_EQ(w->currentPage(), w->pageCount() - 1);
    w->toolAction(0)->trigger(); // Back
    EXPECT_EQ(w->currentPage(), 1);
    w->toolAction(1)->trigger(); // Forward
    EXPECT_EQ(w->currentPage(), w->pageCount() - 1);

    // Contents: one entry per 50 rows, each leading to its page.
    ASSERT_EQ(w->contentsList()->count(), 3);
    EXPECT_TRUE(w->contentsPane()->isVisibleTo(w));
    QListWidgetItem* last = w->contentsList()->item(2);
    Q_EMIT w->contentsList()->itemClicked(last);
    EXPECT_EQ(w->currentPage(), pageOf(r.pages(), QStringLiteral("كالاي شماره 101")));

    // Zoom settings, including page width and whole page.
    w->setZoom(200);
    const double s200 = w->scale();
    w->setZoom(100);
    EXPECT_NEAR(s200, 2 * w->scale(), 1e-9);
    w->findChild<QAction*>("WholePageTool")->trigger();
    EXPECT_EQ(w->zoom(), -2);
    w->grab(); // paints the page without trouble
    r.unload();
}

namespace {
// A layout whose own toolbar handler fails.
class FailingToolLayout : public SampleLayout {
public:
    void toolbarClick(Tool& tool) override
    {
        if (tool.caption == QStringLiteral("خطا"))
            throw zt::com::Error(zt::com::Error::Failed, QStringLiteral("test"), QStringLiteral("فايل قابل نوشتن نيست"));
    }
};
} // namespace

// The preview reads right to left in a left-to-right application too: its tools, zoom box
// and contents pane draw exactly as in a right-to-left application.
TEST(EnginePreview, ReadsRightToLeftWhateverTheApplicationsDirection)
{
    auto render = [](Qt::LayoutDirection app) {
        QApplication::setLayoutDirection(app);
        SampleLayout r;
        r.load();
        r.preview().localize(0, QStringLiteral("فهرست"));
        r.preview().contentsEnabled = r.preview().contentsVisible = true;
        r.preview().tool(0).caption = QStringLiteral("صفحه قبل :"); // a colon moves in a left-to-right text
        r.dataControl().setDataSource(sampleRows(20));
        r.show();
        PreviewWindow* w = r.previewWindow();
        w->resize(900, 600);
        QApplication::processEvents();
        const QImage image = w->grab().toImage();
        r.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return image;
    };
    const QImage ltr = render(Qt::LeftToRight);
    const QImage rtl = render(Qt::RightToLeft);
    QApplication::setLayoutDirection(Qt::LeftToRight);
    ASSERT_FALSE(ltr.isNull());
    EXPECT_TRUE(ltr == rtl);
}

TEST(EnginePreview, AFailingToolHandlerIsShownNotFatal)
{
    zt::controls::ScopedSeam<zt::controls::ScriptedMessageBox> box;
    FailingToolLayout r;
    r.load();
    r.preview().addTool(QStringLiteral("خطا"));
    r.dataControl().setDataSource(sampleRows(5));
    r.show();
    PreviewWindow* w = r.previewWindow();
    ASSERT_NE(w, nullptr);
    w->toolAction(r.preview().toolCount() - 1)->trigger();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("فايل قابل نوشتن نيست"));
    EXPECT_TRUE(r.previewWindow() != nullptr) << "the preview stays open";
    r.unload();
}

namespace {
// Counts its ends.
class EndingLayout : public SampleLayout {
public:
    int terminated = 0;
    void terminate() override { ++terminated; }
};
} // namespace

TEST(EnginePreview, ClosingThePreviewWindowUnloadsTheLayout)
{
    // The window's own close is the layout's unload: its end runs once, and showing it again
    // loads it afresh.
    EndingLayout r;
    r.load();
    r.dataControl().setDataSource(sampleRows(3));
    r.show();
    ASSERT_NE(r.previewWindow(), nullptr);
    r.previewWindow()->close();
    EXPECT_EQ(r.previewWindow(), nullptr);
    EXPECT_FALSE(r.isLoaded());
    EXPECT_EQ(r.terminated, 1);
    r.show();
    ASSERT_NE(r.previewWindow(), nullptr);
    EXPECT_TRUE(r.isLoaded());
    EXPECT_EQ(r.previewWindow()->pageCount(), 1);
    r.unload();
    EXPECT_EQ(r.terminated, 2);

    // A shared instance leaves the apartment; the next use makes a new one.
    auto& shared = Report::shared<EndingLayout>();
    shared.dataControl().setDataSource(sampleRows(3));
    shared.show();
    shared.previewWindow()->close();
    EXPECT_EQ(Report::sharedIfLoaded<EndingLayout>(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    auto& again = Report::shared<EndingLayout>();
    EXPECT_TRUE(again.isLoaded());
    EXPECT_EQ(again.terminated, 0);
    again.unload();
    QCoreApplication::processEvents();
}

TEST(EnginePreview, OwnedPreviewsStayAboveTheirOwnerAndOutliveIt)
{
    auto* owner = new QWidget;
    owner->show();
    EndingLayout r;
    r.load();
    r.dataControl().setDataSource(sampleRows(120));
    r.show(owner);
    QPointer<PreviewWindow> w = r.previewWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), nullptr); // not the owner's child
    EXPECT_EQ(w->owner(), owner);
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), owner->windowHandle());

    // The owner goes: the preview stays open and usable, the layout loaded.
    delete owner;
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(r.previewWindow(), w.data());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(r.isLoaded());
    EXPECT_EQ(r.terminated, 0);
    EXPECT_EQ(w->owner(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), nullptr);
    w->findChild<QAction*>("LastPageTool")->trigger();
    EXPECT_EQ(w->currentPage(), w->pageCount() - 1);
    w->grab();
    // Shown again by another owner, the open preview moves to it, its pages as they were.
    QWidget second;
    second.show();
    r.show(&second);
    EXPECT_EQ(r.previewWindow(), w.data());
    EXPECT_EQ(w->owner(), &second);
    EXPECT_EQ(w->windowHandle()->transientParent(), second.windowHandle());
    EXPECT_EQ(w->pageCount(), int(r.pages().pages.size()));
    // Closed later, it ends the layout cleanly.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(r.isLoaded());
    EXPECT_EQ(r.terminated, 1);
}

TEST(EnginePreview, AModalPreviewReturnsWhenClosed)
{
    QWidget owner;
    EndingLayout r;
    r.load();
    r.dataControl().setDataSource(sampleRows(3));
    QTimer::singleShot(0, [&r] {
        EXPECT_TRUE(r.previewWindow()->isModal());
        r.previewWindow()->close();
    });
    r.show(&owner, true);
    EXPECT_EQ(r.previewWindow(), nullptr);
    EXPECT_FALSE(r.isLoaded());
    EXPECT_EQ(r.terminated, 1);

    // A shared instance closed in its modal show is still there when the show returns.
    auto& shared = Report::shared<EndingLayout>();
    shared.dataControl().setDataSource(sampleRows(3));
    QTimer::singleShot(0, [&shared] { shared.previewWindow()->close(); });
    QTimer::singleShot(0, [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    shared.show(nullptr, true);
    EXPECT_EQ(shared.terminated, 1);
    EXPECT_FALSE(shared.isLoaded());
    EXPECT_EQ(Report::sharedIfLoaded<EndingLayout>(), nullptr);
    QCoreApplication::processEvents();
}
