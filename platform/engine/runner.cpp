// The run: walks the rows, breaks groups, formats and prints sections, fills pages.

#include "platform/com/variant.h"
#include "platform/engine/preview.h"
#include "platform/engine/report.h"
#include "platform/engine/text_layout.h"
#include "platform/engine/value_text.h"

#include <QCoreApplication>

#include <algorithm>
#include <tuple>
#include <type_traits>

namespace zt::engine {

namespace {

bool sameKey(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid() || com::isNull(a), bn = !b.isValid() || com::isNull(b);
    if (an || bn)
        return an == bn;
    if (a.metaType() == b.metaType() && a == b)
        return true;
    return plainText(a) == plainText(b);
}

} // namespace

class Runner {
public:
    // The runner keeps its document alive: a handler or the preview may put other pages in
    // the layout's place while the run goes on.
    explicit Runner(Report& r) : r_(r), data_(r.data_), hold_(r.document_), doc_(*hold_) {}

    void go();

private:
    struct Group {
        Section* header = nullptr;
        Section* footer = nullptr;
        int column = -1;
        QString columnName;
        bool resolved = false;
        bool open = false;
        bool headerPrinted = false;
        // The colours of the header's controls as it was formatted: a header repeated at the
        // top of a later page prints in them, not in what the rows since have set.
        std::vector<std::pair<std::uint32_t, std::int64_t>> headerColours;
    };

    // cursor
    const DataSource& ds() const { return *data_.data_; }
    bool stopped() const { return r_.stopRequested_; }

    int keyColumn(Group& g);
    void bind(Section& s);
    void fillSummaries(Section& s);
    void accumulate();
    void resetSummaries(int groupIndex);
    QVariant summaryValue(const Control& c) const;

    void printSection(Section* s, bool body = true);
    // A section's height as it will print, and each control's (can-grow) height.
    struct Measured {
        double height = 0;
        std::vector<double> heights;
        std::vector<double> shifts;   // how far each control moves down, below a grown one; empty: none
    };
    Measured measure(const Section& s) const;
    void render(const Section& s, double y, const Measured& m);
    void openPage(bool deferHeader = false);
    void printPageHeader();
    void closePage();
    void ensurePage();
    void breakPage() { if (pageOpen_) closePage(); }
    void repeatHeaders();
    void raise(const std::function<void()>& f) { if (f) f(); }
    void keepRoomFor(Section& header, int groupIndex);
    void yieldToEvents();
    void add(Page& page, const Item& item, const Section& s, const Control* c);

    // What stands at the foot of the page and goes to the next page with the section that
    // follows it when that section does not fit: the group headers printed since the last
    // body section (kept with their first detail), and the last detail row with the headers
    // just above it (kept with a footer that keeps its rows).
    struct Tail {
        bool active = false;
        int item = 0;                 // the first item of the tail on the page
        double y = 0;                 // where it starts
        size_t contents = 0;          // contents entries made since it started
        std::vector<int> headers;     // the groups whose headers it holds
    };
    void startTail(Tail& t, int item, double y);
    // Breaks the page for s; when a tail with content above it on the page goes with s, it is
    // taken off this page and printed again at the top of the next.
    void breakFor(const Section& s);
    void noteBody(const Section& s, int item, double y);

    Report& r_;
    DataControl& data_;
    std::shared_ptr<Document> hold_;
    Document& doc_;
    std::vector<Group> groups_;
    std::vector<Control*> summaries_;
    std::vector<int> summaryGroup_;   // group index per summary, -1 whole report

