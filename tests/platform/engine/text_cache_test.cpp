// Texts laid out once and drawn from their layout: the drawing must be the drawing of
// QPainter::drawText, in the PDF (its text and its rendered pages, read back by poppler) and
// on screen, whatever the alignment, wrap, direction, box and font.

#include "platform/engine/painter.h"
#include "platform/engine/text_cache.h"
#include "platform/engine/text_layout.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt::engine;

namespace {

QByteArray runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}

struct Case {
    const char* text;
    int font;
    double x, y, w, h;
    HAlign h_align;
    VAlign v_align;
    bool rtl;
    bool wrap;
};

// Items of every kind a layout gives the painter: names that wrap in right-to-left boxes (their
// lines end in blanks), figures on one line, captions centred, texts taller or wider than their
// box (cut at it), lines broken by hand, justified text, blanks at either end, a tab, and one
// text in several boxes and fonts.
const Case kCases[] = {
    {"كالاي معيوب و برگشتي انبار مركزي شماره دو با نام بسيار بلند", 0, 600, 400, 1800, 900, HAlign::Right, VAlign::Top, true, true},
    {"كالاي معيوب و برگشتي انبار مركزي شماره دو با نام بسيار بلند", 0, 2600, 400, 1800, 300, HAlign::Right, VAlign::Top, true, true},
    {"كالاي معيوب و برگشتي انبار مركزي شماره دو با نام بسيار بلند", 1, 4600, 400, 2400, 900, HAlign::Center, VAlign::Middle, true, true},
    {"كالاي معيوب و برگشتي انبار مركزي شماره دو با نام بسيار بلند", 2, 7200, 400, 2400, 900, HAlign::Left, VAlign::Bottom, true, true},
    {"2,345,678.25", 0, 600, 1500, 822, 240, HAlign::Right, VAlign::Top, false, false},
    {"-3,750,000", 0, 1600, 1500, 900, 240, HAlign::Right, VAlign::Middle, false, false},
    {"1,499,400,000", 3, 2600, 1500, 980, 240, HAlign::Right, VAlign::Top, true, true},
    {"1403/12/29", 0, 3800, 1500, 900, 240, HAlign::Center, VAlign::Top, false, false},
    {"شماره سند جايگزين", 1, 4800, 1500, 1300, 300, HAlign::Right, VAlign::Middle, true, true},
    {"شماره سند جايگزين", 1, 6200, 1500, 600, 300, HAlign::Right, VAlign::Top, true, false},
    {"انبار فروشگاه مركزي  ", 0, 600, 2000, 2000, 240, HAlign::Right, VAlign::Top, true, true},
    {"  انبار فروشگاه مركزي", 0, 2800, 2000, 2000, 240, HAlign::Left, VAlign::Top, true, true},
    {"سطر اول\nسطر دوم\n\nسطر چهارم", 0, 5000, 2000, 2000, 1200, HAlign::Right, VAlign::Top, true, true},
    {"سطر اول\nسطر دوم", 0, 7200, 2000, 2000, 200, HAlign::Center, VAlign::Bottom, true, true},
    {"Goods received at the central warehouse and checked by the storekeeper", 0, 600, 3400, 2400, 900,
     HAlign::Justify, VAlign::Top, false, true},
    {"Goods received at the central warehouse and checked by the storekeeper", 0, 3200, 3400, 2400, 900,
     HAlign::Left, VAlign::Top, false, true},
    {"كالا\tواحد", 0, 5800, 3400, 2000, 240, HAlign::Right, VAlign::Top, true, false},
    {"گزارش سرجمع موجودي كالا به تفكيك انبار", 4, 600, 4600, 9000, 500, HAlign::Center, VAlign::Middle, true, false},
    {"كالاهاي مصرفي‌ اداري", 0, 600, 5400, 700, 500, HAlign::Right, VAlign::Top, true, true},
    {"W", 0, 1600, 5400, 10, 10, HAlign::Left, VAlign::Top, false, true},
    {"كالاي معيوب  و برگشتي   انبار مركزي  شماره دو  ", 0, 2000, 5400, 1500, 1000, HAlign::Right, VAlign::Top, true, true},
    {"سطر اول  \nسطر دوم   \n  سطر سوم", 0, 3700, 5400, 2000, 1000, HAlign::Right, VAlign::Middle, true, true},
    {"Goods received at the central warehouse  and checked  ", 0, 6000, 5400, 1500, 1000, HAlign::Right, VAlign::Top, false, true},
    {"انبار مركزي Central Store 12 شماره", 0, 7700, 5400, 1400, 1000, HAlign::Right, VAlign::Top, true, true},
    {": صفحه ", 0, 9200, 5400, 550, 300, HAlign::Right, VAlign::Top, true, true},
    {": صفحه ", 0, 9200, 5800, 800, 300, HAlign::Right, VAlign::Top, true, true},
    {": صفحه ", 0, 9200, 6200, 550, 300, HAlign::Left, VAlign::Top, true, true},
    {"صفحه ", 0, 9200, 6600, 550, 300, HAlign::Right, VAlign::Top, true, true},
    {": صفحه", 0, 9200, 7000, 550, 300, HAlign::Right, VAlign::Top, true, true},
};

// The second case is the first in a shorter box: the same layout, fewer of its lines drawn; the
// page number's caption aligned left is the one aligned right (alignment places the lines).
constexpr int kDistinct = int(std::size(kCases)) - 2;

