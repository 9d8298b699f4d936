/*
 * Builds the printed layouts of the rial stock summary in code: constructors place the controls,
 * bind them to result columns and attach handlers. At run time a section's format handler writes
 * its number fields and its before-print handler reshapes them by the dialog's check boxes. Both
 * find the fields by name, so the names in constructors and handlers must agree. The item layout
 * also carries a row counter and a unit text from row to row, both cleared when a run begins. The
 * fanfold layouts share helpers that draw titles, headings and columns from tables.
 */
#include "summary/riali_layouts.h"

#include "core/form_services.h"
#include "core/report_template.h"
#include "summary/layout_parts.h"

#include <cstring>

namespace zt::summary {

using engine::HAlign;
using namespace parts;

namespace {

const QString kRialCaption = QStringLiteral(" سرجمع موجودي كالا مقداري/ريالي");
// The colours hold red in the lowest byte and blue in the highest, so a value copied from
// red-green-blue notation needs its outer bytes swapped.
constexpr std::uint32_t kBlue = 0xC00000;   // RGB 0, 0, 192
constexpr std::uint32_t kRed = 0x0000C0;    // RGB 192, 0, 0
constexpr std::uint32_t kGreenish = 0x00C000; // RGB 0, 192, 0

} // namespace

// ---- arMojoodiNewRiali ---------------------------------------------------------------------

arMojoodiNewRiali::arMojoodiNewRiali()
{
    caption = kRialCaption;
    // Only the function's address is kept; shapeNumbers calls it in each before-print step, so the
    // boxes are read while printing and not when the layout is built.
    checks_ = &rialDialogChecks;
    // The design spans 10,965 twips, so A4 keeps margins of 470 twips (8 mm) on each side.
    page().leftMargin = page().rightMargin = 470;
    // A4 is about 11,906 twips wide; less two margins of 470 that leaves 10,966, one twip more
    // than this width.
    printWidth = 10965;

    auto& ph = addPageHeader(1950);
    ph.label(QStringLiteral("lblTitle"), 1304, 170, 8390, 680).fontOf(kTraffic, 18).align(HAlign::Center);
    ph.label(QStringLiteral("Label6"), 283, 170, 2325, 340, QStringLiteral("تاريخ وساعت گزارش")).fontOf(kTahoma, 9).align(HAlign::Center);
    ph.label(QStringLiteral("lblDate"), 283, 510, 1304, 340).fontOf(kTahoma, 9).align(HAlign::Center);
    ph.label(QStringLiteral("lblTime"), 1587, 510, 1021, 340).fontOf(kTahoma, 9).align(HAlign::Center);
    ph.field(QStringLiteral("txtTarakonesh"), 2891, 880, 5613, 620).textOf(QStringLiteral("موجودي نهايي")).fontOf(kTraffic, 16).align(HAlign::Center);
    ph.label(QStringLiteral("lblPage"), 9600, 1020, 900, 340, QStringLiteral(": صفحه ")).fontOf(kNazanin, 9);
    ph.field(QStringLiteral("txtPageNo"), 8900, 1020, 700, 340).fontOf(kNazanin, 9);
    ph.label(QStringLiteral("LblVazyiat"), 283, 1361, 2665, 425).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("lblTDate"), 2693, 1531, 2353, 400, QStringLiteral("لغايت  :  ")).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("lblFDate"), 5046, 1531, 2324, 400, QStringLiteral("از تاريخ  :   ")).fontOf(kTitr, 8.5);
    standardHeader(ph);

    // The group encloses the whole report: the result has one row per item and no document
    // key to break on, so the headings print once and the totals once, after the last row.
    auto [gh, gf] = addGroup(QStringLiteral("GroupHeader1"), QString(), 440, QStringLiteral("GroupFooter1"), 440);
    // The four arrays are read by the same index and run from right to left: Label21 starts at
    // 10455 and is 510 wide, so it ends at 10965, the print width. A new column needs an entry in
    // each array and a higher loop bound.
    const double l[] = {10455, 9326, 4819, 3373, 1875, 55};
    const double w[] = {510, 1134, 4507, 1446, 1500, 1842};
    const char* heads[] = {"Label21", "Label14", "Label15", "Label19", "Label20", "Label22"};
    const QString captions[] = {QStringLiteral("رديف"), QStringLiteral("كد كالا"), QStringLiteral("شرح كالا"),
                                QStringLiteral("واحد سنجش"), QStringLiteral("مقدار"), QStringLiteral("ريال")};
    for (int i = 0; i < 6; ++i)
        gh->label(QString::fromLatin1(heads[i]), l[i], 30, w[i], 400, captions[i]).fontOf(kTahoma, 9).align(HAlign::Center).back(kHeadingGrey);

    auto& d = addDetail(420);
    // Bound to no result column: the format handler below writes the row number into it.
    d.field(QStringLiteral("Field1"), 10455, 0, 510, 400).fontOf(kKoodak, 9).align(HAlign::Center).ltr();
    d.field(QStringLiteral("Field2"), 8700, 0, 1755, 400, QStringLiteral("KalaCode")).fontOf(kKoodak, 9).align(HAlign::Center).ltr();
    d.field(QStringLiteral("Field3"), 4819, 0, 3880, 400, QStringLiteral("KalaDsc")).fontOf(kTahoma, 8.5);
    d.field(QStringLiteral("Field4"), 3373, 0, 1446, 400, QStringLiteral("Vahed")).fontOf(kKoodak, 9).align(HAlign::Center);
    d.field(QStringLiteral("Field5"), 1871, 0, 1500, 400, QStringLiteral("sumfinal")).fontOf(kKoodak, 9).align(HAlign::Center).ltr().noWrap();
    d.field(QStringLiteral("Field6"), 55, 0, 1816, 400, QStringLiteral("sumfinalRiali")).fontOf(kKoodak, 9).align(HAlign::Center).ltr().noWrap();
    // next() comes first so that value() hands contentsAndUnitCheck the number of this same row.
    // strPrevVahed has to outlast the row, which is why it is a member and not a local.
    d.onFormat = [this] {
        ctl(u"Field1").setText(intRadif.next());
        contentsAndUnitCheck(intRadif.value(), strPrevVahed);
        formatNumbers(*this, {"Field5", "Field6"});
    };
    d.onBeforePrint = [this] { shapeNumbers(*this, checks_, {"Field5", "Field6"}); };

    gf->hidden().keepWithRows();
    gf->label(QStringLiteral("lblJam"), 3405, 0, 5235, 420, QStringLiteral("مجموع ")).fontOf(kTahoma, 9);
    // Summed over GroupHeader1, whose empty key makes the whole result one group, so this is the
    // grand total. The totals of this layout take kTotalFormat and do not pass through
    // shapeNumbers, so the check boxes leave them as they are.
    gf->field(QStringLiteral("txtJam"), 1875, 0, 1500, 420).sum(QStringLiteral("sumfinal"), QStringLiteral("GroupHeader1"))
        .format(kTotalFormat).fontOf(kKoodak, 9).align(HAlign::Center).ltr().noWrap();
    gf->field(QStringLiteral("Field7"), 60, 0, 1815, 420).sum(QStringLiteral("sumfinalRiali"), QStringLiteral("GroupHeader1"))
        .format(kTotalFormat).fontOf(kKoodak, 9).align(HAlign::Center).ltr().noWrap();
    gf->onAfterPrint = [this] { intRadif.reset(); };

    auto& pf = addPageFooter(1215);
    pf.label(QStringLiteral("Label11"), 3203, 113, 2325, 400, QStringLiteral(" : گزارش گيرنده ")).fontOf(kTahoma, 9);
    pf.label(QStringLiteral("lblReporter"), 113, 113, 3062, 400).fontOf(kTahoma, 9);
    standardPageFooter(pf);

    finishDesign();
}

