/*
 * Describes four stock reports in code, with positions in twips and columns running from right to
 * left. A constructor creates the sections, places and binds the controls, hangs handlers on the
 * sections and ends with finishDesign, which captures the result. beginRun puts that captured
 * design back before a run, so that what the previous run changed does not carry over. While the
 * report runs, format handlers number rows and format quantities, and shapeNumbers then applies
 * the options in checks_ just before printing. The two stock total layouts share their page header
 * and column builders; the two item summaries lay out their own.
 */
#include "summary/sarjam_layouts.h"

#include "summary/layout_parts.h"

#include "core/form_services.h"
#include "core/report_template.h"
#include "platform/com/variant.h"
#include "platform/engine/text_layout.h"

#include <QFontMetricsF>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace zt::summary {

using engine::HAlign;
using namespace parts;

// ---- shared ---------------------------------------------------------------------------------

namespace {

// Moves `name` down so that its first line stands on the baseline of `figure`, a field of the
// same row in a face of a taller ascent: the figures' 'Koodak' is drawn with Noto Naskh Arabic,
// whose first line's baseline lies lower than Tahoma's at the top of the same box.
void alignBaseline(engine::Control& name, const engine::Control& figure)
{
    const double dy = std::floor(QFontMetricsF(engine::fontFor(figure.font)).ascent() - QFontMetricsF(engine::fontFor(name.font)).ascent());
    // An ascent difference of 3.4 is floored to 3: the top moves down by 3 and the height shrinks
    // by 3, so the bottom edge stays where it was. A name whose font is as tall or taller is left
    // alone, and a shift of half the box or more is refused because too little room would remain
    // for the text. Both controls need their final fonts before this is called.
    if (dy > 0 && dy < name.height / 2) {
        name.top += dy;
        name.height -= dy;
    }
}

// The control `name` of section `s`.
engine::Control& in(engine::Section& s, QStringView name)
{
    // The first control of that name wins, so names have to be unique within a section. A
    // misspelled name throws while the layout is being constructed instead of leaving a control
    // silently unaligned. The section holds its controls by pointer, so the reference returned
    // outlives later additions.
    for (auto& c : s.controls)
        if (c->name == name)
            return *c;
    throw std::logic_error("no such control in the section");
}

} // namespace

void SarjamLayout::finishDesign()
{
    // The fit rule comes before the capture, so that the restored design already includes it.
    // Constructors call finishDesign last; a change made after it would not be part of the
    // captured state.
    core::ApplyFitRule(*this);
    design_.capture(*this);
}

// Has to precede each run of a reused layout, since runs alter the controls, for example the
// total's label in contentsAndUnitCheck. Overrides call this first and then reset their own
// counters.
void SarjamLayout::beginRun() { design_.restore(*this); }

void SarjamLayout::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void SarjamLayout::standardHeader(engine::Section& s)
{
    // Assigning onFormat replaces a handler the section already has, so a layout that needs more
    // work here must put both into one handler.
    s.onFormat = [this] { core::FillHeaderFurniture(*this); };
}

void SarjamLayout::contentsAndUnitCheck(qint32 row, QString& previousUnit)
{
    const engine::DataControl& data = dataControl();
    if (data.isEOF())
        return;
    addContentsEntry(textOf(data.value(u"kalaCode")));
    const QString vahed = data.hasField(u"vahed") ? textOf(data.value(u"vahed")) : QString();
    // The first row has no predecessor, and comparing it with the empty previousUnit would raise a
    // false alarm. With the units kg, kg, box the third row differs from the second, and the
    // total's label turns into the warning, because a sum over mixed units means nothing. It stays
    // for the rest of the run, even if later units agree again. A result without a vahed column
    // gives equal empty units and no warning.
    if (row > 1 && vahed != previousUnit) {
        engine::Control& jam = ctl(u"lblJam");
        jam.foreColor = kGreen;
        jam.setCaption(UnitWarning);
    }
    previousUnit = vahed;
}

void SarjamLayout::standardPageFooter(engine::Section& s)
{
    s.onFormat = [this] { core::SetPageNumberField(*this); };
}

// ---- arMojoodiNew_Store / arMojoodiNew_TS ------------------------------------------------------

const QString SarjamLayout::UnitWarning = QStringLiteral("عدم صحت مجموع بعلت يكي نبودن واحدهاي سنجش");

