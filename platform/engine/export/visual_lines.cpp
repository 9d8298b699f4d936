/*
 * Arranges the text items of a page into lines for the text-like exports, and reduces item text to
 * a single line. visualLines sorts items by vertical middle to form the lines, then sorts each
 * line sideways. flatText relies on charKind to tell plain characters from those it blanks.
 */
#include "platform/engine/export/visual_lines.h"

#include <algorithm>
#include <cmath>

namespace zt::engine::exporting {

std::vector<VisualLine> visualLines(const Page& page, bool rightToLeft)
{
    std::vector<TextItem> decoded;
    page.forEachItem([&decoded](const Item& item) {
        if (const auto* t = std::get_if<TextItem>(&item))
            if (!t->text.trimmed().isEmpty())
                decoded.push_back(*t);
    });
    // The pointers stay valid because decoded does not grow after this point.
    std::vector<const TextItem*> texts;
    texts.reserve(decoded.size());
    for (const TextItem& t : decoded)
        texts.push_back(&t);
    std::stable_sort(texts.begin(), texts.end(), [](const TextItem* a, const TextItem* b) {
        return a->rect.center().y() < b->rect.center().y();
    });

    std::vector<VisualLine> lines;
    const TextItem* first = nullptr;
    for (const TextItem* t : texts) {
        if (first) {
            // Half the smaller height counts only above 15: heights 20 and 40 give 15, heights 40
            // and 60 give 20. Measuring from the first item keeps a line from drifting: with
            // heights of 20, middles at 100, 112 and 124 make two lines, as 124 lies 24 from the
            // first.
            const double tolerance =
                std::max(15.0, std::min(first->rect.height(), t->rect.height()) / 2);
            if (t->rect.center().y() - first->rect.center().y() <= tolerance) {
                VisualLine& line = lines.back();
                line.items.push_back(*t);
                line.top = std::min(line.top, t->rect.top());
                line.bottom = std::max(line.bottom, t->rect.bottom());
                continue;
            }
        }
        first = t;
        lines.push_back({t->rect.top(), t->rect.bottom(), {*t}});
    }
    for (VisualLine& line : lines) {
        // Of items sharing the leading edge the narrower comes first, in both directions.
        std::stable_sort(line.items.begin(), line.items.end(),
                         [rightToLeft](const TextItem& a, const TextItem& b) {
                             if (rightToLeft)
                                 return a.rect.right() > b.rect.right()
                                        || (a.rect.right() == b.rect.right()
                                            && a.rect.left() > b.rect.left());
                             return a.rect.left() < b.rect.left()
                                    || (a.rect.left() == b.rect.left()
                                        && a.rect.right() < b.rect.right());
                         });
    }
    return lines;
}

double anchorOf(const TextItem& item)
{
    switch (item.hAlign) {
    case HAlign::Right: return item.rect.right();
    case HAlign::Left: return item.rect.left();
    case HAlign::Center: return item.rect.center().x();
    case HAlign::Justify: break;
    }
    return item.rightToLeft ? item.rect.right() : item.rect.left();
}

CharKind charKind(char16_t c)
{
    switch (c) {
    case u'\t': return CharKind::Tab;
    case u'\n': case u'\r': case u'\v': case u'\f': case 0x0085: case 0x2028: case 0x2029:
        return CharKind::Break;
    default:
        break;
    }
    // Surrogate halves are not controls, so a character stored as a pair passes as two Plain
    // units.
    return QChar::category(char32_t(c)) == QChar::Other_Control ? CharKind::Control : CharKind::Plain;
}

QString flatText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (charKind(c.unicode()) == CharKind::Plain) {
            out += c;
            continue;
        }
        // Skipping the LF turns "a\r\nb" into "a b", while "a\n\nb" keeps two blanks.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        out += u' ';
    }
    return out;
}

} // namespace zt::engine::exporting
