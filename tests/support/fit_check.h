#pragma once
// What a reader sees on the rendered pages of a layout, checked for the tests that guard every
// layout: each text whole in its box, no text drawn over another, everything inside the page's
// margins (and those at least 4 mm), the lines of a wrapped text apart, no group header left at
// the foot of a page nor a group's total alone at the top of the next, every digit of a figure
// drawn, a design as wide as its paper allows, and texts drawn from their one layout as
// QPainter::drawText draws them. Each finding names the layout, the control
// and the page, so a failure reads like a bug report. A finding allowed on purpose is listed as
// an exception that names its reason.

#include "platform/engine/painter.h"
#include "platform/engine/report.h"
#include "platform/engine/text_cache.h"
#include "platform/engine/text_fit.h"
#include "platform/engine/text_layout.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace zt::test {

// The kinds of finding; a set of them is a bit mask.
enum Fit : unsigned {
    FitOverflow = 1u << 0,        // a text cut at its box
    FitOverlap = 1u << 1,         // a text drawn over another text
    FitMargin = 1u << 2,          // an item outside the page's margins, or a margin under 4 mm
    FitTouchingLines = 1u << 3,   // the lines of a wrapped text touch each other
    FitStrandedHeader = 1u << 4,  // a group header as the last thing on a page
    FitLostDigits = 1u << 5,      // a figure cut or wrapped
    FitPaper = 1u << 6,           // a design wider than its paper less its margins
    FitStrandedTotal = 1u << 7,   // a group footer alone at the top of a page, its rows before
    FitWrappedFigure = 1u << 8,   // a figure whole but on more than one line
    FitLaidOutDrawing = 1u << 9,  // a page drawn from the laid-out texts unlike drawText draws it
};
constexpr unsigned kEveryFit = 0x3FFu;

// The pages' own findings and the design's, by kind.
inline QString fitKindName(unsigned kind)
{
    switch (kind) {
    case FitOverflow: return QStringLiteral("cut");
    case FitOverlap: return QStringLiteral("over another text");
    case FitMargin: return QStringLiteral("outside the margins");
    case FitTouchingLines: return QStringLiteral("lines touching");
    case FitStrandedHeader: return QStringLiteral("header left at the page foot");
    case FitLostDigits: return QStringLiteral("digits lost");
    case FitPaper: return QStringLiteral("wider than the paper");
    case FitStrandedTotal: return QStringLiteral("total alone at the page top");
    case FitWrappedFigure: return QStringLiteral("figure wrapped");
    case FitLaidOutDrawing: return QStringLiteral("drawn unlike drawText");
    }
    return QStringLiteral("?");
}

// A finding allowed on purpose: its kinds (a mask), the control (a section's name for the
// header and total findings, the layout's name for the paper and margin settings) and why. An
// exception without a reason is itself a finding.
struct FitException {
    unsigned kinds = 0;
    QString control;
    QString reason;
};

struct FitFinding {
    unsigned kind = 0;
    QString control;
    int page = 0;             // 0-based; -1 for the design's own findings
    QString what;
    QString example;          // a text that shows it, when what does not quote one
};

struct FitReport {
    QString layout;
    std::vector<FitFinding> findings;