namespace {

// The page header both stock total layouts share; `store` adds the store-invoice dates and
// the warehouse lines.
void stockTotalHeader(engine::Report& r, engine::Section& ph, bool store)
{
    // The caller's section must be tall enough for the lowest line placed here. Without the store
    // lines that is 1378 + 435 = 1813, within the 1885 of arMojoodiNew_TS; with them it is 3132 +
    // 406 = 3538, within the 3625 of arMojoodiNew_Store.
    ph.label(QStringLiteral("lblTitle"), 2700, 0, 5400, 652).fontOf(kTraffic, 18).align(HAlign::Center);
    ph.label(QStringLiteral("Label6"), 0, 0, 2000, 406, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    ph.label(QStringLiteral("lblDate"), 1000, 406, 1000, 406, QStringLiteral("Date")).align(HAlign::Center);
    ph.label(QStringLiteral("lblTime"), 0, 406, 1000, 406, QStringLiteral("Time")).align(HAlign::Center);
    ph.field(QStringLiteral("txtTarakonesh"), 1800, 696, 7200, 609)
        .textOf(store ? QStringLiteral("موجودي نهايي با در نظر گرفتن عمليات جاري فروشگاه") : QStringLiteral("موجودي نهايي"))
        .fontOf(kTraffic, store ? 13 : 16)
        .align(HAlign::Center);
    ph.label(QStringLiteral("lblPage"), 9900, 0, 900, 406, QStringLiteral(": صفحه ")).fontOf(kNazanin, 9);
    ph.field(QStringLiteral("txtPageNo"), 9300, 0, 600, 406).fontOf(kNazanin, 9);
    ph.label(QStringLiteral("LblVazyiat"), 0, 870, 1800, 435).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("lblFDate"), 8000, 1378, 2800, 435, QStringLiteral("از تاريخ  :   ")).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("lblTDate"), 5400, 1378, 2600, 435, QStringLiteral("لغايت  :  ")).fontOf(kTitr, 8.5);
    if (store) {
        ph.label(QStringLiteral("lblfDateInv"), 8000, 1812, 2800, 435, QStringLiteral("فروش از تاريخ  :   ")).fontOf(kTitr, 8.5);
        ph.label(QStringLiteral("lblTDateInv"), 5400, 1812, 2600, 435, QStringLiteral("لغايت  :  ")).fontOf(kTitr, 8.5);
        ph.label(QStringLiteral("Label24"), 10000, 2291, 800, 406, QStringLiteral("انبار")).fontOf(kTahoma, 8.5);
        ph.field(QStringLiteral("txtAnbar"), 0, 2291, 10000, 812).textOf(QStringLiteral("Anbar")).fontOf(kTahoma, 8.5).lines();
        ph.label(QStringLiteral("Label32"), 10000, 3132, 800, 406, QStringLiteral("نوع انبار")).fontOf(kTahoma, 8.5);
        ph.field(QStringLiteral("txtNoeAnbar"), 0, 3132, 10000, 406).textOf(QStringLiteral("NoeAnbar")).fontOf(kTahoma, 8.5);
    }
    (void)r;
}

// Heights: the headings (Tahoma) keep the design's 300 twips; a row's fields are 310 high, the
// line of 'Koodak' 9 pt (drawn with Noto Naskh Arabic: 307 twips, where the design's 280-twip
// boxes were made for the original face), and the row 330.
constexpr double kHeadingHeight = 300;
constexpr double kStockFieldHeight = 310;
constexpr double kStockRow = 330;

// The heading row and the detail of both stock total layouts: row number, code, name, unit and
// two quantities, right to left, with the widths and captions given.
struct StockColumns {
    // Index 0 is the rightmost column. The widths must add up to no more than the 10800 of the
    // print width: the store layout uses 10657, the other 10475. The quantities fill columns 4 and
    // 5 in the order given, so they have to match the last two captions.
    double widths[6];
    QString captions[6];
    const char* quantities[2][2]; // field, bound column
};

