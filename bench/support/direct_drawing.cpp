/*
 * Paints a laid-out document straight to PDF with QPainter and times it, and measures what its
 * pages hold. drawDirect takes the page layout from the first page, then unpacks each page's items
 * while the clock is not being read and paints them in stored order. Pictures pass through a cache
 * that lives for one run. countItems and modelBytes only read the document, the first by item
 * kind, the second by memory.
 */
#include "bench/support/direct_drawing.h"

#include "platform/engine/painter.h"
#include "platform/engine/text_layout.h"

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextOption>

#include <variant>
#include <vector>

namespace zt::bench {

using namespace zt::engine;

ItemCounts countItems(const Document& doc)
{
    ItemCounts n;
    for (const Page& page : doc.pages)
        page.forEachItem([&n](const Item& item) {
            ++n.items;
            if (const auto* t = std::get_if<TextItem>(&item)) {
                // An empty text is counted apart, yet its background still counts: with backColor
                // 0 it raises both emptyTexts and textBackgrounds, as only a negative colour means
                // none.
                ++(t->text.isEmpty() ? n.emptyTexts : n.textItems);
                n.textBackgrounds += t->backColor >= 0;
            }
            else if (std::holds_alternative<LineItem>(item))
                ++n.lines;
            else if (std::holds_alternative<ShapeItem>(item))
                ++n.shapes;
            else
                ++n.pictures;
        });
    return n;
}

ModelBytes modelBytes(const Document& doc)
{
    ModelBytes m;
    for (const Page& page : doc.pages) {
        m.items += size_t(page.itemCount());
        m.storage += page.storageBytes() + sizeof(Page);
        // Capacity rather than size, so room reserved but not filled is included.
        m.slots += page.slots().capacity() * sizeof(Page::Slot);
        m.pool += page.textPool().capacity();
        m.styles += page.textStyles().size();
        for (int i = 0; i < page.itemCount(); ++i)
            if (page.kindAt(i) == ItemKind::Text) {
                ++m.textItems;
                const QString text = page.textAt(i);
                // Compares the same text in two encodings: four Arabic letters, a space and two
                // ASCII digits take 11 bytes in UTF-8 and 14 in UTF-16.
                m.utf8 += size_t(text.toUtf8().size());
                m.utf16 += size_t(text.size()) * 2;
            }
    }
    return m;
}

QPageLayout pageLayoutOf(const Page& page)
{
    QSizeF s = page.size;
    const bool landscape = s.width() > s.height();
    if (landscape)
        s.transpose();
    // Sizes come in twentieths of a point. The page size is given upright because QPageLayout
    // turns it for Landscape: 16838 by 11906 becomes 595.3 by 841.9 points, marked landscape.
    return QPageLayout(QPageSize(QSizeF(s.width() / 20.0, s.height() / 20.0), QPageSize::Point, QString(),
                                 QPageSize::FuzzyOrientationMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

namespace {

// Pictures decoded once each, however many pages show them (a document's logo).
struct Pictures {
    struct Entry {
        QByteArray data;
        QImage image;
    };
    std::vector<Entry> entries;
    // The returned reference holds only until the next call, since adding an entry may move the
    // others.
    const QImage& of(const QByteArray& data)
    {
        for (const Entry& e : entries)
            if (e.data.constData() == data.constData() || e.data == data)
                return e.image;
        // Data that cannot be decoded is kept as a null image, so it is not tried again;
        // drawDirect skips it.
        entries.push_back({data, QImage::fromData(data)});
        return entries.back().image;
    }
};

// Works in 1440 units an inch, so a pixel at 96 an inch is 15 units. For a 200 by 100 pixel image
// in a 6000 by 6000 rectangle, mode 1 fills the rectangle, mode 2 gives 6000 by 3000 centred in
// it, and other modes give 3000 by 1500 at its top left corner.
QRectF placed(const ImageItem& im, const QImage& img)
{
    if (im.sizeMode == 1)
        return im.rect;
    if (im.sizeMode == 2) {
        QRectF r(QPointF(), QSizeF(img.size()).scaled(im.rect.size(), Qt::KeepAspectRatio));
        r.moveCenter(im.rect.center());
        return r;
    }
    return QRectF(im.rect.topLeft(), QSizeF(img.width() * 15.0, img.height() * 15.0)); // 96 pixels an inch
}

} // namespace

qint64 drawDirect(const Document& doc, const QString& path, int pageLimit, DirectDrawing how)
{
    QElapsedTimer timer;
    qint64 ns = 0;
    timer.start();
    std::vector<QFont> fonts;
    for (const FontSpec& f : doc.fonts)
        fonts.push_back(fontFor(f));
    Pictures pictures;
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    QPdfWriter w(&file);
    // One painter unit becomes a twentieth of a point, so item coordinates are used unscaled.
    w.setResolution(1440);
    w.setTitle(doc.title);
    if (!doc.pages.empty())
        w.setPageLayout(pageLayoutOf(doc.pages.front()));
    QPainter p(&w);
    ns += timer.nsecsElapsed();
    const int count = qMin(pageLimit, int(doc.pages.size()));
    for (int i = 0; i < count; ++i) {
        // Unpacked before the clock restarts, so the result leaves out this cost.
        const std::vector<Item> items = doc.pages[size_t(i)].items();
        timer.restart();
        // The painter has already begun the first page; a call here for page 0 would leave a blank
        // one in front.
        if (i > 0)
            w.newPage();
        for (const Item& item : items) {
            if (const auto* t = std::get_if<TextItem>(&item)) {
                if (how.shapesAndPictures && t->backColor >= 0)
                    p.fillRect(t->rect, colorOf(std::uint32_t(t->backColor)));
                if (t->text.isEmpty())
                    continue;
                p.setFont(fonts[size_t(t->font)]);
                p.setPen(colorOf(t->foreColor));
                QTextOption opt(Qt::Alignment(alignmentFlags(t->hAlign, t->vAlign, false)));
                opt.setWrapMode(t->wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
                opt.setTextDirection(t->rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
                // The clip leaves a margin of 20 units, one point, on each side. Save and restore
                // keep it from narrowing what is drawn next.
                if (how.clipped) {
                    p.save();
                    p.setClipRect(t->rect.adjusted(-20, -20, 20, 20), Qt::IntersectClip);
                }
                p.drawText(t->rect, t->text, opt);
                if (how.clipped)
                    p.restore();
            } else if (const auto* l = std::get_if<LineItem>(&item)) {
                p.setPen(QPen(colorOf(l->color), l->width));
                p.drawLine(l->from, l->to);
            } else if (!how.shapesAndPictures) {
                // Texts and lines are handled above, so switching shapes and pictures off still
                // draws both.
                continue;
            } else if (const auto* s = std::get_if<ShapeItem>(&item)) {
                p.setPen(s->lineColor < 0 ? QPen(Qt::NoPen) : QPen(colorOf(std::uint32_t(s->lineColor)), s->lineWidth));
                p.setBrush(s->fillColor < 0 ? QBrush(Qt::NoBrush) : QBrush(colorOf(std::uint32_t(s->fillColor))));
                if (s->shape == 1)
                    p.drawEllipse(s->rect);
                else if (s->shape == 2)
                    p.drawRoundedRect(s->rect, 120, 120);
                else
                    p.drawRect(s->rect);
                p.setBrush(Qt::NoBrush);
            } else if (const auto* im = std::get_if<ImageItem>(&item)) {
                const QImage& img = pictures.of(im->data);
                if (!img.isNull())
                    p.drawImage(placed(*im, img), img);
            }
        }
        ns += timer.nsecsElapsed();
    }
    timer.restart();
    // Ending the painter writes the rest of the PDF into the file, so it must precede the commit,
    // which puts the finished file at its path.
    p.end();
    file.commit();
    ns += timer.nsecsElapsed();
    // Whole milliseconds, rounded down: 1,999,999 ns gives 1.
    return ns / 1000000;
}

} // namespace zt::bench