    bool pageOpen_ = false;
    bool bodyHasContent_ = false;
    double y_ = 0, bodyBottom_ = 0, pageHeight_ = 0, left_ = 0;
    int phBegin_ = 0, phEnd_ = 0;
    double phY_ = 0, phH_ = 0;
    bool phPrinted_ = false;
    QSizeF paper_;
    ItemOrigins* origins_ = nullptr;  // the layout's, while tracing
    double bodyTop_ = 0;              // where this page's body starts (below its headers)
    Tail headers_, lastRow_;
    bool pageFooterSums_ = false;     // a page footer with running totals: rows never move back
};

void Runner::add(Page& page, const Item& item, const Section& s, const Control* c)
{
    page.add(item);
    if (origins_)
        origins_->back().push_back(ItemOrigin{&s, c});
}

void Runner::startTail(Tail& t, int item, double y)
{
    t.active = true;
    t.item = item;
    t.y = y;
    t.contents = doc_.contents.size();
    t.headers.clear();
}

void Runner::noteBody(const Section& s, int item, double y)
{
    switch (s.kind) {
    case SectionKind::GroupHeader: {
        int g = 0;
        while (size_t(g) < groups_.size() && groups_[size_t(g)].header != &s)
            ++g;
        if (!headers_.active && s.keepWithFirstDetail)
            startTail(headers_, item, y);
        if (headers_.active)
            headers_.headers.push_back(g);
        lastRow_.active = false;
        break;
    }
    case SectionKind::Detail:
        // The row, and the headers just above it, go with a footer that keeps its rows.
        if (headers_.active)
            lastRow_ = headers_;
        else
            startTail(lastRow_, item, y);
        headers_.active = false;
        break;
    case SectionKind::GroupFooter:
        // An outer footer that keeps its rows takes the inner footer with them.
        if (!s.keepWithLastDetail)
            lastRow_.active = false;
        headers_.active = false;
        break;
    default:
        headers_.active = lastRow_.active = false;
        break;
    }
}

void Runner::breakFor(const Section& s)
{
    Tail* t = nullptr;
    if (headers_.active && (s.kind == SectionKind::Detail || s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter))
        t = &headers_;
    else if (lastRow_.active && s.kind == SectionKind::GroupFooter && s.keepWithLastDetail && !pageFooterSums_)
        t = &lastRow_;
    Page* old = pageOpen_ ? &doc_.pages.back() : nullptr;
    // Nothing to gain when the tail is all the page's body holds.
    if (!t || !old || t->y <= bodyTop_ + 0.5 || t->item >= old->itemCount()) {
        headers_.active = lastRow_.active = false;
        breakPage();
        ensurePage();
        return;
    }
    const Tail tail = *t;
    headers_.active = lastRow_.active = false;
    std::vector<Item> moved;
    moved.reserve(size_t(old->itemCount() - tail.item));
    for (int i = tail.item; i < old->itemCount(); ++i)
        moved.push_back(old->item(i));
    std::vector<ItemOrigin> movedFrom;
    if (origins_) {
        auto& o = origins_->back();
        movedFrom.assign(o.begin() + tail.item, o.end());
        o.erase(o.begin() + tail.item, o.end());
    }
    old->erase(tail.item, old->itemCount());
    const double height = y_ - tail.y;
    // The headers that move are printed once, where they move to, not repeated there as well.
    for (int g : tail.headers)
        groups_[size_t(g)].headerPrinted = false;
    breakPage();
    ensurePage();
    for (int g : tail.headers)
        groups_[size_t(g)].headerPrinted = true;
    const double dy = y_ - tail.y;
    Page& page = doc_.pages.back();
    const int first = page.itemCount();
    for (size_t i = 0; i < moved.size(); ++i) {
        Item& it = moved[i];
        std::visit([dy](auto& x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, LineItem>) {
                x.from.ry() += dy;
                x.to.ry() += dy;
            } else {
                x.rect.translate(0, dy);
            }
        }, it);
        page.add(it);
        if (origins_)
            origins_->back().push_back(movedFrom[i]);
    }
    for (size_t c = tail.contents; c < doc_.contents.size(); ++c)
        doc_.contents[c].page = int(doc_.pages.size()) - 1;
    const double top = y_;
    y_ += height;
    bodyHasContent_ = true;
    // What moved is the tail of the new page as it was of the old one.
    if (t == &headers_) {
        headers_ = tail;
        headers_.item = first;
        headers_.y = top;
    } else {
        lastRow_ = tail;
        lastRow_.item = first;
        lastRow_.y = top;
    }
}