std::vector<double> stockTotalColumns(engine::Section& heads, engine::Section& d, const StockColumns& c)
{
    // x[i] is the left edge of column i, counted from the right: a first width of 453 puts x[0] at
    // 10347. Headings and fields use the same x and widths, which keeps them in line.
    const auto x = columnsFrom(10800, {c.widths[0], c.widths[1], c.widths[2], c.widths[3], c.widths[4], c.widths[5]});
    const char* names[] = {"Label21", "Label14", "Label15", "Label19", "Label34", "Label33"};
    for (int i = 0; i < 6; ++i)
        heads.label(QString::fromLatin1(names[i]), x[size_t(i)], 0, c.widths[i], kHeadingHeight, c.captions[i])
            .fontOf(kTahoma, i == 0 ? 8.5 : 9).align(HAlign::Center).back(kHeadingGrey);
    // Field1 has no bound column; the layout's format handler writes the row number into it.
    d.field(QStringLiteral("Field1"), x[0], 0, c.widths[0], kStockFieldHeight).fontOf(kKoodak, 9).align(HAlign::Center).ltr();
    d.field(QStringLiteral("Field2"), x[1], 0, c.widths[1], kStockFieldHeight, QStringLiteral("KalaCode")).fontOf(kKoodak, 9).align(HAlign::Center).ltr();
    // Field2 must exist by now, as its font gives the baseline that the name is moved to. Names
    // may grow over several lines, while the quantities below are held to one.
    alignBaseline(d.field(QStringLiteral("Field3"), x[2], 0, c.widths[2], kStockFieldHeight, QStringLiteral("KalaDsc")).fontOf(kTahoma, 8.5).grow(),
                  in(d, u"Field2"));
    d.field(QStringLiteral("Field4"), x[3], 0, c.widths[3], kStockFieldHeight, QStringLiteral("Vahed")).fontOf(kKoodak, 9).align(HAlign::Center);
    for (int q = 0; q < 2; ++q)
        d.field(QString::fromLatin1(c.quantities[q][0]), x[size_t(4 + q)], 0, c.widths[4 + q], kStockFieldHeight, QString::fromLatin1(c.quantities[q][1]))
            .fontOf(kKoodak, 9).align(HAlign::Center).ltr().noWrap();
    // Returned so that a footer can place its totals under these columns.
    return x;
}

} // namespace

arMojoodiNew_Store::arMojoodiNew_Store()
{
    caption = QStringLiteral("موجودي نهايي");
    // The print width and both margins make 10800 + 2 * 720 = 12240 twips, or 8.5 inches; a wider
    // column set has to take its room from the margins.
    page().leftMargin = page().rightMargin = 720;
    printWidth = 10800;

    auto& ph = addPageHeader(3625);
    stockTotalHeader(*this, ph, true);
    standardHeader(ph);

    auto [gh, gf] = addGroup(QStringLiteral("GroupHeader1"), QString(), 320, QStringLiteral("GroupFooter1"), 400);
    auto& d = addDetail(kStockRow);
    // The quantities take the dialog's number shape, as in the other summaries: a plain
    // "#,###" would drop halves and print a zero stock as nothing.
    stockTotalColumns(*gh, d, {{453, 1984, 4110, 1134, 1559, 1417},
                                              {QStringLiteral("رديف"), QStringLiteral("باركد كالا"), QStringLiteral("شرح كالا"),
                                               QStringLiteral("واحد سنجش"), QStringLiteral("موجودي انبار"), QStringLiteral("فروش فروشگاه")},
                                              {{"Field8", "sumAnbar"}, {"Field6", "sumSale"}}});
    // Formatting and shaping are separate steps, and both must name the same fields. The handlers
    // reach checks_ through this, so they use the options in force when the row prints and not
    // those at construction.
    d.onFormat = [this] { Detail_Format(); };
    d.onBeforePrint = [this] { shapeNumbers(*this, checks_, {"Field8", "Field6"}); };

    // contentsAndUnitCheck looks this label up by name to show its warning, so the name must stay.
    // The label spans 3119 to 10800, the width of the first four columns, and the total ends at
    // 3119 where the label begins.
    gf->label(QStringLiteral("lblJam"), 3119, 50, 7681, 320, QStringLiteral("مجموع مانده")).fontOf(kTahoma, 11.5).back(kHeadingGrey);
    // The total adds up sumfinal, a column of the result that the rows themselves do not print.
    gf->field(QStringLiteral("txtJam"), 1248, 50, 1871, 320).sum(QStringLiteral("sumfinal"), QStringLiteral("GroupHeader1"))
        .format(kTotalFormat).fontOf(kKoodak, 9).align(HAlign::Center).ltr().noWrap();
    gf->onAfterPrint = [this] { intRadif.reset(); };
    gf->keepWithRows();

    auto& pf = addPageFooter(350);
    pf.label(QStringLiteral("Label11"), 9000, 0, 1800, 300, QStringLiteral(" : گزارش گيرنده "));
    pf.label(QStringLiteral("lblReporter"), 6000, 0, 3000, 300);
    standardPageFooter(pf);

    finishDesign();
}

void arMojoodiNew_Store::initialize()
{
    try {
        // The paper size is set after SetupReport so that the value given here stands. If
        // SetupReport throws, the lines after it are skipped as well.
        core::SetupReport(*this);
        page().paperSize = 1;
        core::CenterReportTitle(*this, {QStringLiteral("lblTitle")});
    } catch (const std::exception&) {
        // The layout stays usable with the engine's defaults.
    }
}

