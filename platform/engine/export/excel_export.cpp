#include "platform/engine/export/exports.h"

#include "platform/engine/export/visual_lines.h"
#include "platform/engine/export/xls_writer.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zt::engine {
namespace {

// A printed number that a cell can hold without changing what it shows: ASCII digits, an
// optional minus, digit groups of three separated by "," throughout or not at all, an optional
// point followed by digits, no leading zero before other integer digits, at most 15 significant
// digits. The cell format rebuilt from the text's own shape ("#,##0.00", "0.000", ...) shows
// exactly the printed text again. Everything else stays text: dates such as "02/01/15", codes
// with leading zeros, "1,234/5", Persian digits, amounts in parentheses, a bare trailing point.
struct NumericText {
    double value;
    QString format;
};

std::optional<NumericText> numericText(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^(-?)(\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    const bool grouped = whole.contains(u',');
    whole.remove(u',');
    const QString frac = m.captured(3);
    if (whole.size() > 1 && whole.startsWith(u'0'))
        return std::nullopt;
    QString significant = whole + frac;
    while (significant.startsWith(u'0'))
        significant.remove(0, 1);
    if (significant.size() > 15)
        return std::nullopt;
    if (m.captured(1) == u"-" && significant.isEmpty())
        return std::nullopt;   // "-0" shows a sign no number keeps
    bool ok = false;
    const double value = (m.captured(1) + whole + (frac.isEmpty() ? QString() : u'.' + frac)).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    QString format = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (!frac.isEmpty())
        format += u'.' + QString(frac.size(), u'0');
    return NumericText{value, format};
}

// Columns: the distinct alignment positions of all text items, close ones (within `tolerance`
// twips) taken together, ordered as the document reads.
class Columns {
public:
    Columns(const Document& doc)
    {
        std::vector<double> anchors;
        for (const Page& page : doc.pages)
            page.forEachItem([&anchors](const Item& item) {
                if (const auto* t = std::get_if<TextItem>(&item))
                    if (!t->text.trimmed().isEmpty())
                        anchors.push_back(exporting::anchorOf(*t));
            });
        std::sort(anchors.begin(), anchors.end());
        // Close positions belong to one column; a widening tolerance keeps to 256 columns.
        for (double tolerance = 45;; tolerance *= 2) {
            starts_.clear();
            for (double a : anchors)
                if (starts_.empty() || a - starts_.back() > tolerance)
                    starts_.push_back(a);
            if (starts_.size() <= size_t(xls::Sheet::MaxColumns))
                break;
        }
        rightToLeft_ = doc.rightToLeft;
    }

    int count() const { return int(starts_.size()); }

    // Distance from a column's position to the next one in reading order (0 for the last).
    double gapAfter(int column) const
    {
        const int ascending = rightToLeft_ ? count() - 1 - column : column;
        const int next = rightToLeft_ ? ascending - 1 : ascending + 1;
        if (next < 0 || next >= count())
            return 0;
        return std::abs(starts_[size_t(ascending)] - starts_[size_t(next)]);
    }

    int of(const TextItem& item) const
    {
        const double a = exporting::anchorOf(item);
        auto it = std::upper_bound(starts_.begin(), starts_.end(), a);
        const int ascending = std::max(0, int(it - starts_.begin()) - 1);
        return rightToLeft_ ? count() - 1 - ascending : ascending;
    }

private:
    std::vector<double> starts_;
    bool rightToLeft_ = true;
};

xls::HAlign hAlignOf(HAlign a)
{
    switch (a) {
    case HAlign::Left: return xls::HAlign::Left;
    case HAlign::Center: return xls::HAlign::Center;
    case HAlign::Right: return xls::HAlign::Right;
    case HAlign::Justify: break;
    }
    return xls::HAlign::General;
}

} // namespace

void exportXls(const Document& document, const QString& path)
{
    xls::Workbook book;
    const Columns columns(document);
    const QString sheetName = document.title.trimmed().isEmpty() ? QStringLiteral("گزارش")
                                                                 : document.title.trimmed();
    auto newSheet = [&]() -> xls::Sheet& {
        xls::Sheet& s = book.addSheet(sheetName);
        s.setRightToLeft(document.rightToLeft);
        return s;
    };
    xls::Sheet* sheet = &newSheet();
    std::vector<std::vector<double>> widths(columns.count());
    int row = 0;

    for (const Page& page : document.pages) {
        for (const exporting::VisualLine& line : exporting::visualLines(page, document.rightToLeft)) {
            if (row == xls::Sheet::MaxRows) {   // nothing is dropped: the rows go on on a new sheet
                sheet = &newSheet();
                row = 0;
            }
            // Items of one line that fall into one column share its cell, in reading order.
            std::map<int, std::vector<const TextItem*>> cells;
            for (const TextItem& item : line.items)
                cells[columns.of(item)].push_back(&item);
            for (const auto& [col, items] : cells) {
                const TextItem& first = *items.front();
                QStringList parts;
                for (const TextItem* item : items)
                    parts << item->text;
                const QString text = parts.join(u' ');

                xls::CellStyle style;
                const FontSpec font = first.font >= 0 && size_t(first.font) < document.fonts.size()
                                          ? document.fonts[size_t(first.font)]
                                          : FontSpec{};
                style.font.family = font.family;
                style.font.pointSize = font.pointSize;
                style.font.bold = font.bold;
                style.font.italic = font.italic;
                style.font.underline = font.underline;
                style.font.strikeOut = font.strikeOut;
                style.font.color = first.foreColor == 0 ? -1 : std::int64_t(first.foreColor);
                style.fill = first.backColor;
                style.hAlign = hAlignOf(first.hAlign);
                style.rightToLeft = first.rightToLeft;
                style.wrap = text.contains(u'\n');

                const std::optional<NumericText> number =
                    items.size() == 1 ? numericText(text.trimmed()) : std::nullopt;
                if (number) {
                    style.numberFormat = number->format;
                    sheet->setNumber(row, col, number->value, book.addStyle(style));
                } else {
                    sheet->setText(row, col, text, book.addStyle(style));
                }
                for (const TextItem* item : items)
                    widths[size_t(col)].push_back(item->rect.width());
            }
            ++row;
        }
    }

    // Column widths, in characters of about 105 twips: the middle width of the column's items,
    // but no wider than the distance to the next column (at least 600 twips), so that a title
    // centred over the page does not widen the column it falls into: its text runs on over
    // the empty cells beside it.
    for (int c = 0; c < columns.count(); ++c) {
        std::vector<double>& w = widths[size_t(c)];
        if (w.empty())
            continue;
        std::nth_element(w.begin(), w.begin() + w.size() / 2, w.end());
        double twips = w[w.size() / 2];
        if (const double gap = columns.gapAfter(c); gap > 0)
            twips = std::min(twips, std::max(gap, 600.0));
        for (int s = 0; s < book.sheetCount(); ++s)
            book.sheet(s).setColumnWidth(c, std::clamp(twips / 105.0, 2.0, 100.0));
    }
    book.save(path);
}

} // namespace zt::engine