int Runner::keyColumn(Group& g)
{
    if (!g.resolved || g.columnName != g.header->groupColumn) {
        g.columnName = g.header->groupColumn;
        g.column = g.columnName.isEmpty() ? -1 : ds().columnIndex(g.columnName);
        g.resolved = true;
    }
    return g.column;
}

void Runner::bind(Section& s)
{
    const int row = data_.row_;
    const bool atRow = row >= 0 && row < ds().rowCount();
    for (auto& up : s.controls) {
        Control& c = *up;
        if (c.dataField.isEmpty() || c.summaryFunc != SummaryFunc::None)
            continue;
        if (c.kind != ControlKind::Field && c.kind != ControlKind::CheckBox)
            continue;
        if (c.boundSource != data_.data_.get() || c.boundName != c.dataField) {
            c.boundSource = data_.data_.get();
            c.boundName = c.dataField;
            c.boundColumn = ds().columnIndex(c.dataField);
        }
        if (c.boundColumn < 0 || !atRow) {
            // A column the result does not have leaves the field empty.
            c.dataValue = QVariant();
            c.text.clear();
            c.checked = false;
            continue;
        }
        c.setValue(ds().value(row, c.boundColumn));
    }
}

QVariant Runner::summaryValue(const Control& c) const
{
    switch (c.summaryFunc) {
    case SummaryFunc::Count:
        return QVariant::fromValue(qlonglong(c.accN));
    case SummaryFunc::Average:
        return c.accN ? QVariant(c.accD / double(c.accN)) : com::null();
    case SummaryFunc::Min:
    case SummaryFunc::Max:
        return c.accAny ? QVariant(c.accD) : com::null();
    default:
        if (c.accExact)
            return QVariant::fromValue(com::Currency::fromRaw(c.accC));
        return QVariant(c.accD);
    }
}

void Runner::fillSummaries(Section& s)
{
    for (auto& up : s.controls) {
        Control& c = *up;
        if (c.summaryFunc == SummaryFunc::None)
            continue;
        QVariant v = summaryValue(c);
        // An exact sum of whole numbers shows as a whole number.
        if (com::isCurrency(v) && v.value<com::Currency>().raw() % com::Currency::Scale == 0)
            v = QVariant::fromValue(qlonglong(v.value<com::Currency>().wholePart()));
        c.setValue(v);
    }
}

void Runner::accumulate()
{
    const int row = data_.row_;
    for (Control* c : summaries_) {
        if (c->boundSource != data_.data_.get() || c->boundName != c->dataField) {
            c->boundSource = data_.data_.get();
            c->boundName = c->dataField;
            c->boundColumn = ds().columnIndex(c->dataField);
        }
        if (c->boundColumn < 0)
            continue;
        const QVariant v = ds().value(row, c->boundColumn);
        const bool isNull = !v.isValid() || com::isNull(v);
        if (c->summaryFunc == SummaryFunc::Count) {
            if (!isNull)
                ++c->accN;
            continue;
        }
        // Null counts as 0.
        const double d = isNull ? 0.0 : numberOf(v).value_or(0.0);
        if (c->summaryFunc == SummaryFunc::Min || c->summaryFunc == SummaryFunc::Max) {
            if (isNull)
                continue;
            if (!c->accAny || (c->summaryFunc == SummaryFunc::Min ? d < c->accD : d > c->accD))
                c->accD = d;
            c->accAny = true;
            continue;
        }
        c->accD += d;
        if (!isNull)
            ++c->accN;
        if (c->accExact && !isNull) {
            // The exact sum is kept in ten-thousandths while it stays in range; a sum past
            // the Currency range (rial totals of 15 digits and more) goes on as a double,
            // exact for whole rials up to 9,007,199,254,740,992, instead of wrapping round.
            std::int64_t raw = 0;
            bool exact = true;
            if (com::isCurrency(v)) {
                raw = v.value<com::Currency>().raw();
            } else if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong ||
                       v.metaType().id() == QMetaType::Short || v.metaType().id() == QMetaType::UInt) {
                exact = !__builtin_mul_overflow(std::int64_t(v.toLongLong()), std::int64_t(com::Currency::Scale), &raw);
            } else if (auto cur = com::Currency::fromDouble(d); cur && cur->toDouble() == d) {
                raw = cur->raw();
            } else {
                exact = false;
            }
            c->accExact = exact && !__builtin_add_overflow(c->accC, raw, &c->accC);
        }
    }
}

