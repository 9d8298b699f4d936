/*
 * Lays out the quantity and rial report in a wide and a narrow form and computes its closing
 * figures. One constructor serves both forms: it takes a column geometry, places the controls from
 * it and attaches the format handlers. During the run Detail_Format() numbers each row, derives
 * the closing pair and adds it to two running sums, which ReportFooter_Format() writes out at the
 * end. An instance stays in the list of live layouts from construction to destruction and deletes
 * itself after terminate().
 */
#include "ledger/amalkard_layout.h"

#include "core/report_template.h"
#include "ledger/layout_parts.h"
#include "platform/com/variant.h"
#include "platform/runtime/vb_runtime.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace zt::ledger {

using engine::Control;
using engine::HAlign;
using engine::Section;

namespace {

const QString kFont = QStringLiteral("Tahoma");
// Holds plain pointers and owns nothing: the constructor adds an instance and the destructor takes
// it out.
std::vector<AmalkardLayout*> gLive;

// The columns, right to left: row, code, name, then the quantity and rial of the opening,
// received, issued and closing pairs. The A4 layout has one item column (code over name).
struct Geometry {
    double width;
    std::vector<double> columns;
    // Columns are counted from the right edge, so the left edge of column i is the full width less
    // the widths of columns 0 to i. In the wide form left(1) is 17500 - 600 - 1400 = 15500.
    double left(int i) const
    {
        double right = width;
        for (int k = 0; k <= i; ++k)
            right -= columns[k];
        return right;
    }
};
// Every figure column holds a total of 600,000,000 units or 15-digit rials on one line (shrunk
// to fit, down to 6 pt); the item's name wraps in what is left.
const Geometry kWide{17500, {600, 1400, 3500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500}};
// The widths must add up to the total, or the last column misses the left edge: 480 + 2020 + 8 x
// 1100 = 11300, so left(9) is 0.
const Geometry kNarrow{11300, {480, 2020, 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100}};

// The control tables run in the order opening, received, issued, closing. Detail_Format() relies
// on these positions, so a name moved to another place changes the arithmetic.
const char* const kQuantity[] = {"Field3", "Field4", "Field6", "Field7"};
const char* const kRial[] = {"Field109", "Field110", "Field111", "Field112"};
// Three names against four controls: the closing pair has no data column, which is why the loops
// that bind or sum stop at p < 3.
const char* const kQuantityColumn[] = {"AvaleDoreh", "Varedeh", "Sadereh"};
const char* const kRialColumn[] = {"RialAvaleDoreh", "RialVaredeh", "RialSadereh"};
const char* const kRialTotal[] = {"Field114", "Field103", "Field105", "Field107"};
const char* const kQuantityTotal[] = {"Field115", "Field113", "Field104", "Field106"};
const char* const kPairHeading[][2] = {{"Label19", "موجودي اول دوره"}, {"Label25", "وارده"}, {"Label27", "صادره"},
                                       {"Label20", "موجودي نهايي"}};

double numberOf(const Control& c) { return com::Val(c.text); }

} // namespace

// Halves go to the even neighbour: 2.5 with 0 decimals gives 2, 3.5 gives 4, and 0.0625 with 3
// decimals scales to 62.5 and gives 0.062. This depends on the default floating-point rounding
// mode, which nearbyint() follows.
double RoundHalfEven(double value, int decimals)
{
    const double read = com::Val(com::toText(QVariant(value)));
    // The product goes through text and back before it is rounded, so a half is judged on the
    // number as toText() writes it and not on the raw binary product.
    const double scaled = com::Val(com::toText(QVariant(read * std::pow(10.0, decimals))));
    return std::nearbyint(scaled) / std::pow(10.0, decimals);
}

const std::vector<AmalkardLayout*>& AmalkardLayout::liveInstances() { return gLive; }

AmalkardLayout::~AmalkardLayout() { std::erase(gLive, this); }

