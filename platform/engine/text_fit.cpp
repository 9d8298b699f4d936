/*
 * Finds rendered texts that do not fit their boxes by laying each one out again and comparing its
 * extent with the box, in twips. The document walk hands each non-empty text to fitOf, which
 * measures first. Only a text that fails is laid out a second time, to collect the words on the
 * lines below the box.
 */
#include "platform/engine/text_fit.h"

#include "platform/engine/text_layout.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace zt::engine {

namespace {

// Geometry is kept in whole twips: half a twip is rounding, not overflow.
constexpr double kRounding = 0.5;

// The words on the lines that fall below a box of the given height.
QString lostBelow(const FontSpec& spec, const TextItem& item)
{
    QStringList lost;
    forEachLine(spec, item.text, item.rect.width(), item.wordWrap, item.rightToLeft, [&](const QTextLine& line, const QString& text) {
        // A line counts as lost once its foot passes the box by more than the rounding, so a line
        // cut partway is reported whole. A text that is merely too wide gives no words here,
        // though it does not fit.
        if (line.y() + line.height() > item.rect.height() + kRounding)
            lost << text.mid(line.textStart(), line.textLength()).trimmed();
    });
    return lost.join(u' ').replace(QChar::LineSeparator, u' ').simplified();
}

} // namespace

TextFit fitOf(const FontSpec& font, const TextItem& item)
{
    TextFit fit;
    if (item.text.isEmpty())
        return fit;
    const QSizeF need = textExtent(font, item.text, item.rect.width(), item.wordWrap, item.rightToLeft);
    fit.neededWidth = need.width();
    fit.neededHeight = need.height();
    fit.fits = fit.neededWidth <= item.rect.width() + kRounding && fit.neededHeight <= item.rect.height() + kRounding;
    if (!fit.fits)
        fit.lost = lostBelow(font, item);
    return fit;
}

std::vector<Overflow> overflowingTexts(const Document& doc)
{
    std::vector<Overflow> out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const Page& page = doc.pages[p];
        for (int i = 0; i < page.itemCount(); ++i) {
            if (page.kindAt(i) != ItemKind::Text)
                continue;
            const TextItem t = std::get<TextItem>(page.item(i));
            if (t.text.isEmpty())
                continue;
            // An index outside the document's font table falls back to a default FontSpec instead
            // of reading past the table.
            const FontSpec font = t.font >= 0 && size_t(t.font) < doc.fonts.size() ? doc.fonts[size_t(t.font)] : FontSpec{};
            TextFit fit = fitOf(font, t);
            if (!fit.fits)
                out.push_back({int(p), i, t, std::move(fit)});
        }
    }
    return out;
}

} // namespace zt::engine