void arMojoodiNew_Store::activate()
{
    // The contents pane is filled during the run, with one entry per row from
    // contentsAndUnitCheck.
    preview().contentsEnabled = true;
    preview().contentsVisible = true;
}

void arMojoodiNew_Store::beginRun()
{
    // The group footer restarts the row numbers too, but a run that breaks off never gets there;
    // resetting here makes the next one start at 1 all the same. The remembered unit is cleared so
    // that no comparison reaches back into the earlier run.
    SarjamLayout::beginRun();
    intRadif.reset();
    strPrevVahed.clear();
}

void arMojoodiNew_Store::Detail_Format()
{
    // The number is taken first, because value() below hands the row just numbered to the unit
    // check, which treats row 1 differently.
    ctl(u"Field1").setText(intRadif.next());
    formatNumbers(*this, {"Field8", "Field6"});
    contentsAndUnitCheck(intRadif.value(), strPrevVahed);
}

arMojoodiNew_TS::arMojoodiNew_TS()
{
    caption = QStringLiteral("موجودي نهايي");
    page().leftMargin = page().rightMargin = 720;
    printWidth = 10800;

    auto& ph = addPageHeader(1885);
    stockTotalHeader(*this, ph, false);
    standardHeader(ph);

    // GroupFooter1 (the party's footer) is hidden, empty and of no height; it closes each
    // party and restarts the row numbers.
    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("t_Dsc"), 620, QStringLiteral("GroupFooter1"), 0);
    // Repeated, as is the heading row of GroupHeader2, so that a page beginning in the middle of a
    // party still shows its warehouse, its party and the column headings.
    gh1->repeat().keepWithDetail();
    gf1->hidden();
    gh1->label(QStringLiteral("Label24"), 10000, 0, 800, 280, QStringLiteral("انبار")).fontOf(kTahoma, 8.5);
    gh1->field(QStringLiteral("txtAnbar"), 6400, 0, 3600, 280, QStringLiteral("a_Dsc")).fontOf(kTahoma, 8.5);
    gh1->label(QStringLiteral("Label32"), 5400, 0, 1000, 280, QStringLiteral("نوع انبار")).fontOf(kTahoma, 8.5);
    gh1->field(QStringLiteral("txtNoeAnbar"), 2400, 0, 3000, 280, QStringLiteral("n_Dsc")).fontOf(kTahoma, 8.5);
    gh1->label(QStringLiteral("Label5"), 10000, 450, 800, 280, QStringLiteral("طرف حساب")).fontOf(kTahoma, 8.5);
    // Field6 is the party's name in this layout but a quantity in arMojoodiNew_Store, so handlers
    // and field lists cannot be copied between the two unchanged.
    gh1->field(QStringLiteral("Field6"), 4400, 450, 5600, 280, QStringLiteral("t_Dsc")).fontOf(kTahoma, 8.5);

    auto [gh2, gf2] = addGroup(QStringLiteral("GroupHeader2"), QString(), 320, QStringLiteral("GroupFooter2"), 360);
    gh2->repeat().keepWithDetail();
    auto& d = addDetail(kStockRow);
    // Received and issued are shaped alike: the received column beside a shaped issued
    // column would otherwise drop its halves.
    const auto x = stockTotalColumns(*gh2, d, {{510, 1750, 4402, 992, 1405, 1416},
                                               {QStringLiteral("رديف"), QStringLiteral("كد كالا"), QStringLiteral("شرح كالا"),
                                                QStringLiteral("واحدسنجش"), QStringLiteral("مقدار وارده"), QStringLiteral("مقدار صادره")},
                                               {{"Field7", "sumvarede"}, {"Field5", "sumsadere"}}});
    d.onFormat = [this] {
        ctl(u"Field1").setText(intRadif.next());
        formatNumbers(*this, {"Field7", "Field5"});
    };
    d.onBeforePrint = [this] { shapeNumbers(*this, checks_, {"Field7", "Field5"}); };

    // The totals are fully laid out but hidden in the captured design, so showing them takes no
    // more than the section's visible flag.
    gf2->hidden().keepWithRows();
    gf2->label(QStringLiteral("lblJam"), x[3], 30, 992, 300, QStringLiteral("مجموع ")).fontOf(kTahoma, 9).back(kHeadingGrey);
    // Although this footer belongs to GroupHeader2, both sums run over GroupHeader1 and so start
    // again with each party. The positions x[3] to x[5] put the label under the unit and each
    // total under its own column.
    gf2->field(QStringLiteral("Field8"), x[4], 30, 1405, kStockFieldHeight).sum(QStringLiteral("sumvarede"), QStringLiteral("GroupHeader1"))
        .format(kTotalFormat).fontOf(kKoodak, 9).align(HAlign::Center).ltr().noWrap();
    gf2->field(QStringLiteral("txtJam"), x[5], 30, 1416, kStockFieldHeight).sum(QStringLiteral("sumsadere"), QStringLiteral("GroupHeader1"))
        .format(kTotalFormat).fontOf(kKoodak, 9).align(HAlign::Center).ltr().noWrap();
    // Numbering restarts in the party's footer and not in the one with the totals, and so relies
    // on this event firing for a hidden section of no height.
    gf1->onAfterPrint = [this] { intRadif.reset(); };

    auto& pf = addPageFooter(350);
    pf.label(QStringLiteral("Label11"), 9000, 0, 1800, 300, QStringLiteral(" : گزارش گيرنده "));
    pf.label(QStringLiteral("lblReporter"), 6000, 0, 3000, 300);
    standardPageFooter(pf);

    finishDesign();
}