void arMojoodiNewRiali::initialize()
{
    // A standard exception in either call is swallowed and the report goes on with what was set up
    // so far; if SetupReport throws, the title is not centred.
    try {
        core::SetupReport(*this);
        core::CenterReportTitle(*this, {QStringLiteral("lblTitle")});
    } catch (const std::exception&) {
    }
}

void arMojoodiNewRiali::activate()
{
    // Contents are on here because the detail rows make entries through contentsAndUnitCheck; the
    // fanfold layouts switch both flags off in reportEnd.
    preview().contentsEnabled = true;
    preview().contentsVisible = true;
}

void arMojoodiNewRiali::beginRun()
{
    // Successive runs share the instance, so the counter and the unit must not survive. The footer
    // also resets the counter, but a run broken off at row 12 never gets there, and the next would
    // go on from 12.
    SarjamLayout::beginRun();
    intRadif.reset();
    strPrevVahed.clear();
}

// ---- the fanfold layouts -------------------------------------------------------------------

void RialWideLayout::initialize()
{
    try {
        core::SetupReport(*this);
        core::PageByPlatform(page(), 39);
    } catch (const std::exception&) {
    }
}

void RialWideLayout::reportEnd()
{
    preview().contentsEnabled = false;
    preview().contentsVisible = false;
}

