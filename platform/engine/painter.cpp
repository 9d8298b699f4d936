#include "platform/engine/painter.h"

#include "platform/com/error.h"
#include "platform/engine/text_cache.h"
#include "platform/engine/text_layout.h"
#include "platform/runtime/file_writer.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextOption>

namespace zt::engine {

QColor colorOf(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

Qt::PenStyle penStyle(std::uint8_t s)
{
    switch (s) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// Decoded pictures, keyed by the shared data they came from: a logo on every page decodes once.
const QImage& imageOf(const QByteArray& data)
{
    struct Entry { QByteArray data; QImage image; };
    thread_local std::vector<Entry> cache;
    for (auto& e : cache)
        if (e.data.constData() == data.constData() || e.data == data)
            return e.image;
    if (cache.size() > 32)
        cache.erase(cache.begin());
    cache.push_back({data, QImage::fromData(data)});
    return cache.back().image;
}

// What the painter was last given for a text, so that a page sets the font and the text's
// pen only when they change: setting a font is not free (QPainter resolves it against the
// device and the PDF engine takes it up again), and most texts of a page share one font.
struct TextState {
    int font = -2;              // the document font index last set; -2 none yet
    std::int64_t pen = -1;      // the text colour last set; -1 none (or a line's pen since)
};

void drawText(QPainter& p, const Document& doc, const TextItem& t, TextState& state, TextLayoutCache* cache)
{
    if (t.backColor >= 0)
        p.fillRect(t.rect, colorOf(std::uint32_t(t.backColor)));
    if (t.text.isEmpty())
        return;
    const int font = t.font >= 0 && size_t(t.font) < doc.fonts.size() ? t.font : -1;
    if (font != state.font) {
        p.setFont(fontFor(font >= 0 ? doc.fonts[size_t(font)] : FontSpec{}));
        state.font = font;
    }
    if (std::int64_t(t.foreColor) != state.pen) {
        p.setPen(colorOf(t.foreColor));
        state.pen = std::int64_t(t.foreColor);
    }
    QTextOption opt;
    opt.setAlignment(Qt::Alignment(alignmentFlags(t.hAlign, t.vAlign, false)));
    opt.setWrapMode(t.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    opt.setTextDirection(t.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // No clip of our own: QPainter clips a text to its box by itself, and only when the laid
    // out lines do not fit in it. A text that fits is drawn whole, so the PDF gets no clip path
    // for it (a clip per text doubled the file and most of the export time).
    if (cache)
        cache->draw(p, font, t.rect, t.text, opt);
    else
        p.drawText(t.rect, t.text, opt);
}

} // namespace

void paintPage(QPainter& p, const Document& doc, int index)
{
    TextLayoutCache cache;
    paintPage(p, doc, index, &cache);
}

void paintPage(QPainter& p, const Document& doc, int index, TextLayoutCache* cache)
{
    if (index < 0 || size_t(index) >= doc.pages.size())
        return;
    const Page& page = doc.pages[size_t(index)];
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TextState state;
    page.forEachItem([&](const Item& item) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            drawText(p, doc, *t, state, cache);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            QPen pen(colorOf(l->color), qMax(1.0, l->width), penStyle(l->style), Qt::FlatCap);
            state.pen = -1;
            p.setPen(pen);
            p.drawLine(l->from, l->to);
        } else if (const auto* s = std::get_if<ShapeItem>(&item)) {
            state.pen = -1;
            p.setPen(s->lineColor < 0 ? QPen(Qt::NoPen)
                                      : QPen(colorOf(std::uint32_t(s->lineColor)), qMax(1.0, s->lineWidth),
                                             penStyle(s->lineStyle)));
            p.setBrush(s->fillColor < 0 ? QBrush(Qt::NoBrush) : QBrush(colorOf(std::uint32_t(s->fillColor))));
            if (s->shape == 1)
                p.drawEllipse(s->rect);
            else if (s->shape == 2)
                p.drawRoundedRect(s->rect, 120, 120);
            else
                p.drawRect(s->rect);
            p.setBrush(Qt::NoBrush);
        } else if (const auto* im = std::get_if<ImageItem>(&item)) {
            const QImage& img = imageOf(im->data);
            if (img.isNull())
                return;
            p.save();
            p.setClipRect(im->rect, Qt::IntersectClip);
            if (im->sizeMode == 1) {
                p.drawImage(im->rect, img);
            } else if (im->sizeMode == 2) {
                QSizeF s = QSizeF(img.size()).scaled(im->rect.size(), Qt::KeepAspectRatio);
                QRectF r(QPointF(), s);
                r.moveCenter(im->rect.center());
                p.drawImage(r, img);
            } else {
                // Clip: the picture at its own size (96 pixels to the inch).
                QRectF r(im->rect.topLeft(), QSizeF(img.width() * 15.0, img.height() * 15.0));
                p.drawImage(r, img);
            }
            p.restore();
        }
    });
    p.restore();
    if (cache)
        cache->endPage();
}

void scaleToTwips(QPainter& p, double dpiX, double dpiY)
{
    p.scale(dpiX / 1440.0, dpiY / 1440.0);
}

namespace {

// A page's paper as printers know it: the portrait size and the orientation.
QPageLayout pageLayoutOf(const Page& page)
{
    QSizeF s = page.size.isValid() && !page.size.isEmpty() ? page.size : QSizeF(11906, 16838);
    const bool landscape = s.width() > s.height();
    if (landscape)
        s.transpose();
    return QPageLayout(QPageSize(QSizeF(s.width() / 20.0, s.height() / 20.0), QPageSize::Point, QString(),
                                 QPageSize::FuzzyOrientationMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

void printDocument(const Document& doc, QPrinter& printer, int fromPage, int toPage, const std::function<void(int)>& sent)
{
    const int count = int(doc.pages.size());
    if (count == 0)
        return;
    const int first = qBound(1, fromPage, count);
    const int last = toPage < 0 ? count : qBound(first, toPage, count);
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    printer.setPageLayout(pageLayoutOf(doc.pages[size_t(first - 1)]));
    QPainter p;
    if (!p.begin(&printer))
        throw com::Error(com::Error::Failed, QStringLiteral("Zentrove.Report"), QStringLiteral("چاپگر آماده چاپ نيست"));
    TextLayoutCache cache;
    for (int n = first; n <= last; ++n) {
        if (n > first) {
            printer.setPageLayout(pageLayoutOf(doc.pages[size_t(n - 1)]));
            printer.newPage();
        }
        p.save();
        scaleToTwips(p, printer.logicalDpiX(), printer.logicalDpiY());
        paintPage(p, doc, n - 1, &cache);
        p.restore();
        if (sent)
            sent(n);
    }
    p.end();
}

QImage pageImage(const Document& doc, int index, double dpi)
{
    if (index < 0 || size_t(index) >= doc.pages.size())
        return {};
    const QSizeF twips = doc.pages[size_t(index)].size;
    QImage image(int(twips.width() * dpi / 1440.0), int(twips.height() * dpi / 1440.0), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    scaleToTwips(p, dpi, dpi);
    paintPage(p, doc, index);
    p.end();
    return image;
}

void exportPdf(const Document& doc, const QString& path, TextLayouts layouts)
{
    // Written beside the target and put in its place when complete: a file already there
    // stays as it was when the export fails.
    com::FileWriter file(path);
    auto fail = [&] { throw com::Error(com::Error::Failed, QStringLiteral("Zentrove.Report"), file.failureText()); };
    if (!file.open())
        fail();
    QPdfWriter w(&file);
    w.setResolution(1440);
    w.setTitle(doc.title);
    w.setCreator(QStringLiteral("Zentrove"));
    if (!doc.pages.empty())
        w.setPageLayout(pageLayoutOf(doc.pages.front()));
    else
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&w))
        fail();
    const int count = qMax(1, int(doc.pages.size()));
    const double dpiX = w.logicalDpiX(), dpiY = w.logicalDpiY();
    TextLayoutCache cache;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // A page of the previous page's paper keeps the layout already set.
            if (doc.pages[size_t(i)].size != doc.pages[size_t(i - 1)].size)
                w.setPageLayout(pageLayoutOf(doc.pages[size_t(i)]));
            w.newPage();
        }
        p.save();
        // QPdfWriter at 1440 dots per inch already paints in twips.
        scaleToTwips(p, dpiX, dpiY);
        paintPage(p, doc, i, layouts == TextLayouts::Cached ? &cache : nullptr);
        p.restore();
    }
    if (!p.end() || !file.commit())
        fail();
}

} // namespace zt::engine