void arMojoodiNew_TS::initialize()
{
    try {
        core::SetupReport(*this);
        page().paperSize = 1;
    } catch (const std::exception&) {
    }
}

void arMojoodiNew_TS::activate()
{
    preview().contentsEnabled = true;
    preview().contentsVisible = true;
}

void arMojoodiNew_TS::beginRun()
{
    SarjamLayout::beginRun();
    intRadif.reset();
}

// The rows of both item summaries keep the design's 300 twips; their fields are 290 high, the
// line of 'Koodak' 8.5 pt as drawn (the design's boxes were 280).
constexpr double kSarjamFieldHeight = 290;

// ---- arSarjam --------------------------------------------------------------------------------

arSarjam::arSarjam()
{
    caption = QStringLiteral("سرجمع موجودي كالا");
    // 11446 + 2 * 230 = 11906 twips, about 210 mm, so the columns use nearly the whole width.
    page().leftMargin = page().rightMargin = 230;
    printWidth = 11446;
    const double right = 11446;

    auto& rh = addReportHeader(900);
    // The title stands in the report header and prints once; the dates and the page number are in
    // the page header and come back on each page.
    rh.label(QStringLiteral("lblTitle"), 2800, 0, 5800, 652).fontOf(kTraffic, 18).align(HAlign::Center);
    rh.label(QStringLiteral("Label6"), 0, 0, 2200, 280, QStringLiteral("تاريخ وساعت گزارش")).fontOf(kTahoma, 9).align(HAlign::Center);
    rh.label(QStringLiteral("lblDate"), 1100, 300, 1100, 280).fontOf(kTahoma, 9).align(HAlign::Center);
    rh.label(QStringLiteral("lblTime"), 0, 300, 1100, 280).fontOf(kTahoma, 9).align(HAlign::Center);
    standardHeader(rh);

    auto& ph = addPageHeader(1160);
    // The grey box is as high as the page header, so the two values of 1160 have to change
    // together.
    ph.shape(QStringLiteral("Shape1"), 0, 0, right, 1160).back(0xC0C0C0).pen(0, -1);
    ph.label(QStringLiteral("\u06AF"), 3200, 0, 5000, 580, QStringLiteral("گزارش سرجمع موجودي كالا")).fontOf(kKoodak, 16).align(HAlign::Center);
    ph.label(QStringLiteral("lblFDate"), right - 2800, 609, 2800, 435, QStringLiteral("از تاريخ  :   ")).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("lblTDate"), right - 5400, 609, 2600, 435, QStringLiteral("لغايت  :  ")).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("LblVazyiat"), 2000, 609, 2000, 435).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("lblPage"), 900, 609, 900, 435, QStringLiteral(": صفحه ")).fontOf(kNazanin, 9);
    ph.field(QStringLiteral("txtPageNo"), 0, 609, 900, 435).fontOf(kNazanin, 9);
    // This footer has neither height nor controls; it is added for the page number handler that
    // standardPageFooter hangs on it.
    standardPageFooter(addPageFooter(0));

    auto [ggh, ggf] = addGroup(QStringLiteral("GroupGKalaH"), QString(), 0, QStringLiteral("GroupGKalaF"), 340);
    auto [gkh, gkf] = addGroup(QStringLiteral("GroupKalaH"), QString(), 640, QStringLiteral("GroupKalaF"), 340);
    gkh->repeat();
    // The same nine widths stand again in w below and must stay equal to these, or fields would
    // drift from their left edges. They add up to 11430, which leaves 16 twips at the left of the
    // page.
    const auto x = columnsFrom(right, {1600, 2000, 794, 2070, 1219, 1050, 822, 855, 1020});
    gkh->label(QStringLiteral("Label32"), right - 1100, 0, 1100, 300, QStringLiteral("كد گروه  كالا")).fontOf(kKoodak, 8.5);
    gkh->field(QStringLiteral("gkalacode"), right - 1900, 0, 800, 300, QStringLiteral("GorooheKalaCode")).fontOf(kKoodak, 8.5).ltr();
    gkh->label(QStringLiteral("Label7"), right - 2900, 0, 1000, 300, QStringLiteral("گروه كالا")).fontOf(kKoodak, 8.5);
    // The group name fills the gap between its label and the fifth column: from x[4] = 3763 to
    // 11446 - 2900 = 8546, a width of 4783.
    gkh->field(QStringLiteral("Gkala"), x[4], 0, right - 2900 - x[4], 300, QStringLiteral("GorooheKalaDsc")).fontOf(kKoodak, 8.5).grow();
    gkh->label(QStringLiteral("Label29"), x[5], 0, 1050, 300, QStringLiteral("قبل دوره")).fontOf(kKoodak, 8.5).align(HAlign::Center);
    // One heading over two columns: it starts at the left edge of the issued column and is as wide
    // as issued and received together, 855 + 822 = 1677.
    gkh->label(QStringLiteral("Label28"), x[7], 0, 822 + 855, 300, QStringLiteral("طي دوره")).fontOf(kKoodak, 8.5).align(HAlign::Center);
    gkh->label(QStringLiteral("Label26"), x[8], 0, 1020, 300, QStringLiteral("پايان دوره")).fontOf(kKoodak, 8.5).align(HAlign::Center);
    const char* heads[] = {"Label31", "Label8", "Label34", "Label1", "Label2", "Label19", "Label20", "Label11", "Label12"};
    const QString captions[] = {QStringLiteral("كد كالا"), QStringLiteral("نام كالا"), QStringLiteral("واحد"), QStringLiteral("انبار"),
                                QStringLiteral("نوع انبار"), QStringLiteral("موجودي"), QStringLiteral("وارده"), QStringLiteral("صادره"),
                                QStringLiteral("موجودي ")};
    const double w[] = {1600, 2000, 794, 2070, 1219, 1050, 822, 855, 1020};
    for (int i = 0; i < 9; ++i)
        gkh->label(QString::fromLatin1(heads[i]), x[size_t(i)], 320, w[i], 300, captions[i]).fontOf(kKoodak, 8.5).align(HAlign::Center);

    auto& d = addDetail(300);
    // Field names, bound columns, left edges and widths are matched by index, so a column added or
    // moved has to change at the same place in all of them, and in the headings above.
    const char* fields[] = {"kalacode", "kalaname", "Field5", "anbar", "anbartype", "before", "varede", "sadere", "final"};
    const char* columns[] = {"KalaCode", "KalaDsc", "vahed", "AnbarDsc", "NoeAnbarDsc", "sumbefore", "sumvarede", "sumsadere", "sumfinal"};
    for (int i = 0; i < 9; ++i) {
        auto& f = d.field(QString::fromLatin1(fields[i]), x[size_t(i)], 0, w[i], kSarjamFieldHeight, QString::fromLatin1(columns[i]))
                      .fontOf(kKoodak, 8.5).align(i == 1 ? HAlign::Right : HAlign::Center);
        // The second call replaces the font set for the whole row: item names are printed smaller,
        // in Tahoma.
        if (i == 1)
            f.fontOf(kTahoma, 7);
        // Names wrap and the row grows; figures keep to one line.
        if (i >= 5 || i == 0)
            f.ltr();
    }
    // Done after the loop because the item name gets its final font there, and the shift depends
    // on both fonts.
    alignBaseline(in(d, u"kalaname"), in(d, u"kalacode"));
    d.onFormat = [this] { formatNumbers(*this, {"before", "sadere", "varede", "final"}); };
    d.onBeforePrint = [this] { shapeNumbers(*this, checks_, {"sadere", "varede", "before", "final"}); };

    gkf->label(QStringLiteral("Label22"), x[7], 20, 1677, 300, QStringLiteral("موجودي كالا")).fontOf(kKoodak, 8.5).align(HAlign::Center);
    // The same column is summed at two levels. If item A has rows of 5 and 7 and item B one of 3,
    // the item footers print 12 and 3, and the group footer further down, which sums over
    // GroupGKalaH, prints 15.
    gkf->field(QStringLiteral("Sumfinalkala"), x[8], 20, 1020, 300).sum(QStringLiteral("sumfinal"), QStringLiteral("GroupKalaH"))
        .fontOf(kKoodak, 8.5).align(HAlign::Center).ltr().noWrap();
    // The detail's handlers name the detail's fields alone, so each footer formats and shapes its
    // own total.
    gkf->onFormat = [this] { formatNumbers(*this, {"Sumfinalkala"}); };
    gkf->onBeforePrint = [this] { shapeNumbers(*this, checks_, {"Sumfinalkala"}); };
    gkf->keepWithRows();
    ggf->label(QStringLiteral("Label30"), x[7], 20, 1677, 300, QStringLiteral("موجودي گروه")).fontOf(kKoodak, 8.5).align(HAlign::Center);
    ggf->field(QStringLiteral("sumfinalgroup"), x[8], 20, 1020, 300).sum(QStringLiteral("sumfinal"), QStringLiteral("GroupGKalaH"))
        .fontOf(kKoodak, 8.5).align(HAlign::Center).ltr().noWrap();
    ggf->onFormat = [this] { formatNumbers(*this, {"sumfinalgroup"}); };
    ggf->onBeforePrint = [this] { shapeNumbers(*this, checks_, {"sumfinalgroup"}); };
    ggf->keepWithRows();
    // Every item group after the first begins a new page (the design state puts the break
    // off again before each run).
    ggh->onAfterPrint = [ggh = ggh] { ggh->newPageBefore = true; };

    auto& rf = addReportFooter(350);
    rf.label(QStringLiteral("Label25"), right - 1800, 0, 1800, 300, QStringLiteral(" : گزارش گيرنده "));
    rf.label(QStringLiteral("lblReporter"), right - 4800, 0, 3000, 300);

    finishDesign();
}