void Runner::resetSummaries(int groupIndex)
{
    for (size_t i = 0; i < summaries_.size(); ++i) {
        if (summaryGroup_[i] != groupIndex)
            continue;
        Control* c = summaries_[i];
        c->accD = 0;
        c->accC = 0;
        c->accExact = true;
        c->accN = 0;
        c->accAny = false;
    }
}

Runner::Measured Runner::measure(const Section& s) const
{
    Measured m;
    m.heights.assign(s.controls.size(), 0);
    double h = s.height;
    bool grew = false;
    for (size_t i = 0; i < s.controls.size(); ++i) {
        const Control& c = *s.controls[i];
        m.heights[i] = c.height;
        if (!c.visible || !c.canGrow || (c.kind != ControlKind::Label && c.kind != ControlKind::Field))
            continue;
        const QString& t = c.kind == ControlKind::Label ? c.caption : c.text;
        if (c.shrinks(t))
            continue;
        const double need = measureTextHeight(c.font, t, c.width, c.wordWrap || c.multiLine, c.rightToLeft);
        if (need > c.height) {
            m.heights[i] = need;
            grew = true;
            if (s.canGrow)
                h = qMax(h, c.top + need);
        }
    }
    // In a band that grows, what lies below a grown control moves down by its growth (by the
    // largest, below several), and the band keeps the room the design left under it. Only a
    // band with a grown control pays for this.
    if (s.canGrow && grew) {
        const size_t n = s.controls.size();
        auto topOf = [&](size_t i) {
            const Control& c = *s.controls[i];
            return c.kind == ControlKind::Line ? qMin(c.top, c.y2) : c.top;
        };
        // From the top down, so that what moves below a grown control that itself moved
        // moves by both.
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return topOf(a) < topOf(b); });
        m.shifts.assign(n, 0);
        for (size_t k = 0; k < n; ++k) {
            const size_t i = order[k];
            const Control& c = *s.controls[i];
            const double top = topOf(i);
            double shift = 0;
            for (size_t q = 0; q < k; ++q) {
                const size_t g = order[q];
                const Control& grown = *s.controls[g];
                if (m.heights[g] > grown.height && grown.top + grown.height <= top + 0.5)
                    shift = qMax(shift, m.shifts[g] + m.heights[g] - grown.height);
            }
            if (shift <= 0)
                continue;
            m.shifts[i] = shift;
            if (!c.visible)
                continue;
            const double bottom = c.kind == ControlKind::Line ? qMax(c.top, c.y2) : c.top + c.height;
            const double grownBottom = c.kind == ControlKind::Line ? bottom : c.top + m.heights[i];
            h = qMax(h, grownBottom + shift + qMax(0.0, s.height - bottom));
        }
    }
    m.height = h;
    return m;
}

