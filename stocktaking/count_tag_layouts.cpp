/*
 * Lays out and prints sheets of count tags, with three tags for each item of a data row. The
 * constructor walks items and count rows, derives a tag number from both and appends it to the
 * control names; Detail_Format later finds the controls by these names alone. Item columns carry
 * the item's number as a suffix, such as KalaCode2, while period and warehouse type come from
 * columns without one. On the four-item sheet, the values given through setPublicMember and the
 * year and warehouse remembered in strSal_ and strAnbarDsc_ replace what the row supplied.
 */
#include "stocktaking/count_tag_layouts.h"

#include "core/layout_adapter.h"
#include "core/report_template.h"
#include "core/shared_state.h"
#include "platform/com/error.h"
#include "platform/com/variant.h"
#include "stocktaking/stocktaking_common.h"

namespace zt::stocktaking {

using engine::HAlign;

namespace {

// Indexed by the count row, in the order tagNumber uses: the final count stands at the top of the
// sheet and the first count at the bottom.
const QString kRowCaption[3] = {QStringLiteral("برگ شمارش نهايي ــ سال"), QStringLiteral("برگ شمارش دوم ــ سال"),
                                QStringLiteral("برگ شمارش اول ــ سال")};

QString tagName(const char* base, int tag) { return QString::fromLatin1(base) + QString::number(tag); }

} // namespace

CountTagLayout::CountTagLayout(int items) : items_(items)
{
    const bool wide = items == 4;
    caption = QStringLiteral("برگ شمارش كالا");
    // With its margins the three-item sheet needs 16200 + 2 × 300 = 16800 twips. That fits the
    // long side of A4 (16838) but not the short one, hence the orientation set below.
    const double width = wide ? 19800 : 16200;
    printWidth = width;
    page().leftMargin = page().rightMargin = 300;
    page().topMargin = page().bottomMargin = 300;
    if (!wide) {
        page().orientation = 2;
    }
    addReportHeader(0);
    addPageHeader(0);
    // The detail alone makes up the sheet: the headers and footers have no height, so the tag
    // positions count from its top.
    auto& d = addDetail(wide ? 15240 : 11205);
    const double tagW = wide ? 4600 : 4800; // the wide sheet's columns stand 4,650 twips apart
    const double tagH = wide ? 4900 : 3700;
    const std::vector<double> rows = wide ? std::vector<double>{198, 5074, 9978} : std::vector<double>{283, 3969, 7654};
    // Listed from right to left, so item 1 stands in the rightmost column.
    const std::vector<double> cols = wide ? std::vector<double>{14939, 10290, 5244, 198}
                                          : std::vector<double>{10913, 5811, 567};
    // Line heights from top to bottom; the item's technical details print on the wide sheet only.
    // The warehouse line holds two names (the warehouse and its type) of up to three lines each.
    struct Line { const char* kind; double h; };
    // On the wide sheet the lines add up to 4750 and the closest rows stand 4876 apart. With the
    // rule drawn 100 above the next tag, that leaves 26 twips for a taller line. A kind that no
    // branch below knows would be laid out as the signature line.
    const std::vector<Line> lines = wide
        ? std::vector<Line>{{"title", 400}, {"year", 350}, {"anbar", 600}, {"period", 650}, {"code", 350},
                            {"name", 650}, {"spec", 350}, {"unit", 350}, {"qty", 450}, {"sign", 600}}
        : std::vector<Line>{{"title", 330}, {"year", 330}, {"anbar", 600}, {"period", 450}, {"code", 330},
                            {"name", 600}, {"unit", 330}, {"qty", 330}, {"sign", 400}};
    const double capW = 1300;
    // A tag's boxes are fixed: the tags are cut apart and handed out. A name wraps inside its
    // box, in a smaller size where it needs more lines than the box holds; a code shrinks.
    auto name = [](engine::Control& c) -> engine::Control& { return c.lines().shrink(); };
    for (int item = 1; item <= items; ++item) {
        for (int row = 0; row < 3; ++row) {
            // Numbers run from the last item to the first. With four items, item 1 gets 10, 11 and
            // 12 from top to bottom and item 4 gets 1, 2 and 3; with three items, item 1 starts at
            // 7.
            const int t = tagNumber(item, row);
            const double x = cols[size_t(item - 1)];
            double y = rows[size_t(row)];
            const double right = x + tagW;
            const QString n = QString::number(item);
            for (const Line& line : lines) {
                const QString kind = QString::fromLatin1(line.kind);
                const double valueW = tagW - capW - 100;
                if (kind == QLatin1String("title")) {
                    name(d.label(tagName("lblTitle", t), x, y, tagW, line.h).fontOf(QStringLiteral("Tahoma"), 10, true).align(HAlign::Center));
                } else if (kind == QLatin1String("year")) {
                    d.label(tagName("lblSal", t), right - 2600, y, 2600, line.h, kRowCaption[row]).fontOf(QStringLiteral("Tahoma"), 9, true);
                    // The field ends where the caption begins: x + 100 + (tagW - 2700) equals
                    // right - 2600. If one changes, the other has to follow.
                    d.field(tagName("fldSal", t), x + 100, y, tagW - 2700, line.h, QStringLiteral("Sal") + n).shrink();
                } else if (kind == QLatin1String("anbar")) {
                    // The warehouse to the right of the caption's short word, its type at the left end,
                    // 200 twips apart so that two long names read as two.
                    const double capA = 600, gap = 200, each = (tagW - capA - gap - 150) / 2;
                    // On the wide sheet each box is (4600 - 600 - 200 - 150) / 2 = 1825 wide: the
                    // type covers x + 50 to x + 1875, the warehouse x + 2075 to x + 3900, and the
                    // caption starts at x + 4000.
                    d.label(tagName("lblAnbar", t), right - capA, y, capA, 300, QStringLiteral("انبار"));
                    name(d.field(tagName("fldAnbar", t), x + 50 + each + gap, y, each, line.h, QStringLiteral("AnbarDsc") + n));
                    name(d.field(tagName("fldNoeAnbar", t), x + 50, y, each, line.h, QStringLiteral("aNoeAnbarDsc")));
                } else if (kind == QLatin1String("period")) {
                    // The period name may take two lines.
                    d.label(tagName("lblDoreh", t), right - 800, y, 800, 300, QStringLiteral("كد دوره"));
                    d.field(tagName("fldDoreh", t), right - 1500, y, 700, 300, QStringLiteral("AnbarGardaniCode")).shrink();
                    d.label(tagName("lblDorehDsc", t), right - 2300, y, 800, 300, QStringLiteral(" نام دوره"));
                    name(d.field(tagName("fldDorehDsc", t), x + 50, y, tagW - 2350, line.h - 20, QStringLiteral("aAnbarGardaniDsc")));
                } else if (kind == QLatin1String("code")) {
                    // Short captions, so that a code of 20 digits and a tag number of 10 keep a legible
                    // size; each figure keeps 100 twips from the caption at its left.
                    const double capC = 800, codeW = 1700, capT = 1000, gap = 100;
                    d.label(tagName("lblKalaCode", t), right - capC, y, capC, line.h, QStringLiteral("كد كالا"));
                    d.field(tagName("fldKalaCode", t), right - capC - codeW + gap, y, codeW - gap, line.h, QStringLiteral("KalaCode") + n).shrink();
                    d.label(tagName("lblShomarehBarg", t), right - capC - codeW - capT, y, capT, line.h, QStringLiteral("شماره تگ"));
                    // Takes what the other parts leave, 950 twips on the wide sheet and 1150 on
                    // the other, the narrowest box of this line.
                    d.field(tagName("fldShomarehBarg", t), x + 50, y, tagW - capC - codeW - capT - 50 - gap, line.h,
                            QStringLiteral("ShomarehBarg") + n)
                        .shrink();
                } else if (kind == QLatin1String("name")) {
                    d.label(tagName("lblKalaDsc", t), right - capW, y, capW, line.h, QStringLiteral("شرح"));
                    name(d.field(tagName("fldKalaDsc", t), x + 50, y, valueW + 50, line.h, QStringLiteral("KalaDsc") + n));
                } else if (kind == QLatin1String("spec")) {
                    d.label(tagName("lblSpec", t), right - capW, y, capW, line.h, QStringLiteral("مشخصات فني"));
                } else if (kind == QLatin1String("unit")) {
                    d.label(tagName("lblVahed", t), right - capW, y, capW, line.h, QStringLiteral("واحد سنجش"));
                    name(d.field(tagName("fldVahed", t), x + 50, y, valueW + 50, line.h, QStringLiteral("VahedeSanjeshDsc") + n));
                } else if (kind == QLatin1String("qty")) {
                    d.label(tagName("lblMojoodi", t), right - capW, y, capW, line.h, QStringLiteral("موجودي"));
                    d.field(tagName("fldMojoodi", t), x + 50, y, valueW + 50, line.h, QStringLiteral("نوع سند"));
                } else {
                    d.label(tagName("lblSign", t), x + 50, y, tagW - 100, line.h, QStringLiteral("نام و امضاي سرپرست تيم شمارش"));
                }
                y += line.h;
            }
        }
    }
    // The lines that frame and separate the tags.
    int line = 0;
    // The counter is captured by reference, so the rules are named Line1, Line2 and so on as they
    // are drawn: 16 horizontal and 5 upright ones on the wide sheet, four on the other.
    auto addLine = [&](double x1, double y1, double x2, double y2) {
        d.line(QStringLiteral("Line%1").arg(++line), x1, y1, x2, y2).pen(wide ? 15 : 10, 0, 1);
    };
    if (wide) {
        for (double c : cols)
            for (double y : {rows[0] - 100, rows[1] - 100, rows[2] - 100, rows[2] + tagH})
                addLine(c - 50, y, c + tagW + 50, y);
        // Two outer uprights come first, then one in the middle of the gap between neighbouring
        // columns: for items 1 and 2 at (10290 + 4600 + 14939) / 2 = 14914.5.
        std::vector<double> xs = {cols[0] + tagW + 60, cols[3] - 60};
        for (size_t k = 1; k < cols.size(); ++k)
            xs.push_back((cols[k] + tagW + cols[k - 1]) / 2);
        for (double x : xs)
            addLine(x, rows[0] - 100, x, rows[2] + tagH);
    } else {
        // The rules between the columns end at the sheet's foot, inside the page.
        addLine(0, rows[1] - 120, width, rows[1] - 120);
        addLine(0, rows[2] - 120, width, rows[2] - 120);
        addLine(cols[0] - 150, 0, cols[0] - 150, d.height);
        addLine(cols[1] - 150, 0, cols[1] - 150, d.height);
    }
    d.onFormat = [this] { Detail_Format(); };
    addPageFooter(0);
    addReportFooter(0);
}

void CountTagLayout::initialize()
{
    tryStep([this] {
        core::SetReportTitle();
        core::SetupReport(*this);
    });
    tryStep([this] { options.insert(QStringLiteral("Option1"), true); });
    if (items_ == 4)
        tryStep([this] { applyPlatformPage(*this, PlatformPage::TagSheet); });
    else
        preview().zoom = -2;
}

void CountTagLayout::reportStart()
{
    // Each print takes its year and warehouse from its own rows.
    strSal_.clear();
    // The period and warehouse type texts are left alone: they belong to the caller, and clearing
    // them here would lose what was set before the run.
    strAnbarDsc_.clear();
}

// Sets a member by its name in text form, ignoring case. Both sheets accept the values, but only
// the four-item one prints them. An unknown name throws, so a misspelt one does not pass
// unnoticed.
void CountTagLayout::setPublicMember(const QString& name, const QVariant& value)
{
    const QString text = com::toText(value);
    if (name.compare(QLatin1String("strNoeAnbar"), Qt::CaseInsensitive) == 0)
        strNoeAnbar = text;
    else if (name.compare(QLatin1String("strDoreh"), Qt::CaseInsensitive) == 0)
        strDoreh = text;
    else if (name.compare(QLatin1String("strDorehDsc"), Qt::CaseInsensitive) == 0)
        strDorehDsc = text;
    else
        throw com::Error(com::Error::UnknownName, QStringLiteral("arBargShomKala"),
                         QStringLiteral("عضو «%1» در اين گزارش نيست").arg(name));
}

void CountTagLayout::Detail_Format()
{
    const int tags = items_ * 3;
    if (items_ == 4) {
        for (int t = 1; t <= tags; ++t) {
            ctl(tagName("fldNoeAnbar", t)).setText(strNoeAnbar);
            ctl(tagName("fldDoreh", t)).setText(strDoreh);
            ctl(tagName("fldDorehDsc", t)).setText(strDorehDsc);
        }
        const int first = tagNumber(1, 0); // item 1's final-count tag
        // Tag 10 is read before the loop below overwrites it. While no year has been found, the
        // tags of that sheet print an empty one and the next row is tried; once found, the year
        // holds for the later rows too.
        if (strSal_.isEmpty())
            strSal_ = ctl(tagName("fldSal", first)).text;
        for (int t = 1; t <= tags; ++t)
            ctl(tagName("fldSal", t)).setText(strSal_);
        // Remembered apart from the year, so the two may come from different rows.
        if (strAnbarDsc_.isEmpty())
            strAnbarDsc_ = ctl(tagName("fldAnbar", first)).text;
        for (int t = 1; t <= tags; ++t)
            ctl(tagName("fldAnbar", t)).setText(strAnbarDsc_);
    }
    for (int t = 1; t <= tags; ++t)
        ctl(tagName("lblTitle", t)).setCaption(core::shared().gReportTitle);
}

void CountTagLayout::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

namespace {

// Runs during static initialisation, so no other code has to call it. The strings are the keys the
// layouts are registered under, and renaming a class does not change them.
const bool registered = [] {
    core::registerReportLayout<arBargShomKala>(QStringLiteral("arBargShomKala"));
    core::registerReportLayout<arBargShomKala_A4>(QStringLiteral("arBargShomKala_A4"));
    return true;
}();

} // namespace

} // namespace zt::stocktaking