void arSarjam::initialize()
{
    try {
        core::SetupReport(*this);
        if (core::GetOSPlatform() == 1)
            page().options.insert(QStringLiteral("PrintQuality"), -1);
        // The outer group breaks on the item group and the inner one on the item. A group closes
        // where its column's value changes, so rows must arrive ordered by GorooheKalaCode and
        // then KalaCode; scattered rows of one item would print as several groups with partial
        // totals.
        sectionNamed(u"GroupGKalaH").groupColumn = QStringLiteral("GorooheKalaCode");
        sectionNamed(u"GroupKalaH").groupColumn = QStringLiteral("KalaCode");
    } catch (const std::exception&) {
    }
}

void arSarjam::reportEnd()
{
    // No handler of this layout adds contents entries, so the pane is put away once the report is
    // complete.
    preview().contentsEnabled = false;
    preview().contentsVisible = false;
}

// ---- arSarjamTara ----------------------------------------------------------------------------

arSarjamTara::arSarjamTara()
{
    caption = QStringLiteral("سرجمع كالا با توجه به تراكنش");
    const double right = 19260;
    printWidth = right;

    auto& rh = addReportHeader(900);
    rh.label(QStringLiteral("lblTitle"), 6000, 0, 7260, 652).fontOf(kTraffic, 18).align(HAlign::Center);
    rh.label(QStringLiteral("Label24"), 0, 0, 2200, 280, QStringLiteral("تاريخ وساعت گزارش")).fontOf(kTahoma, 9).align(HAlign::Center);
    rh.label(QStringLiteral("lblDate"), 1100, 300, 1100, 280).fontOf(kTahoma, 9).align(HAlign::Center);
    rh.label(QStringLiteral("lblTime"), 0, 300, 1100, 280).fontOf(kTahoma, 9).align(HAlign::Center);
    standardHeader(rh);

    // The quantity columns are as wide as the totals under them (1,701 and 1,575), so that the
    // largest quantity and its total print whole, each under its own column.
    const double w[] = {2205, 1219, 1700, 3915, 2977, 2445, 1701, 1575};
    // The widths add up to 17737 of 19260, so the last column starts at 1523 and the space left of
    // it stays free.
    const auto x = columnsFrom(right, {w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]});
    // The headings end at 1131 + 435 = 1566, just inside this height.
    auto& ph = addPageHeader(1595);
    ph.label(QStringLiteral("\u06AF"), 6000, 0, 7260, 580, QStringLiteral("گزارش سرجمع كالا با توجه به تراكنش")).fontOf(kTahoma, 11.5).align(HAlign::Center);
    ph.label(QStringLiteral("lblFDate"), right - 2800, 609, 2800, 435, QStringLiteral("از تاريخ  :   ")).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("lblTDate"), right - 5400, 609, 2600, 435, QStringLiteral("لغايت  :  ")).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("LblVazyiat"), 2000, 609, 2000, 435).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("lblPage"), 900, 609, 900, 435, QStringLiteral(": صفحه ")).fontOf(kNazanin, 9);
    ph.field(QStringLiteral("txtPageNo"), 0, 609, 900, 435).fontOf(kNazanin, 9);
    const char* heads[] = {"Label27", "Label2", "Label7", "Label8", "Label4", "Label32", "Label20", "Label33"};
    const QString captions[] = {QStringLiteral("انبار"), QStringLiteral("نوع انبار"), QStringLiteral("كد كالا"), QStringLiteral("نام كالا"),
                                QStringLiteral("تراكنش"), QStringLiteral("انبار /طرف حساب"), QStringLiteral("وارده"), QStringLiteral("صادره")};
    for (int i = 0; i < 8; ++i)
        ph.label(QString::fromLatin1(heads[i]), x[size_t(i)], 1131, w[i], 435, captions[i]).fontOf(kKoodak, 8.5).align(HAlign::Center);
    standardPageFooter(addPageFooter(0));

    // The group's header has no height; it serves as the range over which the two totals in the
    // footer are summed.
    auto [gh, gf] = addGroup(QStringLiteral("GHMoTara"), QString(), 0, QStringLiteral("GFMoTara"), 360);
    (void)gh;
    auto& d = addDetail(300);
    const char* fields[] = {"anbar", "anbartype", "kalaname", "Field1", "Field2", "Field3", "varede", "sadere"};
    // These are column names of the result set and must match it character by character, including
    // the Arabic forms of kaf and ya; the Persian letters look alike but make a different name.
    // The field named kalaname takes the item's code here, and Field1 takes its name.
    const QString columns[] = {QStringLiteral("نام انبار"), QStringLiteral("نوع انبار"), QStringLiteral("KalaCode"), QStringLiteral("نام كالا"),
                               QStringLiteral("نوع تراكنش"), QStringLiteral("طرف سند"), QStringLiteral("مقدار وارده"), QStringLiteral("مقدار صادره")};
    for (int i = 0; i < 8; ++i) {
        // Index 2 is the item code, 6 and 7 are the quantities. They are centred and run left to
        // right, while the descriptive columns are set in Tahoma and aligned right.
        const bool number = i == 2 || i >= 6;
        auto& f = d.field(QString::fromLatin1(fields[i]), x[size_t(i)], 0, w[i], kSarjamFieldHeight, columns[i])
                      .fontOf(number ? kKoodak : kTahoma, 8.5).align(number ? HAlign::Center : HAlign::Right);
        if (number)
            f.ltr();
    }
    // The five Tahoma fields are moved to the baseline of kalaname, which is set in the figures'
    // face and so serves as the reference for the row.
    for (const char16_t* name : {u"anbar", u"anbartype", u"Field1", u"Field2", u"Field3"})
        alignBaseline(in(d, name), in(d, u"kalaname"));
    d.onFormat = [this] { formatNumbers(*this, {"varede", "sadere"}); };
    d.onBeforePrint = [this] { shapeNumbers(*this, checks_, {"varede", "sadere"}); };

    // The summed names must be the same texts as in the detail's column list, and x and w are
    // shared with it, so a changed width moves the totals along with their columns.
    gf->field(QStringLiteral("txtSumVarede"), x[6], 30, w[6], 300).sum(QStringLiteral("مقدار وارده"), QStringLiteral("GHMoTara"))
        .fontOf(kKoodak, 8.5).align(HAlign::Center).ltr().noWrap();
    gf->field(QStringLiteral("txtSumsadere"), x[7], 30, w[7], 300).sum(QStringLiteral("مقدار صادره"), QStringLiteral("GHMoTara"))
        .fontOf(kKoodak, 8.5).align(HAlign::Center).ltr().noWrap();
    gf->onFormat = [this] { formatNumbers(*this, {"txtSumVarede", "txtSumsadere"}); };
    gf->onBeforePrint = [this] { shapeNumbers(*this, checks_, {"txtSumVarede", "txtSumsadere"}); };
    gf->keepWithRows();

    auto& rf = addReportFooter(350);
    rf.label(QStringLiteral("Label25"), right - 1800, 0, 1800, 300, QStringLiteral(" : گزارش گيرنده "));
    rf.label(QStringLiteral("lblReporter"), right - 4800, 0, 3000, 300);

    finishDesign();
}

void arSarjamTara::initialize()
{
    try {
        core::SetupReport(*this);
        // Set after SetupReport, so this value is the one that stands for the wide page.
        page().paperSize = 39;
    } catch (const std::exception&) {
    }
}

void arSarjamTara::reportEnd()
{
    preview().contentsEnabled = false;
    preview().contentsVisible = false;
}

} // namespace zt::summary
