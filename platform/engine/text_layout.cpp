#include "platform/engine/text_layout.h"

#include "platform/controls/fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>


namespace zt::engine {

void ensureFontSubstitutions()
{
    controls::installFontSubstitutions();
}

namespace {

size_t hashOf(const FontSpec& f)
{
    return qHash(f.family.toLower()) ^ qHash(qint64(f.pointSize * 100)) ^ (f.bold ? 0x1000 : 0) ^
           (f.italic ? 0x2000 : 0) ^ (f.underline ? 0x4000 : 0) ^ (f.strikeOut ? 0x8000 : 0);
}

struct FontCache {
    QHash<size_t, std::vector<std::pair<FontSpec, QFont>>> map;
};

} // namespace

const QFont& fontFor(const FontSpec& spec)
{
    ensureFontSubstitutions();
    thread_local FontCache cache;
    auto& bucket = cache.map[hashOf(spec)];
    for (auto& [s, f] : bucket)
        if (s == spec)
            return f;
    // Bold Tahoma: the installed Tahoma has a regular face only (see fonts.h), and a bold
    // emboldened from it reads back from a PDF letter by letter; DejaVu Sans Bold stands in.
    const bool boldTahoma = spec.bold && spec.family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0
        && controls::tahomaFace() == QLatin1String("Tahoma");
    QFont f(boldTahoma ? QStringLiteral("DejaVu Sans") : spec.family);
    f.setPixelSize(qMax(1, qRound(spec.pointSize * 20)));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setStrikeOut(spec.strikeOut);
    // Geometry is in twips: hinting at that scale would distort the widths.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferAntialias));
    bucket.emplace_back(spec, f);
    return bucket.back().second;
}

int alignmentFlags(HAlign h, VAlign v, bool wordWrap)
{
    int flags = 0;
    switch (h) {
    case HAlign::Left: flags |= Qt::AlignLeft | Qt::AlignAbsolute; break;
    case HAlign::Center: flags |= Qt::AlignHCenter; break;
    case HAlign::Right: flags |= Qt::AlignRight | Qt::AlignAbsolute; break;
    case HAlign::Justify: flags |= Qt::AlignJustify; break;
    }
    switch (v) {
    case VAlign::Top: flags |= Qt::AlignTop; break;
    case VAlign::Middle: flags |= Qt::AlignVCenter; break;
    case VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

void forEachLine(const FontSpec& spec, const QString& text, double width, bool wordWrap, bool rightToLeft,
                 const std::function<void(const QTextLine&, const QString&)>& f)
{
    const QFont& font = fontFor(spec);
    const double leading = QFontMetricsF(font).leading();
    QString lines = text;
    lines.replace(u'\n', QChar::LineSeparator);
    QTextOption opt;
    opt.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    opt.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QTextLayout layout(lines, font);
    layout.setTextOption(opt);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wordWrap ? qMax(1.0, width) : 1e9);
        line.setPosition(QPointF(0, y));
        y += line.height() + leading;
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i)
        f(layout.lineAt(i), lines);
}

QSizeF textExtent(const FontSpec& spec, const QString& text, double width, bool wordWrap, bool rightToLeft)
{
    if (text.isEmpty())
        return {};
    double height = 0;
    double widest = 0;
    forEachLine(spec, text, width, wordWrap, rightToLeft, [&](const QTextLine& line, const QString&) {
        height = line.y() + line.height();
        widest = qMax(widest, line.naturalTextWidth());
    });
    return {widest, height};
}

bool isFigureText(const QString& text)
{
    bool digit = false;
    for (QChar ch : text) {
        if (ch.isDigit()) {
            digit = true;
            continue;
        }
        if (!QStringLiteral(" ,./-+()%\u066B\u066C\u060C").contains(ch))
            return false;
    }
    return digit;
}

FontSpec fontToFit(const FontSpec& spec, const QString& text, double width, bool rightToLeft, double floor)
{
    if (text.isEmpty() || spec.pointSize <= floor)
        return spec;
    // Whole twips are allowed half a twip of rounding, as the fit check allows them.
    const double room = width + 0.5;
    auto wide = [&](const FontSpec& f) { return textExtent(f, text, 1e9, false, rightToLeft).width(); };
    if (QFontMetricsF(fontFor(spec)).horizontalAdvance(text) <= room * 0.98 && wide(spec) <= room)
        return spec;
    const double need = wide(spec);
    if (need <= room)
        return spec;
    FontSpec f = spec;
    // Widths scale with the size (no hinting at twips); the quarter point below the proportion,
    // then down a quarter at a time where shaping rounds the other way.
    f.pointSize = qMax(floor, std::floor(spec.pointSize * width / need * 4) / 4);
    while (f.pointSize > floor && wide(f) > room)
        f.pointSize = qMax(floor, f.pointSize - 0.25);
    return f;
}

FontSpec fontToFitBox(const FontSpec& spec, const QString& text, double width, double height, bool rightToLeft, double floor)
{
    if (text.isEmpty() || spec.pointSize <= floor)
        return spec;
    const double room = height + 0.5;
    auto tall = [&](const FontSpec& f) { return textExtent(f, text, width, true, rightToLeft).height(); };
    const double need = tall(spec);
    if (need <= room)
        return spec;
    FontSpec f = spec;
    // The area a text takes goes with the square of its size; from the quarter point below
    // that proportion, down a quarter at a time where the lines break the other way.
    f.pointSize = qMax(floor, std::floor(spec.pointSize * std::sqrt(room / need) * 4) / 4);
    while (f.pointSize > floor && tall(f) > room)
        f.pointSize = qMax(floor, f.pointSize - 0.25);
    return f;
}

double measureTextHeight(const FontSpec& spec, const QString& text, double width, bool wordWrap, bool rightToLeft)
{
    if (text.isEmpty())
        return 0;
    QFontMetricsF fm(fontFor(spec));
    // A text that fits on one line never grows its box.
    if (!text.contains(u'\n') && fm.horizontalAdvance(text) <= width)
        return 0;
    // Whole twips, as the rendered page keeps its boxes, and never less than the lines need:
    // a box that holds its text is drawn without a clip.
    return std::ceil(textExtent(spec, text, width, wordWrap, rightToLeft).height());
}

} // namespace zt::engine