AmalkardLayout::AmalkardLayout(bool a4) : a4_(a4)
{
    gLive.push_back(this);
    const Geometry& g = a4 ? kNarrow : kWide;
    // The narrow form has one item column fewer, so its figures start one column earlier.
    // Everything below that places a pair counts from this index.
    const int first = a4 ? 2 : 3; // the first quantity column
    caption = QStringLiteral("گزارش وضعيت عملكرد   مقداري/ريالي");
    if (a4) {
        page().leftMargin = page().rightMargin = 300;
    } else {
        page().leftMargin = page().rightMargin = 1350;
    }
    page().topMargin = page().bottomMargin = 600;
    printWidth = g.width;
    const double W = g.width;

    addReportHeader(0);
    Section& ph = addPageHeader(960);
    ph.label(QStringLiteral("lblTitle"), (W - 6000) / 2, 60, 6000, 360).fontOf(kFont, 12, true).align(HAlign::Center);
    ph.field(QStringLiteral("txtTarakonesh"), (W - 4800) / 2, 450, 4800, 330).fontOf(kFont, 11, true).align(HAlign::Center)
        .textOf(QStringLiteral("وضعيت عملكرد   مقداري/ريالي"));
    AddDateTimeBlock(ph);
    ph.onFormat = [this] { core::FillHeaderFurniture(*this); };

    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 1500, QStringLiteral("GroupFooter1"), 0);
    {
        Section& s = *gh1;
        s.repeat();
        s.label(QStringLiteral("Label24"), W - 700, 30, 700, 270, QStringLiteral("انبار")).fontOf(kFont, 8, true);
        s.field(QStringLiteral("txtAnbar"), W * 0.45, 30, W * 0.55 - 750, 270).fontOf(kFont, 8).grow();
        s.label(QStringLiteral("Label28"), W * 0.45 - 950, 30, 900, 270, QStringLiteral("نوع انبار")).fontOf(kFont, 8, true);
        s.field(QStringLiteral("txtNoeAnbar"), 0, 30, W * 0.45 - 1000, 270).fontOf(kFont, 8).grow();
        s.label(QStringLiteral("Label22"), W - 1000, 360, 1000, 270, QStringLiteral("از تاريـخ")).fontOf(kFont, 8, true);
        s.field(QStringLiteral("txtFromDate"), W - 2100, 360, 1080, 270).fontOf(kFont, 8).format(QStringLiteral("##/##/##")).ltr();
        s.label(QStringLiteral("lblBarnamehID"), W - 2900, 360, 760, 270, QStringLiteral("لغايت")).fontOf(kFont, 8, true);
        s.field(QStringLiteral("txtToDate"), W - 4000, 360, 1080, 270).fontOf(kFont, 8).ltr();

        // Draws the grey box first and centres a label of height 270 in it: a box 720 high puts
        // the label 225 below its top, one 360 high puts it 45 below.
        auto heading = [&](const QString& name, double left, double top, double width, double height, const QString& text) {
            s.shape(QStringLiteral("shp") + name, left, top, width, height).back(0xE0E0E0);
            s.label(name, left + 20, top + (height - 270) / 2, width - 40, 270, text).fontOf(kFont, 8, true).align(HAlign::Center);
        };
        heading(QStringLiteral("Label21"), g.left(0), 720, g.columns[0], 720, QStringLiteral("رديف"));
        if (a4) {
            heading(QStringLiteral("Label15"), g.left(1), 720, g.columns[1], 720, QStringLiteral("مشخصات كالا"));
        } else {
            heading(QStringLiteral("Label14"), g.left(1), 720, g.columns[1], 720, QStringLiteral("كد كالا"));
            heading(QStringLiteral("Label15"), g.left(2), 720, g.columns[2], 720, QStringLiteral("شرح كالا"));
        }
        for (int p = 0; p < 4; ++p) {
            // q is the quantity column and q + 1 the rial column to its left, so the left edge of
            // the pair is that of q + 1. In the wide form the first pair has q = 3, left(4) = 9000
            // and a width of 3000.
            const int q = first + 2 * p;
            const double left = g.left(q + 1), width = g.columns[q] + g.columns[q + 1];
            heading(QString::fromLatin1(kPairHeading[p][0]), left, 720, width, 360, QString::fromUtf8(kPairHeading[p][1]));
            heading(QStringLiteral("lblMeghdar%1").arg(p), g.left(q), 1080, g.columns[q], 360, QStringLiteral("مقدار"));
            heading(QStringLiteral("lblRiali%1").arg(p), g.left(q + 1), 1080, g.columns[q + 1], 360, QStringLiteral("ريال"));
        }
    }

    const double rowHeight = a4 ? 780 : 330;
    Section& d = addDetail(rowHeight);
    {
        auto cell = [&](const QString& name, int col, double top = 30) -> Control& {
            return d.field(name, g.left(col) + 20, top, g.columns[col] - 40, 270).fontOf(kFont, 8).align(HAlign::Center);
        };
        cell(QStringLiteral("fldRadif"), 0).ltr();
        if (a4) {
            // The later align() replaces the centring set by cell(). The code ends at 30 + 270 =
            // 300, where the name begins; the name ends at 760, inside the row height of 780.
            cell(QStringLiteral("Field1"), 1).ltr().align(HAlign::Right).bind(QStringLiteral("KalaCode"));
            d.field(QStringLiteral("Field2"), g.left(1) + 20, 300, g.columns[1] - 40, 460).fontOf(kFont, 8)
                .align(HAlign::Right).bind(QStringLiteral("KalaDsc"));
        } else {
            cell(QStringLiteral("Field1"), 1).ltr().bind(QStringLiteral("KalaCode"));
            cell(QStringLiteral("Field2"), 2).align(HAlign::Right).bind(QStringLiteral("KalaDsc"));
        }
        for (int p = 0; p < 4; ++p) {
            const int q = first + 2 * p;
            Control& quantity = cell(QString::fromLatin1(kQuantity[p]), q).ltr();
            Control& rial = cell(QString::fromLatin1(kRial[p]), q + 1).ltr();
            // The fourth pair stays unbound because Detail_Format() computes its text for each
            // row.
            if (p < 3) {
                quantity.bind(QString::fromLatin1(kQuantityColumn[p]));
                rial.bind(QString::fromLatin1(kRialColumn[p]));
            }
        }
        d.line(QStringLiteral("Line2"), 0, rowHeight - 10, W, rowHeight - 10).pen(5, 0xC0C0C0);
        d.onFormat = [this] { Detail_Format(); };
    }
    // Restarts the row numbers after each group; without it the count would run on into the next
    // one.
    gf1->onAfterPrint = [this] { intRadif.reset(); };

    AddReporterFooter(*this, W);

    Section& rf = addReportFooter(660);
    {
        const double itemsLeft = g.left(first - 1);
        rf.field(QStringLiteral("Field108"), itemsLeft, 180, W - itemsLeft, 270).fontOf(kFont, 9, true).align(HAlign::Center)
            .textOf(QStringLiteral("جمع كل"));
        for (int p = 0; p < 4; ++p) {
            const int q = first + 2 * p;
            // The rial total spans both columns of its pair, on a line above the quantity total,
            // which keeps to its own column: 2960 against 1460 in the wide form.
            Control& rial = rf.field(QString::fromLatin1(kRialTotal[p]), g.left(q + 1) + 20, 30, g.columns[q] + g.columns[q + 1] - 40, 270)
                                .fontOf(kFont, 8, true).align(HAlign::Center).ltr();
            Control& quantity = rf.field(QString::fromLatin1(kQuantityTotal[p]), g.left(q) + 20, 330, g.columns[q] - 40, 270)
                                    .fontOf(kFont, 8, true).align(HAlign::Center).ltr();
            // The report sums the three bound pairs itself; the closing totals come from
            // ReportFooter_Format().
            if (p < 3) {
                rial.sum(QString::fromLatin1(kRialColumn[p]));
                quantity.sum(QString::fromLatin1(kQuantityColumn[p]));
            }
        }
        rf.line(QStringLiteral("Line3"), 0, 15, W, 15);
        rf.onFormat = [this] { ReportFooter_Format(); };
    }
}