void Runner::render(const Section& s, double y, const Measured& m)
{
    const double h = m.height;
    Page& page = doc_.pages.back();
    const double grownBy = h - s.height;
    for (size_t i = 0; i < s.controls.size(); ++i) {
        const Control& c = *s.controls[i];
        if (!c.visible)
            continue;
        const double shift = m.shifts.empty() ? 0 : m.shifts[i];
        const double x = left_ + c.left, top = y + c.top + shift;
        switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::Field: {
            QString t = c.kind == ControlKind::Label ? c.caption : c.text;
            if (c.kind == ControlKind::Field && !c.multiLine && t.contains(u'\n')) {
                t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
                t.replace(u'\n', u' ');
            }
            if (t.isEmpty() && c.backColor < 0)
                break;
            TextItem ti;
            ti.rect = QRectF(x, top, c.width, m.heights[i]);
            ti.text = t;
            ti.font = doc_.fontIndex(c.font);
            ti.foreColor = c.foreColor;
            ti.backColor = c.backColor;
            ti.hAlign = c.alignment;
            ti.vAlign = c.verticalAlignment;
            ti.rightToLeft = c.rightToLeft && !(c.kind == ControlKind::Field && isNegativeNumberText(t));
            ti.wordWrap = c.wordWrap || c.multiLine;
            if (c.shrinks(t)) {
                if (c.multiLine && !isFigureText(t)) {
                    // A name in a box that cannot grow wraps inside it in a smaller size.
                    ti.font = doc_.fontIndex(fontToFitBox(c.font, t, c.width, c.height, ti.rightToLeft, Control::kShrinkFloor));
                } else {
                    // A figure stays on one line; a smaller size of its font holds every digit.
                    ti.font = doc_.fontIndex(fontToFit(c.font, t, c.width, ti.rightToLeft, Control::kShrinkFloor));
                    ti.wordWrap = false;
                }
            }
            add(page, ti, s, &c);
            break;
        }
        case ControlKind::Line: {
            LineItem li;
            // A vertical rule that reaches the foot of the section follows it when it grows.
            // A rule at the foot of the section stays at its foot; one below a grown control
            // moves down with what it underlines.
            const double dy1 = grownBy > 0 && c.top >= s.height - 1 ? grownBy : shift;
            const double y2 = c.y2 + (grownBy > 0 && c.y2 >= s.height - 1 ? grownBy : shift);
            li.from = QPointF(x, y + c.top + dy1);
            li.to = QPointF(left_ + c.x2, y + y2);
            li.width = c.lineWidth;
            li.color = std::uint32_t(c.lineColor < 0 ? 0 : c.lineColor);
            li.style = c.lineStyle;
            add(page, li, s, &c);
            break;
        }
        case ControlKind::Shape: {
            ShapeItem si;
            si.rect = QRectF(x, top, c.width,
                             c.height + (grownBy > 0 && c.top + c.height >= s.height - 1 ? grownBy - shift : 0));
            si.shape = c.shape;
            si.lineWidth = c.lineWidth;
            si.lineColor = c.lineColor;
            si.fillColor = c.backColor;
            si.lineStyle = c.lineStyle;
            add(page, si, s, &c);
            break;
        }
        case ControlKind::Image: {
            if (c.picture.isEmpty())
                break;
            ImageItem ii;
            ii.rect = QRectF(x, top, c.width, c.height);
            ii.data = c.picture;
            ii.sizeMode = c.sizeMode;
            add(page, ii, s, &c);
            break;
        }
        case ControlKind::CheckBox: {
            const double box = qMin(c.height, 200.0);
            const double bx = c.rightToLeft ? x + c.width - box : x;
            const double by = top + (c.height - box) / 2;
            ShapeItem si;
            si.rect = QRectF(bx, by, box, box);
            si.lineWidth = 15;
            si.lineColor = c.foreColor;
            si.fillColor = c.backColor;
            add(page, si, s, &c);
            if (c.checked) {
                LineItem a, b;
                a.from = QPointF(bx + box * 0.2, by + box * 0.55);
                a.to = QPointF(bx + box * 0.42, by + box * 0.8);
                b.from = a.to;
                b.to = QPointF(bx + box * 0.82, by + box * 0.2);
                a.width = b.width = 20;
                a.color = b.color = c.foreColor;
                add(page, a, s, nullptr);
                add(page, b, s, nullptr);
            }
            if (!c.caption.isEmpty()) {
                TextItem ti;
                const double gap = box + 60;
                ti.rect = c.rightToLeft ? QRectF(x, top, qMax(0.0, c.width - gap), c.height)
                                        : QRectF(x + gap, top, qMax(0.0, c.width - gap), c.height);
                ti.text = c.caption;
                ti.font = doc_.fontIndex(c.font);
                ti.foreColor = c.foreColor;
                ti.hAlign = c.rightToLeft ? HAlign::Right : HAlign::Left;
                ti.vAlign = VAlign::Middle;
                ti.rightToLeft = c.rightToLeft;
                add(page, ti, s, nullptr);
            }
            break;
        }
        }
    }
}

void Runner::yieldToEvents()
{
    // A long run keeps the preview alive: pages appear as they are made and the stop tool works.
    if (r_.preview_ && r_.preview_->isVisible() && doc_.pages.size() % 20 == 0) {
        r_.preview_->documentGrew();
        QCoreApplication::processEvents();
    }
}