namespace {

// The report header, page-header furniture and report footer of the fanfold layouts.
void wideFurniture(SarjamLayout& r, engine::Section& rh, engine::Section& ph, engine::Section& rf, const QString& title,
                   double titleWidth)
{
    // Controls in rh print once at the start, those in ph on each page and those in rf once at the
    // end, so the date and main title appear once while the page number and period repeat.
    rh.label(QStringLiteral("Label24"), 227, 0, 2385, 400, QStringLiteral("تاريخ وساعت گزارش")).fontOf(kTahoma, 9).align(HAlign::Center);
    rh.label(QStringLiteral("lblDate"), 225, 420, 1305, 400, QStringLiteral("Date")).fontOf(kTahoma, 9).align(HAlign::Center);
    rh.label(QStringLiteral("lblTime"), 1500, 420, 1110, 400, QStringLiteral("Time")).fontOf(kTahoma, 9).align(HAlign::Center);
    rh.label(QStringLiteral("lblTitle"), 5839, 100, 8391, 700).fontOf(kTraffic, 18).align(HAlign::Center);
    // Centred on 9795, half the print width of 19590: a width of 8220 gives a left edge of 5685,
    // and 9888 gives 4851. Another printWidth needs another centre here.
    ph.label(QStringLiteral("\u06AF"), 9795 - titleWidth / 2, 0, titleWidth, 720, title).fontOf(kKoodak, 16).align(HAlign::Center);
    ph.label(QStringLiteral("lblPage"), 900, 100, 900, 400, QStringLiteral(": صفحه ")).fontOf(kNazanin, 9);
    ph.field(QStringLiteral("txtPageNo"), 225, 100, 675, 400).fontOf(kNazanin, 9);
    ph.label(QStringLiteral("LblVazyiat"), 225, 480, 2415, 400).fontOf(kTahoma, 9);
    ph.label(QStringLiteral("lblTDate"), 7200, 700, 2324, 400, QStringLiteral("لغايت  :  ")).fontOf(kTitr, 8.5);
    ph.label(QStringLiteral("lblFDate"), 9553, 700, 2324, 400, QStringLiteral("از تاريخ  :   ")).fontOf(kTitr, 8.5);
    rf.label(QStringLiteral("Label25"), 3345, 200, 2438, 400, QStringLiteral(" : گزارش گيرنده ")).fontOf(kTahoma, 9);
    rf.label(QStringLiteral("lblReporter"), 225, 200, 3060, 400).fontOf(kTahoma, 9);
    (void)r;
}

// One entry describes both the heading and the detail field below it, so the two share their left
// edge and width.
struct WideColumn {
    const char* heading;
    QString caption;
    const char* field;
    QString column;
    double left, width;
    std::uint32_t color; // 0: black
    // Chooses font, alignment and direction in wideColumns. It does not enrol the field in the
    // format and before-print handlers, whose name lists are kept by hand.
    bool number;
};

void wideColumns(engine::Section& ph, engine::Section& d, const std::vector<WideColumn>& cols)
{
    for (const WideColumn& c : cols) {
        ph.label(QString::fromLatin1(c.heading), c.left, 1080, c.width, 400, c.caption).fontOf(kKoodak, 8.5).align(HAlign::Center).back(kSilver);
        // Text aligns right and numbers are centred. KalaCode and ACC_DET_CODE both pass the
        // suffix test below, which ignores case, so they run left to right although their number
        // flag is false.
        auto& f = d.field(QString::fromLatin1(c.field), c.left, 0, c.width, 400, c.column)
                      .fontOf(c.number ? kKoodak : kTahoma, 8.5)
                      .align(c.number ? HAlign::Center : HAlign::Right)
                      .color(c.color);
        // Figures and codes print left to right on one line.
        if (c.number || c.column.endsWith(QLatin1String("code"), Qt::CaseInsensitive))
            f.ltr().noWrap();
    }
}

} // namespace