void AmalkardLayout::initialize()
{
    InitializeLayout(*this, true, a4_ ? QStringList() : QStringList{QStringLiteral("lblTitle")});
    if (a4_) {
        // The user size is cleared: the printer's default paper stands.
        page().paperWidth = 0;
        page().paperHeight = 0;
    } else {
        page().paperSize = core::PlatformPaperCode;
        // Leaves room for the print width and both side margins: 17500 + 2 x 1350 = 20200. A
        // change to one of these numbers needs the others to follow.
        page().paperWidth = 20200;
        page().paperHeight = core::PlatformPaperHeight;
    }
}

void AmalkardLayout::activate() { preview().zoom = 100; }

void AmalkardLayout::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void AmalkardLayout::terminate()
{
    // Made for one print: gone once its preview has closed.
    AmalkardLayout* self = this;
    // Deletion waits for the next pass of the event loop, because terminate() is still running on
    // this object and its caller may yet use it. Pointers and references to the layout are invalid
    // after that.
    QTimer::singleShot(0, qApp, [self] { delete self; });
}

// Each call takes the next row number and adds to the running sums, so it must run exactly once
// for each printed row.
void AmalkardLayout::Detail_Format()
{
    ctl(u"fldRadif").setText(intRadif.next().trimmed());
    // Computes opening + received - issued, writes the rounded result to the fourth field and
    // returns the number read back from it, so the sums add up the printed figures. With 100, 25.5
    // and 40.25 the closing quantity is 85.25.
    auto closing = [this](const char* const fields[], int decimals) {
        const double value = numberOf(ctl(QString::fromLatin1(fields[0]))) + numberOf(ctl(QString::fromLatin1(fields[1])))
            - numberOf(ctl(QString::fromLatin1(fields[2])));
        const double rounded = RoundHalfEven(value, decimals);
        Control& c = ctl(QString::fromLatin1(fields[3]));
        c.setText(com::toText(QVariant(rounded)));
        return numberOf(c);
    };
    // Quantities are rounded to 3 decimals and rials to whole numbers. Both must be computed
    // before the formatting below, since closing() parses the text of the same controls.
    dblSumMande += closing(kQuantity, 3);
    dblSumMandeRiali += closing(kRial, 0);
    for (int p = 0; p < 3; ++p) {
        core::FormatNumberField(ctl(QString::fromLatin1(kQuantity[p])), false, false);
        core::FormatNumberField(ctl(QString::fromLatin1(kRial[p])), false, false);
    }
    core::FormatNumberField(ctl(u"Field7"), true, false);
    core::FormatNumberField(ctl(u"Field112"), true, false);
}

void AmalkardLayout::ReportFooter_Format()
{
    // The sums are complete only when all detail rows have been formatted. Both texts must be set
    // before the loop, which formats them together with the six totals summed by the report.
    ctl(u"Field106").setText(com::toText(QVariant(dblSumMande)));
    ctl(u"Field107").setText(com::toText(QVariant(dblSumMandeRiali)));
    for (const char16_t* name : {u"Field106", u"Field107", u"Field105", u"Field104", u"Field103", u"Field113", u"Field114", u"Field115"})
        core::FormatNumberField(ctl(name), true, false);
}

AmalkardLayout& NewAmalkardInstance(bool a4)
{
    // The two classes are different pointer types, so the conditional needs one side cast to the
    // shared base before it compiles.
    AmalkardLayout* layout = a4 ? static_cast<AmalkardLayout*>(new AmalkardRiali_A4) : new AmalkardRiali;
    // Loading comes before the return, so the caller gets a layout ready for its texts and
    // records. The caller must not delete it, as terminate() sees to that.
    layout->load();
    return *layout;
}

} // namespace zt::ledger