void Runner::openPage(bool deferHeader)
{
    doc_.pages.emplace_back(paper_);
    if (origins_)
        origins_->emplace_back();
    headers_.active = lastRow_.active = false;
    r_.pageNumber_ = int(doc_.pages.size());
    pageOpen_ = true;
    bodyHasContent_ = false;
    phPrinted_ = false;
    y_ = r_.page_.topMargin;
    Section* pf = r_.pageFooter_.get();
    bodyBottom_ = pageHeight_ - r_.page_.bottomMargin - (pf && pf->visible ? pf->height : 0);
    if (Section* ph = r_.pageHeader_.get()) {
        bind(*ph);
        fillSummaries(*ph);
        raise(ph->onFormat);
        if (!deferHeader)
            printPageHeader();
    } else if (!deferHeader) {
        repeatHeaders();
    }
    bodyTop_ = y_;
}

void Runner::printPageHeader()
{
    Section* ph = r_.pageHeader_.get();
    if (!ph)
        return;
    raise(ph->onBeforePrint);
    if (ph->visible) {
        const Measured m = measure(*ph);
        phBegin_ = doc_.pages.back().itemCount();
        render(*ph, y_, m);
        phEnd_ = doc_.pages.back().itemCount();
        phY_ = y_;
        phH_ = m.height;
        phPrinted_ = true;
        y_ += m.height;
    }
    raise(ph->onAfterPrint);
    repeatHeaders();
    bodyTop_ = y_;
}

void Runner::repeatHeaders()
{
    for (auto& g : groups_) {
        Section& h = *g.header;
        if (!g.open || !g.headerPrinted || !h.visible || !(h.repeatOnEachPage || h.pageFlow == 1))
            continue;
        std::vector<std::pair<std::uint32_t, std::int64_t>> now;
        const bool recoloured = g.headerColours.size() == h.controls.size();
        if (recoloured)
            for (size_t i = 0; i < h.controls.size(); ++i) {
                Control& c = *h.controls[i];
                now.emplace_back(c.foreColor, c.backColor);
                std::tie(c.foreColor, c.backColor) = g.headerColours[i];
            }
        const Measured m = measure(h);
        render(h, y_, m);
        y_ += m.height;
        if (recoloured)
            for (size_t i = 0; i < h.controls.size(); ++i)
                std::tie(h.controls[i]->foreColor, h.controls[i]->backColor) = now[i];
    }
}

void Runner::closePage()
{
    Section* pf = r_.pageFooter_.get();
    Section* ph = r_.pageHeader_.get();
    if (pf) {
        // What the footer's handlers give the page header shows on this page's header.
        struct Snap {
            bool visible; QString text, caption; double left, width; std::uint32_t color;
            bool operator==(const Snap&) const = default;
        };
        auto snap = [](const Control& c) { return Snap{c.visible, c.text, c.caption, c.left, c.width, c.foreColor}; };
        std::vector<Snap> before;
        if (ph && phPrinted_)
            for (auto& c : ph->controls)
                before.push_back(snap(*c));
        bind(*pf);
        fillSummaries(*pf);
        raise(pf->onFormat);
        raise(pf->onBeforePrint);
        if (pf->visible) {
            render(*pf, pageHeight_ - r_.page_.bottomMargin - pf->height, measure(*pf));
        }
        raise(pf->onAfterPrint);
        if (ph && phPrinted_) {
            bool changed = false;
            for (size_t i = 0; i < ph->controls.size() && !changed; ++i)
                changed = !(snap(*ph->controls[i]) == before[i]);
            if (changed) {
                doc_.pages.back().erase(phBegin_, phEnd_);
                if (origins_) {
                    auto& o = origins_->back();
                    o.erase(o.begin() + phBegin_, o.begin() + phEnd_);
                }
                Measured m = measure(*ph);
                m.height = phH_; // the room it was given at the top of the page
                render(*ph, phY_, m);
            }
        }
    }
    doc_.pages.back().squeeze();
    pageOpen_ = false;
    yieldToEvents();
}