arSarjamHesRiali::arSarjamHesRiali()
{
    caption = kRialCaption;
    checks_ = &rialDialogChecks;
    page().leftMargin = page().rightMargin = 900;
    printWidth = 19590;

    auto& rh = addReportHeader(855);
    auto& ph = addPageHeader(1500);
    // The empty key puts all rows in one group and the header has no height: the group serves to
    // give the sums a scope and the totals a footer.
    auto [gh, gf] = addGroup(QStringLiteral("GHMoTara"), QString(), 0, QStringLiteral("GFMoTara"), 1300);
    (void)gh;
    auto& d = addDetail(420);
    standardPageFooter(addPageFooter(850));
    auto& rf = addReportFooter(1335);
    wideFurniture(*this, rh, ph, rf, QStringLiteral("به تفكيك انبار - ريال حسابداري"), 8220);
    ph.onFormat = [this] { core::FillHeaderFurniture(*this); };

    // Listed from the right edge: 17520 + 2070 = 19590, the print width. Each left edge is written
    // by hand, so widening a column means moving those to its left as well.
    wideColumns(ph, d, {
        {"Label27", QStringLiteral("انبار"), "anbar", QStringLiteral("aAnbarDsc"), 17520, 2070, 0, false},
        {"Label2", QStringLiteral("نوع انبار"), "anbartype", QStringLiteral("aNoeAnbarDsc"), 16050, 1470, 0, false},
        {"Label7", QStringLiteral("گروه كالا"), "kalaname", QStringLiteral("aGorooheKalaDsc"), 14513, 1531, 0, false},
        {"Label43", QStringLiteral("كد كالا"), "Field11", QStringLiteral("KalaCode"), 12950, 1560, 0, false},
        {"Label8", QStringLiteral("نام كالا"), "Field1", QStringLiteral("aKalaDsc"), 9694, 3250, 0, false},
        {"Label20", QStringLiteral("وارده"), "varede", QStringLiteral("MeghdareVaredeh"), 8589, 1077, kBlue, true},
        {"Label38", QStringLiteral("ريال"), "Field8", QStringLiteral("GheymateVaredeh"), 7228, 1361, kBlue, true},
        {"Label44", QStringLiteral("ريال مالي"), "Field12", QStringLiteral("Bed"), 5700, 1528, kGreenish, true},
        {"Label33", QStringLiteral("صادره"), "sadere", QStringLiteral("MeghdareSadereh"), 4507, 1134, kRed, true},
        {"Label39", QStringLiteral("ريال"), "Field9", QStringLiteral("GheymateSadereh"), 3118, 1389, kRed, true},
        {"Label45", QStringLiteral("ريال مالي"), "Field13", QStringLiteral("Bes"), 1587, 1531, kGreenish, true},
        {"Label42", QStringLiteral("كد تفصيلي"), "Field10", QStringLiteral("ACC_DET_CODE"), 420, 1165, 0, false},
    });
    // This list and the next must both name the six columns flagged as numbers. A field missing
    // here would be shaped from unformatted text; one missing there would ignore the check boxes.
    d.onFormat = [this] { formatNumbers(*this, {"varede", "sadere", "Field8", "Field9", "Field12", "Field13"}); };
    d.onBeforePrint = [this] { shapeNumbers(*this, checks_, {"varede", "sadere", "Field8", "Field9", "Field12", "Field13"}); };

    // Three lines: quantities, rial, accounting rial; received at the right, issued at the left.
    struct Total {
        const char* name;
        const char* column;
        double left, width, top;
        std::uint32_t color;
    } totals[] = {
        {"txtSumVarede", "MeghdareVaredeh", 8595, 2040, 0, kBlue},       {"txtSumsadere", "MeghdareSadereh", 4500, 2040, 0, kRed},
        {"fldSumGheymateVaredeh", "GheymateVaredeh", 7230, 2385, 420, kBlue}, {"fldSumGheymateSadereh", "GheymateSadereh", 3120, 2385, 420, kRed},
        {"Field15", "Bed", 5700, 2385, 840, kGreenish},                    {"Field14", "Bes", 1587, 2382, 840, kGreenish},
    };
    const QString lines[] = {QStringLiteral("مقدار"), QStringLiteral("ريال"), QStringLiteral("ريال مالي")};
    const char* lineLabels[] = {"Label40", "Label41", "Label46"};
    // The tops 0, 420 and 840 match those in totals, so each caption stands on the line of its two
    // sums. The last line ends at 1240, inside the footer height of 1300.
    for (int i = 0; i < 3; ++i)
        gf->label(QString::fromLatin1(lineLabels[i]), 10800, 420 * i, 1276, 400, lines[i]).fontOf(kKoodak, 8.5).align(HAlign::Center).back(kSilver);
    // Each sum is wider than its column, for instance 2040 against 1077 for MeghdareVaredeh, which
    // leaves room for the longer figure on its single line.
    for (const Total& t : totals)
        gf->field(QString::fromLatin1(t.name), t.left, t.top, t.width, 400)
            .sum(QString::fromLatin1(t.column), QStringLiteral("GHMoTara"))
            .fontOf(kKoodak, 8.5).align(HAlign::Center).color(t.color).ltr().noWrap();
    gf->keepWithRows();
    gf->onFormat = [this] {
        formatNumbers(*this, {"txtSumVarede", "txtSumsadere", "fldSumGheymateSadereh", "fldSumGheymateVaredeh", "Field14", "Field15"});
    };
    gf->onBeforePrint = [this] {
        shapeNumbers(*this, checks_, {"txtSumVarede", "txtSumsadere", "fldSumGheymateSadereh", "fldSumGheymateVaredeh", "Field14", "Field15"});
    };

    finishDesign();
}

