#include "platform/engine/text_cache.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace zt::engine {

namespace {

// What a layout depends on besides the font: the text, the line width (a text that does not
// wrap is laid out on one unbounded line whatever its box) and the option's wrap mode,
// direction and justification.
struct Key {
    QString text;
    int font = 0;
    double width = 0;
    std::uint8_t flags = 0;    // 1 wraps, 2 right to left, 4 justified
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const
    {
        std::uint64_t w = 0;
        std::memcpy(&w, &k.width, sizeof w);
        return qHash(k.text) ^ qHash(w * 0x9E3779B97F4A7C15ull + std::uint64_t(k.font) * 31 + k.flags);
    }
};

// One line as drawText places it: its top (lines apart by the font's leading, each top on a
// whole unit), its bottom, the width its text takes, its advance and, for a right-to-left line
// that ends in blanks, the width of those blanks (drawn at its left end).
struct Line {
    double top = 0, bottom = 0, natural = 0, advance = 0, blanks = 0;
};

struct Entry {
    std::unique_ptr<QTextLayout> layout;   // null: the text is drawn by drawText itself
    std::vector<Line> lines;
    int page = 0;                          // the page that drew it last
};

// Characters that drawText replaces or treats apart before laying a text out (tabs, carriage
// returns, the separator of length variants): such a text is drawn by drawText itself.
bool drawnApart(const QString& text)
{
    for (QChar c : text)
        if (c == u'\t' || c == u'\r' || c == QChar(0x9c))
            return true;
    return false;
}

bool isBlank(QChar c) { return c == u' '; }

} // namespace

struct TextLayoutCache::Impl {
    std::unordered_map<Key, Entry, KeyHash> entries;
    int page = 0;
    long long hits = 0;

    // Past this many distinct texts a page's own texts are no longer kept for later pages.
    static constexpr int kMaxEntries = 20000;

    Entry make(const QFont& font, const Key& key, const QTextOption& option)
    {
        Entry e;
        e.page = page;
        if (drawnApart(key.text))
            return e;
        QString text = key.text;
        text.replace(u'\n', QChar::LineSeparator);
        QTextOption o = option;
        o.setAlignment((option.alignment() & Qt::AlignJustify) ? Qt::AlignJustify : Qt::AlignLeft);
        e.layout = std::make_unique<QTextLayout>(text, font);
        e.layout->setTextOption(o);
        e.layout->setCacheEnabled(true);
        const double leading = QFontMetricsF(font).leading();
        const double lineWidth = (key.flags & 1) ? std::max(0.0, key.width) : double(0x01000000);
        const bool rightToLeft = key.flags & 2;
        double height = -leading;
        e.layout->beginLayout();
        for (QTextLine l = e.layout->createLine(); l.isValid(); l = e.layout->createLine()) {
            l.setLineWidth(lineWidth);
            height += leading;
            height = std::ceil(height);
            l.setPosition(QPointF(0., height));
            Line line;
            line.top = height;
            height += l.ascent() + l.descent();
            line.bottom = height;
            e.lines.push_back(line);
        }
        e.layout->endLayout();
        for (int i = 0; i < e.layout->lineCount(); ++i) {
            const QTextLine l = e.layout->lineAt(i);
            // Blanks before a line broken by hand: drawText places that line by measures of
            // its own, so such a text is left to it.
            const int last = l.textStart() + l.textLength() - 1;
            if (rightToLeft && last > l.textStart() && text[last] == QChar::LineSeparator && isBlank(text[last - 1])) {
                e.layout.reset();
                e.lines.clear();
                return e;
            }
            Line& line = e.lines[size_t(i)];
            line.natural = l.naturalTextWidth();
            line.advance = l.horizontalAdvance();
            // Blanks that end a right-to-left line outside its width (where it wraps, or at the
            // text's end where they do not fit) lie at its left end, outside its advance;
            // drawText keeps them inside the box. Blanks at the end that fit are part of the
            // line (a cursor before them stands apart from one after them).
            if (rightToLeft && !(o.flags() & QTextOption::IncludeTrailingSpaces)) {
                const int start = l.textStart();
                const int end = start + l.textLength();
                int k = end;
                while (k > start && isBlank(text[k - 1]))
                    --k;
                int before = k, after = end;
                const bool wrapped = i + 1 < e.layout->lineCount();
                if (k < end && (wrapped || l.cursorToX(&before) == l.cursorToX(&after)))
                    line.blanks = (end - k) * QFontMetricsF(font).horizontalAdvance(u' ');
            }
        }
        return e;
    }
};

TextLayoutCache::TextLayoutCache() : d(std::make_unique<Impl>()) {}
TextLayoutCache::~TextLayoutCache() = default;

void TextLayoutCache::draw(QPainter& p, int fontKey, const QRectF& r, const QString& text, const QTextOption& option)
{
    if (text.isEmpty() || p.pen().style() == Qt::NoPen)
        return;
    const bool wraps = option.wrapMode() != QTextOption::NoWrap;
    Key key{text, fontKey, wraps ? r.width() : 0.0,
            std::uint8_t((wraps ? 1 : 0) | (option.textDirection() == Qt::RightToLeft ? 2 : 0) |
                         ((option.alignment() & Qt::AlignJustify) ? 4 : 0))};
    auto it = d->entries.find(key);
    if (it == d->entries.end()) {
        Entry made = d->make(p.font(), key, option);
        it = d->entries.emplace(std::move(key), std::move(made)).first;
    } else {
        ++d->hits;
    }
    Entry& e = it->second;
    e.page = d->page;
    if (!e.layout) {
        p.drawText(r, text, option);
        return;
    }

    // The lines drawText lays out: up to the first that reaches the box's foot.
    size_t count = 0;
    double height = 0, width = 0;
    for (const Line& line : e.lines) {
        ++count;
        height = line.bottom;
        width = std::max(width, line.natural);
        if (height >= r.height())
            break;
    }
    // Horizontal flags are visual here (left and right are absolute, or centre, or justify).
    const Qt::Alignment align = option.alignment();
    const bool right = (align & Qt::AlignRight) && !(align & Qt::AlignJustify);
    const bool centre = align & Qt::AlignHCenter;
    double yoff = 0, xoff = 0;
    if (align & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (align & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    if (right)
        xoff = r.width() - width;
    else if (centre)
        xoff = (r.width() - width) / 2;
    const QRectF bounds(r.x() + xoff, r.y() + yoff, width, height);
    const bool clip = !r.contains(bounds);
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    for (size_t i = 0; i < count; ++i) {
        const Line& line = e.lines[i];
        xoff = 0;
        if (right)
            xoff = r.width() - line.advance - line.blanks;
        else if (centre)
            xoff = (r.width() - line.advance) / 2;
        e.layout->lineAt(int(i)).draw(&p, QPointF(r.x() + xoff, r.y() + yoff));
    }
    if (clip)
        p.restore();
}

void TextLayoutCache::endPage()
{
    const int keepFrom = d->page;   // the page ending and the one before it (drawn as page - 1)
    ++d->page;
    const bool full = d->entries.size() > Impl::kMaxEntries;
    for (auto it = d->entries.begin(); it != d->entries.end();) {
        if (it->second.page < keepFrom - 1 || (full && it->second.page < keepFrom))
            it = d->entries.erase(it);
        else
            ++it;
    }
}

void TextLayoutCache::clear()
{
    d->entries.clear();
}

int TextLayoutCache::size() const { return int(d->entries.size()); }
long long TextLayoutCache::hits() const { return d->hits; }

} // namespace zt::engine