void Runner::ensurePage()
{
    if (!pageOpen_)
        openPage();
}

void Runner::keepRoomFor(Section& header, int groupIndex)
{
    // A header kept with its first detail moves to the next page with it.
    double need = header.height;
    for (size_t g = size_t(groupIndex) + 1; g < groups_.size(); ++g)
        if (groups_[g].header->visible)
            need += groups_[g].header->height;
    if (r_.detail_ && r_.detail_->visible)
        need += r_.detail_->height;
    // The outer headers printed just above (grown past their design height, say) go with it.
    if (bodyHasContent_ && y_ + need > bodyBottom_)
        breakFor(header);
}

void Runner::printSection(Section* s, bool body)
{
    if (!s)
        return;
    bind(*s);
    // The page a section prints on is open before it formats, so that its handlers see that
    // page's number; placing again after Format catches what the handlers changed (a new
    // page asked for, the section shown). Placing twice breaks no page twice.
    auto place = [&] {
        if (!s->visible)
            return;
        if (s->newPageBefore && pageOpen_ && bodyHasContent_)
            breakPage();
        ensurePage();
        if (s->kind == SectionKind::GroupHeader && s->keepWithFirstDetail) {
            for (size_t g = 0; g < groups_.size(); ++g)
                if (groups_[g].header == s)
                    keepRoomFor(*s, int(g));
        }
        if (y_ + s->height > bodyBottom_ && bodyHasContent_)
            breakFor(*s);
    };
    place();
    // A row counts in the summaries once its page is known, so that a page footer's running
    // total holds the rows of its own page and those before.
    if (s->kind == SectionKind::Detail)
        accumulate();
    fillSummaries(*s);
    raise(s->onFormat);
    place();
    raise(s->onBeforePrint);
    if (s->visible) {
        ensurePage();
        const Measured m = measure(*s);
        const double h = m.height;
        if (y_ + h > bodyBottom_ && bodyHasContent_)
            breakFor(*s);
        const int first = doc_.pages.back().itemCount();
        const double top = y_;
        render(*s, y_, m);
        y_ += h;
        if (body && h > 0)
            bodyHasContent_ = true;
        if (body)
            noteBody(*s, first, top);
        if (s->kind == SectionKind::GroupHeader)
            for (size_t g = 0; g < groups_.size(); ++g)
                if (groups_[g].header == s) {
                    if (!groups_[g].headerPrinted && s->addToContents) {
                        const int col = keyColumn(groups_[g]);
                        const int row = data_.row_;
                        if (col >= 0 && row >= 0 && row < ds().rowCount())
                            r_.addContentsEntry(plainText(ds().value(row, col)), int(g));
                    }
                    groups_[g].headerPrinted = true;
                    groups_[g].headerColours.clear();
                    for (const auto& c : s->controls)
                        groups_[g].headerColours.emplace_back(c->foreColor, c->backColor);
                }
    }
    raise(s->onAfterPrint);
    if (s->visible && s->newPageAfter)
        breakPage();
}