    int count(unsigned kinds = kEveryFit) const
    {
        return int(std::count_if(findings.begin(), findings.end(), [kinds](const FitFinding& f) { return (f.kind & kinds) != 0; }));
    }
    bool clean(unsigned kinds = kEveryFit) const { return count(kinds) == 0; }
    // One line per finding, the same finding on several pages once with its first page and
    // the number of pages: "layout / control (page 3; 185 pages): what".
    QStringList lines(unsigned kinds = kEveryFit) const
    {
        struct Seen {
            int first = 0;
            int pages = 0;
            int last = -2;
            size_t order = 0;
            QString example;
            int examples = 0;
        };
        std::map<std::tuple<QString, QString, unsigned>, Seen> seen;
        for (const FitFinding& f : findings) {
            if (!(f.kind & kinds))
                continue;
            auto [it, fresh] = seen.try_emplace({f.control, f.what, f.kind});
            if (fresh) {
                it->second.first = f.page;
                it->second.order = seen.size();
            }
            if (!f.example.isEmpty() && !it->second.example.contains(f.example) && ++it->second.examples <= 3)
                it->second.example += (it->second.example.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("«%1»").arg(f.example);
            if (it->second.last != f.page)
                ++it->second.pages;
            it->second.last = f.page;
        }
        std::vector<std::pair<size_t, QString>> out;
        for (const auto& [key, s] : seen) {
            QString where = s.first < 0 ? QString() : QStringLiteral(" (page %1%2)").arg(s.first + 1).arg(
                                                          s.pages > 1 ? QStringLiteral("; %1 pages").arg(s.pages) : QString());
            const QString example = s.example.isEmpty() ? QString()
                : QStringLiteral(" (%1%2)").arg(s.example, s.examples > 3 ? QStringLiteral(" and %1 more").arg(s.examples - 3) : QString());
            out.emplace_back(s.order, QStringLiteral("%1 / %2%3: [%4] %5%6")
                                          .arg(layout, std::get<0>(key), where, fitKindName(std::get<2>(key)), std::get<1>(key), example));
        }
        std::sort(out.begin(), out.end());
        QStringList lines;
        for (auto& [order, line] : out)
            lines << line;
        return lines;
    }
};

// The design control a rendered text came from when the run kept no origins: the label or
// field whose box, placed at the page's left margin, lies where the text lies (fields inset
// their text a little), or nullptr.
inline const engine::Control* controlOf(const engine::Report& layout, const engine::TextItem& t)
{
    const engine::Control* best = nullptr;
    double bestScore = 200; // twips
    auto& page = const_cast<engine::Report&>(layout).page();
    for (engine::Section* s : layout.sections()) {
        for (const auto& c : s->controls) {
            if (c->kind != engine::ControlKind::Label && c->kind != engine::ControlKind::Field)
                continue;
            const double score = std::abs(page.leftMargin + c->left - t.rect.left()) + std::abs(c->width - t.rect.width());
            const bool same = c->caption == t.text || c->text == t.text;
            if (score < bestScore || (same && score <= bestScore + 1)) {
                best = c.get();
                bestScore = score;
            }
        }
    }
    return best;
}

namespace fitdetail {

// Layouts checked here keep the origin of every item, so findings name the right control.
inline const bool kTracing = [] {
    engine::Report::setTraceItemOrigins(true);
    return true;
}();

// Room of 4 mm, in twips, that a printer needs on each side.
constexpr double kPrinterRoom = 4.0 / 25.4 * 1440;
// Whole twips: a twip is rounding, not a fault.
constexpr double kSlack = 1;

// Where a text's lines are drawn: the part of its box that its laid-out lines cover, placed
// by its alignment (the painter cuts what lies outside the box).
inline QRectF drawnExtent(const engine::TextItem& t, const engine::TextFit& fit)
{
    const QRectF& b = t.rect;
    const double w = std::min(fit.neededWidth, b.width());
    const double h = std::min(fit.neededHeight, b.height());
    double x = b.left();
    switch (t.hAlign) {
    case engine::HAlign::Left: x = b.left(); break;
    case engine::HAlign::Right: x = b.right() - w; break;
    case engine::HAlign::Center: x = b.center().x() - w / 2; break;
    case engine::HAlign::Justify: x = t.rightToLeft ? b.right() - w : b.left(); break;
    }
    double y = b.top();
    switch (t.vAlign) {
    case engine::VAlign::Top: y = b.top(); break;
    case engine::VAlign::Middle: y = b.center().y() - h / 2; break;
    case engine::VAlign::Bottom: y = b.bottom() - h; break;
    }
    return QRectF(x, y, w, h);
}

// The ink of each line of a wrapped text, from the top of its first line: what a reader sees
// of where one line ends and the next begins.
inline std::vector<QRectF> lineInk(const engine::FontSpec& spec, const engine::TextItem& t)
{
    std::vector<QRectF> ink;
    engine::forEachLine(spec, t.text, t.rect.width(), t.wordWrap, t.rightToLeft, [&](const QTextLine& line, const QString&) {
        QRectF r;
        for (const QGlyphRun& run : line.glyphRuns())
            r = r.united(run.boundingRect());
        if (!r.isEmpty())
            ink.push_back(r);
    });
    return ink;
}

} // namespace fitdetail

// Checks every page of a layout's rendered document; see the kinds above.
inline FitReport checkFit(const engine::Document& doc, const engine::Report& layout, const QString& layoutName,
                          const std::vector<FitException>& exceptions = {})
{
    using namespace engine;
    using namespace fitdetail;
    (void)kTracing;
    FitReport rep;
    rep.layout = layoutName;
    const PageSettings& ps = const_cast<Report&>(layout).page();
    const ItemOrigins& origins = layout.itemOrigins();
    bool traced = origins.size() == doc.pages.size();
    for (size_t p = 0; traced && p < doc.pages.size(); ++p)
        traced = int(origins[p].size()) == doc.pages[p].itemCount();

    auto allowed = [&](unsigned kind, const QString& control) {
        for (const FitException& e : exceptions)
            if ((e.kinds & kind) && e.control == control && !e.reason.trimmed().isEmpty())
                return true;
        return false;
    };
    auto find = [&](unsigned kind, const QString& control, int page, const QString& what, const QString& example = {}) {
        if (!allowed(kind, control))
            rep.findings.push_back({kind, control, page, what, example});
    };
    for (const FitException& e : exceptions)
        if (e.reason.trimmed().isEmpty())
            rep.findings.push_back({e.kinds, e.control, -1, QStringLiteral("an exception that names no reason"), {}});

    // The design against its paper.
    const QSizeF paper = ps.paperSizeTwips();
    const double between = paper.width() - ps.leftMargin - ps.rightMargin;
    if (layout.effectivePrintWidth() > between + kSlack)
        find(FitPaper, layoutName, -1,
             QStringLiteral("designed %1 twips wide; its paper (%2 × %3 twips) holds %4 between its margins")
                 .arg(layout.effectivePrintWidth()).arg(paper.width()).arg(paper.height()).arg(between));
    const struct { const char* side; double v; } margins[] = {
        {"left", ps.leftMargin}, {"right", ps.rightMargin}, {"top", ps.topMargin}, {"bottom", ps.bottomMargin}};
    for (const auto& m : margins)
        if (m.v + kSlack < kPrinterRoom)
            find(FitMargin, layoutName, -1,
                 QStringLiteral("the %1 margin is %2 twips, under the 4 mm (%3 twips) a printer needs")
                     .arg(QLatin1String(m.side)).arg(m.v).arg(std::ceil(kPrinterRoom)));

    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const Page& page = doc.pages[p];
        const int pg = int(p);
        const QRectF area(ps.leftMargin, ps.topMargin, page.size.width() - ps.leftMargin - ps.rightMargin,
                          page.size.height() - ps.topMargin - ps.bottomMargin);
        struct Text {
            int index;
            TextItem item;
            QRectF drawn;
            QString control;
            bool multiLine;
        };
        std::vector<Text> texts;
        auto nameOf = [&](int i, const TextItem* t) -> QString {
            if (traced) {
                const ItemOrigin& o = origins[p][size_t(i)];
                if (o.control)
                    return o.control->name;
                return o.section ? o.section->name : QStringLiteral("?");
            }
            const Control* c = t ? controlOf(layout, *t) : nullptr;
            return c ? c->name : QStringLiteral("?");
        };
        auto outside = [&](const QRectF& r, double slack) {
            QStringList sides;
            auto side = [&](double by, const char* name) {
                if (by > slack)
                    sides << QStringLiteral("%1 twips past the %2 margin").arg(std::ceil(by)).arg(QLatin1String(name));
            };
            side(area.left() - r.left(), "left");
            side(r.right() - area.right(), "right");
            side(area.top() - r.top(), "top");
            side(r.bottom() - area.bottom(), "bottom");
            return sides.join(QStringLiteral(", "));
        };

        for (int i = 0; i < page.itemCount(); ++i) {
            const Item it = page.item(i);
            if (const auto* t = std::get_if<TextItem>(&it)) {
                if (t->text.trimmed().isEmpty())
                    continue;
                const FontSpec font = t->font >= 0 && size_t(t->font) < doc.fonts.size() ? doc.fonts[size_t(t->font)] : FontSpec{};
                const TextFit fit = fitOf(font, *t);
                const QString name = nameOf(i, t);
                const double lineHeight = QFontMetricsF(fontFor(font)).height();
                const bool multi = fit.neededHeight > lineHeight * 1.5;
                const bool figure = isFigureText(t->text);
                if (figure && (!fit.fits || multi)) {
                    const QSizeF one = textExtent(font, t->text, 1e6, false, t->rightToLeft);
                    find(fit.fits ? FitWrappedFigure : FitLostDigits, name, pg,
                         QStringLiteral("the figure «%1» %2 (box %3 × %4 twips at %5 pt; on one line it needs %6)")
                             .arg(t->text, fit.fits ? QStringLiteral("wraps") : QStringLiteral("loses digits"))
                             .arg(t->rect.width()).arg(t->rect.height()).arg(font.pointSize).arg(std::ceil(one.width())));
                } else if (!fit.fits) {
                    const QSizeF one = textExtent(font, t->text, 1e6, false, t->rightToLeft);
                    find(FitOverflow, name, pg,
                         QStringLiteral("«%1» loses «%2» (box %3 × %4 twips; on one line it needs %5 × %6)")
                             .arg(t->text, fit.lost).arg(t->rect.width()).arg(t->rect.height())
                             .arg(std::ceil(one.width())).arg(std::ceil(one.height())));
                }
                const QRectF drawn = drawnExtent(*t, fit);
                if (const QString o = outside(drawn, kSlack); !o.isEmpty())
                    find(FitMargin, name, pg, QStringLiteral("a text reaches %1").arg(o), t->text);
                if (multi) {
                    const std::vector<QRectF> ink = lineInk(font, *t);
                    for (size_t l = 1; l < ink.size(); ++l)
                        if (ink[l - 1].bottom() >= ink[l].top()) {
                            find(FitTouchingLines, name, pg,
                                 QStringLiteral("the lines of «%1» touch: line %2 reaches %3 twips into line %4 (%5 pt, box %6 twips high)")
                                     .arg(t->text).arg(l).arg(std::ceil(ink[l - 1].bottom() - ink[l].top())).arg(l + 1)
                                     .arg(font.pointSize).arg(t->rect.height()));
                            break;
                        }
                }
                texts.push_back({i, *t, drawn, name, multi});
            } else if (const auto* l = std::get_if<LineItem>(&it)) {
                const double half = l->width / 2;
                const QRectF r = QRectF(l->from, l->to).normalized().adjusted(-half, -half, half, half);
                if (const QString o = outside(r, kSlack + half); !o.isEmpty())
                    find(FitMargin, nameOf(i, nullptr), pg, QStringLiteral("a line reaches %1").arg(o));
            } else if (const auto* s = std::get_if<ShapeItem>(&it)) {
                const double half = s->lineColor < 0 ? 0 : s->lineWidth / 2;
                if (const QString o = outside(s->rect, kSlack + half); !o.isEmpty())
                    find(FitMargin, nameOf(i, nullptr), pg, QStringLiteral("a box reaches %1").arg(o));
            } else if (const auto* im = std::get_if<ImageItem>(&it)) {
                if (const QString o = outside(im->rect, kSlack); !o.isEmpty())
                    find(FitMargin, nameOf(i, nullptr), pg, QStringLiteral("a picture reaches %1").arg(o));
            }
        }

        // Texts over texts, by where their lines are drawn.
        std::sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) { return a.drawn.top() < b.drawn.top(); });
        for (size_t a = 0; a < texts.size(); ++a) {
            for (size_t b = a + 1; b < texts.size() && texts[b].drawn.top() < texts[a].drawn.bottom() - kSlack; ++b) {
                const Text& x = texts[a];
                const Text& y = texts[b];
                if (x.item.rect == y.item.rect && x.item.text == y.item.text)
                    continue;
                const QRectF common = x.drawn.intersected(y.drawn);
                if (common.width() <= kSlack || common.height() <= kSlack)
                    continue;
                const Text& first = x.index < y.index ? x : y;
                const Text& second = x.index < y.index ? y : x;
                find(FitOverlap, second.control, pg,
                     QStringLiteral("«%1» is drawn over «%2» of %3 (%4 × %5 twips in common)")
                         .arg(second.item.text, first.item.text, first.control)
                         .arg(std::ceil(common.width())).arg(std::ceil(common.height())));
            }
        }

        // The body's first and last bands: a group header last, a group footer first.
        if (!traced)
            continue;
        const Section* last = nullptr;
        const Section* firstNonHeader = nullptr;
        for (int i = 0; i < page.itemCount(); ++i) {
            const Section* s = origins[p][size_t(i)].section;
            if (!s || s->kind == SectionKind::PageHeader || s->kind == SectionKind::PageFooter || s->kind == SectionKind::ReportHeader)
                continue;
            last = s;
            if (!firstNonHeader && s->kind != SectionKind::GroupHeader)
                firstNonHeader = s;
        }
        if (last && last->kind == SectionKind::GroupHeader && p + 1 < doc.pages.size())
            find(FitStrandedHeader, last->name, pg,
                 QStringLiteral("the group header is the last thing on the page, its first row on the next"));
        if (p > 0 && firstNonHeader && firstNonHeader->kind == SectionKind::GroupFooter)
            find(FitStrandedTotal, firstNonHeader->name, pg,
                 QStringLiteral("the group footer stands at the top of the page without a row of its group"));
    }
    // The painter draws each distinct text from one layout, kept from page to page: the first
    // pages and the last, drawn so and with every text laid out anew, are the same pixels.
    {
        auto drawn = [&](size_t p, TextLayoutCache* cache) {
            const QSizeF twips = doc.pages[p].size;
            QImage image(qMax(1, int(twips.width() / 15)), qMax(1, int(twips.height() / 15)), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            scaleToTwips(painter, 96, 96);
            paintPage(painter, doc, int(p), cache);
            painter.end();
            return image;
        };
        TextLayoutCache cache;
        std::vector<size_t> sample;
        for (size_t p = 0; p < doc.pages.size() && p < 3; ++p)
            sample.push_back(p);
        if (doc.pages.size() > 3)
            sample.push_back(doc.pages.size() - 1);
        // The text that differs, drawn alone on a page of its own.
        auto differing = [&](size_t p) {
            const Page& page = doc.pages[p];
            for (int i = 0; i < page.itemCount(); ++i) {
                if (page.kindAt(i) != ItemKind::Text)
                    continue;
                Document one;
                one.fonts = doc.fonts;
                one.pages.emplace_back(page.size);
                one.pages.back().add(page.item(i));
                auto alone = [&](TextLayoutCache* c) {
                    std::swap(const_cast<Document&>(doc).pages, one.pages);
                    const QImage image = drawn(0, c);
                    std::swap(const_cast<Document&>(doc).pages, one.pages);
                    return image;
                };
                TextLayoutCache fresh;
                if (alone(&fresh) != alone(nullptr))
                    return page.textAt(i);
            }
            return QString();
        };
        for (size_t p : sample)
            if (drawn(p, &cache) != drawn(p, nullptr))
                find(FitLaidOutDrawing, layoutName, int(p),
                     QStringLiteral("the page drawn from its laid-out texts differs from its texts drawn one by one"),
                     differing(p));
    }
    // ZT_FIT_LOG names a file that collects every finding of every layout checked, whatever
    // kinds the test itself holds the layout to: the list of what is left to mend.
    if (const QString log = qEnvironmentVariable("ZT_FIT_LOG"); !log.isEmpty()) {
        QFile f(log);
        if (f.open(QIODevice::Append | QIODevice::Text)) {
            QByteArray out = QStringLiteral("checked %1: %2 findings\n").arg(layoutName).arg(rep.findings.size()).toUtf8();
            for (const QString& l : rep.lines())
                out += l.toUtf8() + '\n';
            f.write(out);
        }
    }
    return rep;
}

// The lines of the kinds given (every kind unless told), for a test's expectation.
inline QStringList fitProblems(const engine::Document& doc, const engine::Report& layout, const QString& layoutName,
                               const std::vector<FitException>& exceptions = {}, unsigned kinds = kEveryFit)
{
    return checkFit(doc, layout, layoutName, exceptions).lines(kinds);
}

// The cut texts alone (and lost digits), as the layout tests have checked them from the first:
// one line per text that does not fit.
struct AllowedOverflow {
    QString control;          // the control's name
    QString reason;           // why its text may be cut
};

inline QStringList overflowReport(const engine::Document& doc, const engine::Report& layout, const QString& layoutName,
                                  const std::vector<AllowedOverflow>& allowed = {})
{
    std::vector<FitException> exceptions;
    for (const AllowedOverflow& a : allowed)
        exceptions.push_back({FitOverflow | FitLostDigits, a.control, a.reason});
    return checkFit(doc, layout, layoutName, exceptions).lines(FitOverflow | FitLostDigits);
}

} // namespace zt::test