Document sampleDocument(int pages)
{
    Document doc;
    doc.fonts = {FontSpec{}, FontSpec{QStringLiteral("Tahoma"), 9, true}, FontSpec{QStringLiteral("Tahoma"), 7.25},
                 FontSpec{QStringLiteral("Tahoma"), 8, false, false, true}, FontSpec{QStringLiteral("Tahoma"), 12, true}};
    for (int n = 0; n < pages; ++n) {
        Page page(QSizeF(11906, 16838));
        // Each case three times a page, a row apart: the repeats draw the layout already made.
        for (int row = 0; row < 3; ++row) {
            for (const Case& c : kCases) {
                TextItem t;
                t.rect = QRectF(c.x, c.y + row * 5200 + (n % 2) * 40, c.w, c.h);
                t.text = QString::fromUtf8(c.text);
                t.font = c.font;
                t.hAlign = c.h_align;
                t.vAlign = c.v_align;
                t.rightToLeft = c.rtl;
                t.wordWrap = c.wrap;
                t.foreColor = row == 1 ? 0x0000C0 : 0;
                page.add(t);
            }
            page.add(LineItem{QPointF(600, 5300 + row * 5200), QPointF(11000, 5300 + row * 5200)});
        }
        // A text of its own on each page: the cache lets go what later pages do not draw.
        TextItem own;
        own.rect = QRectF(600, 16000, 3000, 300);
        own.text = QStringLiteral("صفحه %1").arg(n + 1);
        own.rightToLeft = true;
        own.hAlign = HAlign::Right;
        page.add(own);
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

QImage painted(const Document& doc, int index, TextLayoutCache* cache, double dpi)
{
    const QSizeF twips = doc.pages[size_t(index)].size;
    QImage image(int(twips.width() * dpi / 1440.0), int(twips.height() * dpi / 1440.0), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    scaleToTwips(p, dpi, dpi);
    paintPage(p, doc, index, cache);
    p.end();
    return image;
}

} // namespace

TEST(TextCache, PdfTextAndPagesAreThoseOfDrawingEachText)
{
    ensureFontSubstitutions();
    const Document doc = sampleDocument(3);
    QTemporaryDir dir;
    const QString cached = dir.filePath(QStringLiteral("cached.pdf"));
    const QString each = dir.filePath(QStringLiteral("each.pdf"));
    exportPdf(doc, cached, TextLayouts::Cached);
    exportPdf(doc, each, TextLayouts::EachTime);

    // The same words at the same places (poppler's word boxes), and the same text as read.
    // (The head's meta lines carry the time each file was written.)
    auto words = [](const QString& pdf) {
        QByteArrayList lines = runTool(QStringLiteral("pdftotext"), {"-bbox", "-enc", "UTF-8", pdf, "-"}).split('\n');
        lines.removeIf([](const QByteArray& l) { return l.contains("<meta"); });
        return lines.join('\n');
    };
    const QByteArray boxes = words(cached);
    ASSERT_TRUE(boxes.contains("<word")) << boxes.left(400).toStdString();
    EXPECT_EQ(boxes, words(each));
    EXPECT_EQ(runTool(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", cached, "-"}),
              runTool(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", each, "-"}));

    // Every page rendered by poppler, pixel for pixel.
    for (const QString& pdf : {cached, each})
        runTool(QStringLiteral("pdftoppm"), {"-r", "110", "-png", pdf, pdf.chopped(4)});
    for (int n = 1; n <= 3; ++n) {
        const QImage a(dir.filePath(QStringLiteral("cached-%1.png").arg(n)));
        const QImage b(dir.filePath(QStringLiteral("each-%1.png").arg(n)));
        ASSERT_FALSE(a.isNull()) << n;
        EXPECT_TRUE(a == b) << "page " << n;
    }
}

TEST(TextCache, ScreenPagesAreThoseOfDrawingEachText)
{
    ensureFontSubstitutions();
    const Document doc = sampleDocument(4);
    // One cache over the pages, as the preview and the exports keep it, at the preview's sizes.
    for (double dpi : {96.0, 150.0}) {
        TextLayoutCache cache;
        for (int n = 0; n < 4; ++n) {
            const QImage drawn = painted(doc, n, nullptr, dpi);
            EXPECT_TRUE(painted(doc, n, &cache, dpi) == drawn) << "page " << n << " at " << dpi;
        }
    }
}

TEST(TextCache, EachCaseIsDrawnAsDrawText)
{
    ensureFontSubstitutions();
    const Document all = sampleDocument(1);
    for (size_t i = 0; i < std::size(kCases); ++i) {
        Document doc;
        doc.fonts = all.fonts;
        Page page(QSizeF(11906, 8000));
        TextItem t = std::get<TextItem>(all.pages[0].item(int(i)));
        page.add(t);
        page.add(t);   // drawn again from its layout
        doc.pages.push_back(std::move(page));
        TextLayoutCache cache;
        EXPECT_TRUE(painted(doc, 0, &cache, 150) == painted(doc, 0, nullptr, 150)) << "case " << i << ": " << kCases[i].text;
    }
}

TEST(TextCache, EachDistinctTextIsLaidOutOnce)
{
    ensureFontSubstitutions();
    const Document doc = sampleDocument(40);
    TextLayoutCache cache;
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter p(&image);
    scaleToTwips(p, 10, 10);
    size_t texts = 0;
    for (int n = 0; n < int(doc.pages.size()); ++n) {
        paintPage(p, doc, n, &cache);
        texts += size_t(doc.pages[size_t(n)].itemCount() - 3);
        // Two pages' texts at most: the cases, this page's own text and the page before's.
        EXPECT_LE(cache.size(), kDistinct + 2) << n;
    }
    p.end();
    // Of the 40 pages' texts only the distinct ones were laid out: the cases once each (the
    // second and third row, and every later page, drew their layouts), each page's own text once.
    const long long laidOut = (long long)texts - cache.hits();
    EXPECT_EQ(laidOut, kDistinct + 40);
}