void Runner::go()
{
    paper_ = r_.page_.paperSizeTwips();
    r_.origins_.clear();
    origins_ = Report::traceItemOrigins() ? &r_.origins_ : nullptr;
    if (Section* pf = r_.pageFooter_.get())
        for (auto& c : pf->controls)
            pageFooterSums_ = pageFooterSums_ || c->summaryFunc != SummaryFunc::None;
    pageHeight_ = paper_.height();
    left_ = r_.page_.leftMargin;
    for (auto& g : r_.groups_)
    {
        Group gr;
        gr.header = g.first.get();
        gr.footer = g.second.get();
        groups_.push_back(gr);
    }
    for (Section* s : r_.sections())
        for (auto& c : s->controls)
            if (c->summaryFunc != SummaryFunc::None && !c->dataField.isEmpty()) {
                summaries_.push_back(c.get());
                int gi = -1;
                for (size_t g = 0; g < groups_.size(); ++g)
                    if (groups_[g].header->name.compare(c->summaryGroup, Qt::CaseInsensitive) == 0)
                        gi = int(g);
                summaryGroup_.push_back(gi);
            } else if (c->summaryFunc != SummaryFunc::None) {
                c->setValue(QVariant::fromValue(qlonglong(0)));
            }
    resetSummaries(-1);
    for (size_t g = 0; g < groups_.size(); ++g)
        resetSummaries(int(g));

    const int rows = ds().rowCount();
    data_.row_ = 0;

    // Page 1: the report header formats, then the page header formats, then both print.
    Section* rh = r_.reportHeader_.get();
    if (rh) {
        bind(*rh);
        fillSummaries(*rh);
        raise(rh->onFormat);
    }
    if (!stopped()) {
        openPage(true);
        if (rh) {
            raise(rh->onBeforePrint);
            if (rh->visible) {
                const Measured m = measure(*rh);
                render(*rh, y_, m);
                y_ += m.height;
            }
            raise(rh->onAfterPrint);
        }
        printPageHeader();
        if (rh && rh->visible && rh->newPageAfter)
            breakPage();
    }

    const int G = int(groups_.size());
    for (int row = 0; row < rows && !stopped(); ++row) {
        data_.row_ = row;
        // The outermost group whose key changed; every group inside it breaks too.
        int level = G;
        if (row == 0) {
            level = 0;
        } else {
            for (int g = 0; g < G; ++g) {
                const int col = keyColumn(groups_[size_t(g)]);
                if (col >= 0 && !sameKey(ds().value(row, col), ds().value(row - 1, col))) {
                    level = g;
                    break;
                }
            }
        }
        if (row > 0 && level < G) {
            data_.row_ = row - 1; // footers see the last row of their group
            for (int g = G - 1; g >= level && !stopped(); --g) {
                printSection(groups_[size_t(g)].footer);
                groups_[size_t(g)].open = false;
            }
            data_.row_ = row;
        }
        if (stopped())
            break;
        if (level < G) {
            // Bound fields of every header that starts show the new group's first row before
            // the first of them formats.
            for (int g = level; g < G; ++g) {
                groups_[size_t(g)].open = true;
                groups_[size_t(g)].headerPrinted = false;
                resetSummaries(g);
                bind(*groups_[size_t(g)].header);
            }
            for (int g = level; g < G && !stopped(); ++g)
                printSection(groups_[size_t(g)].header);
        }
        if (stopped())
            break;
        if (r_.detail_)
            printSection(r_.detail_.get());
        else
            accumulate();
    }
    if (rows > 0 && !stopped()) {
        data_.row_ = rows - 1;
        for (int g = G - 1; g >= 0 && !stopped(); --g) {
            printSection(groups_[size_t(g)].footer);
            groups_[size_t(g)].open = false;
        }
    }
    data_.row_ = rows; // end of data
    if (!stopped())
        printSection(r_.reportFooter_.get());
    if (doc_.pages.empty())
        openPage();
    if (pageOpen_)
        closePage();
}

void Report::run()
{
    if (running_)
        return;
    if (!loaded_)
        load();
    if (!loaded_)
        return;
    running_ = true;
    stopRequested_ = false;
    pageNumber_ = 0;
    auto doc = std::make_shared<Document>();
    doc->title = caption;
    doc->rightToLeft = true;
    document_ = doc;
    if (preview_)
        preview_->setDocument(document_);
    ranGeneration_ = data_.generation_;
    try {
        data_.open();
        reportStart();
        // A run started by the preview raises Activate before anything formats.
        if (preview_ && !activated_)
            raiseActivate();
        if (loaded_ && !unloadPending_)
            Runner(*this).go();
    } catch (...) {
        // A failed run leaves no run on this data: showing the layout tries again.
        hasRun_ = false;
        running_ = false;
        stopRequested_ = false;
        if (preview_)
            preview_->documentGrew();
        if (unloadPending_)
            finishUnload();
        throw;
    }
    running_ = false;
    hasRun_ = true;
    stopRequested_ = false;
    if (!unloadPending_)
        reportEnd();
    if (preview_)
        preview_->documentGrew();
    if (unloadPending_)
        finishUnload();
}

} // namespace zt::engine