arSarjamTaraRiali::arSarjamTaraRiali(bool withWarehouse)
{
    caption = kRialCaption;
    checks_ = &rialDialogChecks;
    page().leftMargin = page().rightMargin = 900;
    printWidth = 19590;

    auto& rh = addReportHeader(855);
    auto& ph = addPageHeader(1500);
    auto [gh, gf] = addGroup(QStringLiteral("GHMoTara"), QString(), 0, QStringLiteral("GFMoTara"), 860);
    (void)gh;
    auto& d = addDetail(420);
    standardPageFooter(addPageFooter(850));
    auto& rf = addReportFooter(1335);
    wideFurniture(*this, rh, ph, rf,
                  withWarehouse ? QStringLiteral("گزارش سرجمع كالا به تفكيك تراكنش و طرف حساب")
                                : QStringLiteral(" به تفكيك تراكنش و طرف حساب - سرجمع انبار"),
                  withWarehouse ? 8220 : 9888);
    // The warehouse-totalled layout writes the reporter in its report header.
    rh.onFormat = [this] { core::FillHeaderFurniture(*this); };

    std::vector<WideColumn> cols;
    // The five arrays run in step, one entry per column from the right. Inserting a column also
    // shifts the index tests on 6, 7 and 9 in the loop.
    const double widths[] = {2070, 1470, 1531, 3543, 2098, 2240, 1077, 1361, 1134, 1395, 1185};
    const char* heads[] = {"Label27", "Label2", "Label7", "Label8", "Label4", "Label32", "Label20", "Label38", "Label33", "Label39", "Label42"};
    const QString captions[] = {QStringLiteral("انبار"), QStringLiteral("نوع انبار"), QStringLiteral("گروه كالا"), QStringLiteral("نام كالا"),
                                QStringLiteral("تراكنش"), QStringLiteral("طرف حساب"), QStringLiteral("وارده"), QStringLiteral("ريال"),
                                QStringLiteral("صادره"), QStringLiteral("ريال"), QStringLiteral("كد تفصيلي")};
    const char* fields[] = {"anbar", "anbartype", "kalaname", "Field1", "Field2", "Field3", "varede", "Field8", "sadere", "Field9", "Field10"};
    const QString columns[] = {QStringLiteral("aAnbarDsc"), QStringLiteral("aNoeAnbarDsc"), QStringLiteral("aGorooheKalaDsc"),
                               QStringLiteral("aKalaDsc"), QStringLiteral("aTarakoneshDsc"), QStringLiteral("aTarafeSanadDsc"),
                               QStringLiteral("MeghdareVaredeh"), QStringLiteral("GheymateVaredeh"), QStringLiteral("MeghdareSadereh"),
                               QStringLiteral("GheymateSadereh"), QStringLiteral("ACC_DET_CODE")};
    // Without the warehouse the loop skips index 0 and starts at 17520, which is 19590 less that
    // column's 2070, so the other columns keep their places in both variants. The last one ends up
    // with its left edge at 486.
    double right = withWarehouse ? 19590 : 17520;
    for (int i = withWarehouse ? 0 : 1; i < 11; ++i) {
        // Lowered before use: the value is now the left edge of this column and, on the next pass,
        // the right edge of its neighbour.
        right -= widths[i];
        // Indexes 6 to 9 are quantity and rial: 6 and 7 received, in blue, 8 and 9 issued, in red.
        const bool number = i >= 6 && i <= 9;
        const std::uint32_t color = !number ? 0 : (i <= 7 ? kBlue : kRed);
        cols.push_back({heads[i], captions[i], fields[i], columns[i], right, widths[i], color, number});
    }
    wideColumns(ph, d, cols);
    d.onFormat = [this] { formatNumbers(*this, {"varede", "sadere", "Field8", "Field9"}); };
    d.onBeforePrint = [this] { shapeNumbers(*this, checks_, {"varede", "sadere", "Field8", "Field9"}); };

    // Finds a column by its field name, comparing characters and not pointers, and returns a copy.
    // A name that matches none gives the first column, so a mistyped one shows up as a misplaced
    // total.
    auto colOf = [&](const char* field) {
        for (const WideColumn& c : cols)
            if (!std::strcmp(c.field, field))
                return c;
        return cols.front();
    };
    gf->label(QStringLiteral("Label40"), colOf("Field3").left, 0, 1276, 400, QStringLiteral("مقدار")).fontOf(kKoodak, 8.5).align(HAlign::Center).back(kSilver);
    gf->label(QStringLiteral("Label41"), colOf("Field3").left, 420, 1276, 400, QStringLiteral("ريال")).fontOf(kKoodak, 8.5).align(HAlign::Center).back(kSilver);
    struct Total {
        const char* name;
        const char* column;
        const char* under;
        double top;
        std::uint32_t color;
    } totals[] = {{"txtSumVarede", "MeghdareVaredeh", "varede", 0, kBlue},
                  {"txtSumsadere", "MeghdareSadereh", "sadere", 0, kRed},
                  {"fldSumGheymateVaredeh", "GheymateVaredeh", "Field8", 420, kBlue},
                  {"fldSumGheymateSadereh", "GheymateSadereh", "Field9", 420, kRed}};
    for (const Total& t : totals) {
        const WideColumn c = colOf(t.under);
        // The extra 600 goes to the left and the right edge stays. For varede, left 5561 and width
        // 1077 become 4961 and 1677, still ending at 6638, where the line captions begin under
        // Field3.
        gf->field(QString::fromLatin1(t.name), c.left - 600, t.top, c.width + 600, 400)
            .sum(QString::fromLatin1(t.column), QStringLiteral("GHMoTara"))
            .fontOf(kKoodak, 8.5).align(HAlign::Center).color(t.color).ltr().noWrap();
    }
    gf->keepWithRows();
    gf->onFormat = [this] { formatNumbers(*this, {"txtSumVarede", "txtSumsadere", "fldSumGheymateSadereh", "fldSumGheymateVaredeh"}); };
    gf->onBeforePrint = [this] {
        shapeNumbers(*this, checks_, {"txtSumVarede", "txtSumsadere", "fldSumGheymateSadereh", "fldSumGheymateVaredeh"});
    };

    finishDesign();
}

} // namespace zt::summary
