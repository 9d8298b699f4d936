/*
 * Builds four printed warehouse reports in code: a document review, a quantity and rial review, a
 * daily receipts list and a count of documents per day. Each constructor lists its columns in a
 * table, places them from right to left, creates the sections and hangs its handlers on them. At
 * run time initialize sets up page and grouping, Format handlers turn values into texts, and
 * BeforePrint handlers finish those texts or compute the balance. Controls are found again by
 * name, so the names in the tables, the constructors and the handlers must agree. The grouping
 * flag and the reporter's name come from the shared state.
 */
#include "review/review_layouts.h"

#include "core/form_services.h"
#include "core/report_template.h"
#include "core/shared_state.h"
#include "core/solar_date.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/engine/value_text.h"
#include "platform/runtime/vb_format.h"

#include <cmath>
#include <vector>

namespace zt::review {

using engine::HAlign;

namespace review_text {
// The trailing blanks separate the caption from the date text, which setPeriodCaptions appends
// directly; the bare caption is also what the label shows until then.
const QString FromDateCaption = QStringLiteral("از تاريخ  :   ");
const QString ToDateCaption = QStringLiteral("لغايت  :  ");
const QString FinalOnly = QStringLiteral(" اسناد نهايي");
const QString TempAndFinal = QStringLiteral(" اسناد موقت و نهايي");
} // namespace review_text

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
constexpr double kRow = 280;       // one printed line
constexpr double kCaptionRow = 300;
constexpr double kCellInset = 45;  // a text inside a ruled cell keeps clear of its rules

// The setting the layouts switch on for the Windows 9x family (GetOSPlatform 1); nothing else
// reads it here.
const QString kWin9xPrinterSetting = QStringLiteral("Win9xPrinterSetting");

// One printed column, right to left.
struct Column {
    // Becomes the name of the detail control, the key for leftOf and widthOf, and, after "lbl_",
    // the name of the caption label, so it must be unique within a table.
    const char* field;
    QString bound;   // the bound column; empty: unbound
    QString caption; // the caption above it
    double width;
    HAlign align = HAlign::Center;
    bool name = false; // a centred name (the unit): it wraps like the right-aligned ones
};

// Lays the columns from the right edge of `width` to the left; returns each column's left.
std::vector<double> layRightToLeft(const std::vector<Column>& columns, double width)
{
    std::vector<double> lefts;
    double right = width;
    for (const Column& c : columns) {
        // The running right edge moves left by each width: for widths 1500 and 1000 on a width of
        // 2500 the lefts are 1000 and 0. The last column lands on 0 only when `width` is the sum
        // of the columns, which is why callers pass totalWidth.
        right -= c.width;
        lefts.push_back(right);
    }
    return lefts;
}

// Finds the left edge by an exact, case-sensitive comparison of names. An unknown name gives 0,
// which is also the left of the last column, so a renamed column must be renamed in the calls as
// well.
double leftOf(const std::vector<Column>& columns, const std::vector<double>& lefts, const char* field)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (qstrcmp(columns[i].field, field) == 0)
            return lefts[i];
    return 0;
}

double widthOf(const std::vector<Column>& columns, const char* field)
{
    for (const Column& c : columns)
        if (qstrcmp(c.field, field) == 0)
            return c.width;
    // An unknown name counts as no width, so a caption spanning several columns comes out too
    // narrow instead of failing.
    return 0;
}

// The report header, page header and report footer of the review layouts.
void addFurniture(engine::Report& r, double width, const QString& reportName, bool periodCaptions)
{
    // The report header holds two rows at its left corner, the label above and the date and time
    // below. The title keeps 3000 clear on both sides, so `width` has to stay well above 6000.
    auto& rh = r.addReportHeader(900);
    rh.label(QStringLiteral("Label20"), 0, 0, 2200, kCaptionRow, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    rh.label(QStringLiteral("lblDate"), 1100, kCaptionRow, 1100, kCaptionRow).align(HAlign::Center).ltr();
    rh.label(QStringLiteral("lblTime"), 0, kCaptionRow, 1100, kCaptionRow).align(HAlign::Center).ltr();
    rh.label(QStringLiteral("lblTitle"), 3000, 100, width - 6000, 450).fontOf(kTahoma, 12, true).align(HAlign::Center);
    // The handler keeps a reference to the report, so the report must stay at its address for as
    // long as its sections can fire.
    rh.onFormat = [&r] { core::FillHeaderFurniture(r); };

    // The taller header makes room for the period captions, which start at 380 and end at 680. A
    // layout that asks for none gets neither lblFDate nor lblTDate, so setPeriodCaptions does not
    // fit it.
    auto& ph = r.addPageHeader(periodCaptions ? 700 : 400);
    ph.label(QStringLiteral("Label21"), width - 900, 0, 900, kCaptionRow, QStringLiteral(": صفحه "));
    ph.field(QStringLiteral("txtPageNo"), width - 1700, 0, 800, kCaptionRow).align(HAlign::Right);
    ph.label(QStringLiteral("lblReportName"), 3000, 0, width - 6000, 350, reportName).fontOf(kTahoma, 10, true).align(HAlign::Center);
    if (periodCaptions) {
        ph.label(QStringLiteral("lblFDate"), width / 2, 380, 2600, kCaptionRow, review_text::FromDateCaption);
        ph.label(QStringLiteral("lblTDate"), width / 2 - 2700, 380, 2600, kCaptionRow, review_text::ToDateCaption);
    }
    // The page number belongs to the page whose header shows it.
    ph.onFormat = [&r] { core::SetPageNumberField(r); };

    auto& rf = r.addReportFooter(400);
    rf.label(QStringLiteral("Label22"), width - 1600, 50, 1600, kCaptionRow, QStringLiteral(" : گزارش گيرنده "));
    rf.label(QStringLiteral("lblReporter"), width - 4600, 50, 3000, kCaptionRow);
}

// Paper and printer settings of a layout's initialisation: failures are skipped (without a
// printer, or with a printer that refuses the paper, the engine's defaults stay).
template <class F>
void ignoringFailures(F&& step)
{
    // Each call guards one step: an exception of any type ends that step, and the caller goes on
    // with the next. Statements sharing one call therefore depend on each other, as a throw in the
    // first skips the rest.
    try {
        step();
    } catch (...) {
    }
}

void win9xSetting(engine::Report& r)
{
    if (core::GetOSPlatform() == 1)
        r.page().options.insert(kWin9xPrinterSetting, true);
}

// "." of a number text printed as "/" (the Persian decimal separator).
void persianDecimal(engine::Control& field) { field.text = core::PersianDecimalText(field.text); }

// Reads the bound value, not the printed text, which may already carry separators. A value that is
// no number counts as 0, so a total without rows still gives a balance.
double valueOf(const engine::Control& field) { return engine::numberOf(field.dataValue).value_or(0.0); }

void addPageFlow(engine::Section& header)
{
    engine::Section* h = &header;
    // pageFlow changes only once the header has printed, so its first printing still runs with the
    // value it was built with. The handler holds a plain pointer, so the section must not move or
    // go away before it fires; assigning it also replaces an earlier onAfterPrint handler.
    header.onAfterPrint = [h] { h->pageFlow = 1; };
}

// A name (a right-aligned column) wraps and its row grows; codes, dates and figures (the
// centred columns) keep to one line, left to right, and shrink to fit their cells.
void wrapNames(engine::Control& field, const Column& c)
{
    if (c.align == HAlign::Right || c.name)
        field.grow();
    else
        field.ltr().noWrap().shrink();
}

// The column captions in `header` at `captionTop` (bold, ruled below) and the bound fields of
// the detail, one line each; the date column prints yy/mm/dd.
void addColumns(engine::Section& header, engine::Section& detail, const std::vector<Column>& cols,
                const std::vector<double>& lefts, double captionTop, double width)
{
    // Caption and field share left and width, so a change in the column table moves both together.
    // Adding the controls in table order keeps `lefts[i]` paired with `cols[i]`.
    for (size_t i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        header.label(QStringLiteral("lbl_") + QString::fromLatin1(c.field), lefts[i], captionTop, c.width, kCaptionRow, c.caption)
            .align(HAlign::Center).fontOf(kTahoma, 8, true);
        auto& f = detail.field(QString::fromLatin1(c.field), lefts[i], 0, c.width, kRow, c.bound).align(c.align).fontOf(kTahoma, 8);
        wrapNames(f, c);
        // Only a column named sdate gets the mask here. Date columns with other names need their
        // own treatment, as txtDate gets in Detail_Format and datem in its layout's own loop.
        if (qstrcmp(c.field, "sdate") == 0)
            f.format(QStringLiteral("##/##/##"));
    }
    // The rule lies 20 below the captions: with captionTop 300 it is at 620, inside a header of
    // 640; with captionTop 0 it is at 320, inside one of 340. A header made lower than that would
    // lose it.
    header.line(QStringLiteral("Line1"), 0, captionTop + kCaptionRow + 20, width, captionTop + kCaptionRow + 20);
}

// The counterpart warehouse (right half) and its type (left half) in the party's column.
void addCounterpart(engine::Section& detail, double partyLeft, double partyWidth)
{
    // Both fields lie on top of the tarafsanad field, so a layout calling this must choose in its
    // Detail_Format which of them to show. A party column of 3000 gives each half 1500.
    detail.field(QStringLiteral("EDanbar"), partyLeft + partyWidth / 2, 0, partyWidth / 2, kRow, QStringLiteral("انبار گيرنده/فرستنده"))
        .align(HAlign::Right).fontOf(kTahoma, 8).grow();
    detail.field(QStringLiteral("EDanabartype"), partyLeft, 0, partyWidth / 2, kRow, QStringLiteral("نوع انبار گيرنده/فرستنده"))
        .align(HAlign::Right).fontOf(kTahoma, 8).grow();
}

// The report totals of GroupsumF, one line each: received, issued, the balance.
void addReportTotals(engine::Section& footer, double labelLeft, double labelWidth, double fieldLeft, double fieldWidth)
{
    // The balance has no column of its own to sum; its empty entry leaves the field unbound until
    // formatReportTotals fills it.
    const struct { const char* label; const char* field; QString caption; QString column; } totals[] = {
        {"Label31", "sumvarede", QStringLiteral("مجموع كل وارده"), QStringLiteral("وارده")},
        {"Label32", "sumsadere", QStringLiteral("مجموع كل صادره"), QStringLiteral("صادره")},
        {"Label33", "different", QStringLiteral("موجودي كل "), QString()},
    };
    // The lines start at 50, 330 and 610, and the last ends at 890. The callers' footer height of
    // 3 * kRow + 100, that is 940, has to grow if a line is added.
    double top = 50;
    for (const auto& t : totals) {
        footer.label(QString::fromLatin1(t.label), labelLeft, top, labelWidth, kRow, t.caption).align(HAlign::Left).fontOf(kTahoma, 8, true);
        auto& f = footer.field(QString::fromLatin1(t.field), fieldLeft, top, fieldWidth, kRow).align(HAlign::Center).fontOf(kTahoma, 8, true)
                      .ltr().noWrap().shrink();
        if (!t.column.isEmpty())
            f.sum(t.column);
        top += kRow;
    }
}

// GroupsumF_BeforePrint: the balance from the unformatted totals, then the totals formatted,
// the balance's text by its rule; with `slash` the decimal points print as "/".
void formatReportTotals(engine::Report& r, bool slash)
{
    engine::Control& different = r.ctl(u"different");
    // The balance comes from the data values, so neither rounding nor separators in the printed
    // totals can enter it. With 1500 received and 1750.5 issued it is -250.5, which balanceText
    // prints as (250.5) and the slash variant as (250/5).
    const double balance = valueOf(r.ctl(u"sumvarede")) - valueOf(r.ctl(u"sumsadere"));
    different.dataValue = balance;
    core::FormatNumberField(r.ctl(u"sumvarede"), false, false);
    core::FormatNumberField(r.ctl(u"sumsadere"), false, false);
    different.text = balanceText(balance);
    // The separator is swapped last, when all three texts are final; formatting afterwards would
    // write the point again.
    if (slash)
        for (const char16_t* name : {u"sumvarede", u"sumsadere", u"different"})
            persianDecimal(r.ctl(name));
}

} // namespace

// Picks one of three masks, each with a second part that puts negative values in parentheses
// instead of giving them a minus sign.
QString balanceText(double value)
{
    QString text;
    // Whole numbers take a mask without a decimal part, since "#,#.##" would leave a bare point
    // behind them: 1234 prints as 1,234 and -1234 as (1,234).
    if (value == std::trunc(value))
        text = com::formatValue(value, QStringLiteral("#,#;(#,#)"));
    else if (value < 1)
        text = com::formatValue(value, QStringLiteral("0.##;(0.##)"));
    else
        text = com::formatValue(value, QStringLiteral("#,#.##;(#,#.##)"));
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// Gives the price per unit as plain text with at most three decimals, without digit grouping. The
// received pair is used first and the issued pair only when the received quantity is zero; with no
// quantity on either side there is no price and the result is empty.
std::optional<QString> unitPriceText(const QVariant& received, const QVariant& receivedRial, const QVariant& issued,
                                     const QVariant& issuedRial)
{
    // Works on the integer inside the currency type, so no binary rounding enters the price.
    // Quantity and amount carry the same scale, which cancels in the division. Null, missing and
    // inconvertible values all count as 0.
    auto exact = [](const QVariant& v) -> qint64 {
        if (!v.isValid() || com::isNull(v) || com::isMissing(v))
            return 0;
        try {
            return com::toCurrency(v).raw();
        } catch (...) {
            return 0;
        }
    };
    qint64 quantity = exact(received);
    qint64 rial = exact(receivedRial);
    // Quantity and amount are replaced together, so an amount received without a quantity is
    // dropped and never divided by the issued quantity.
    if (quantity == 0) {
        quantity = exact(issued);
        rial = exact(issuedRial);
    }
    if (quantity == 0)
        return std::nullopt;
    // Thousandths of the price, exactly: rial / quantity * 1000, the half to the even digit.
    __int128 n = __int128(rial) * 1000;
    // The amount times 1000 can exceed 64 bits, hence the 128-bit operands.
    __int128 d = quantity;
    // The sign moves to the numerator and is then set aside, so that the quotient and remainder
    // below are never negative and the rounding test needs one direction only.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const bool negative = n < 0;
    if (negative)
        n = -n;
    __int128 q = n / d;
    const __int128 rem = n % d;
    // Doubling the remainder compares it with half the divisor without a fraction. An amount of 1
    // for 16 gives 62.5 thousandths and stays at the even 62; 3 for 16 gives 187.5 and goes up to
    // 188.
    if (rem * 2 > d || (rem * 2 == d && (q % 2) != 0))
        ++q;
    const qint64 thousandths = qint64(q);
    QString text = QString::number(thousandths / 1000);
    qint64 fraction = thousandths % 1000;
    if (fraction) {
        // Padding to three digits keeps the zeros after the point: 12050 thousandths split into 12
        // and 50, which becomes "050", then "05", and prints as 12.05. As the fraction is not
        // zero, the loop stops before the digits run out.
        QString digits = QStringLiteral("%1").arg(fraction, 3, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    // The sign is put back only if something is left after rounding, so a tiny negative price
    // prints as 0 and not as -0.
    if (negative && thousandths)
        text.prepend(QLatin1Char('-'));
    return text;
}

// Rebuilds both captions from the constants, so a second call replaces the earlier dates instead
// of adding to them. It needs a layout whose page header was built with period captions.
void setPeriodCaptions(engine::Report& layout, const QString& fromText, const QString& toText)
{
    layout.ctl(u"lblFDate").setCaption(review_text::FromDateCaption + fromText);
    layout.ctl(u"lblTDate").setCaption(review_text::ToDateCaption + toText);
}

// ---- actrep2 -------------------------------------------------------------------------------------

namespace {

// The order of the table is the print order from right to left. The widths add up to 18980, or
// 19980 with the permit column.
std::vector<Column> reviewColumns(bool withPermit)
{
    std::vector<Column> c = {
        {"anbar", QStringLiteral("انبار"), QStringLiteral("انبار"), 1500, HAlign::Right},
        {"anbartype", QStringLiteral("نوع انبار"), QStringLiteral("نوع انبار"), 1700, HAlign::Right},
        {"tarakonesh", QStringLiteral("نوع سند"), QStringLiteral("نوع "), 1900, HAlign::Right},
        {"vaziat", QStringLiteral("وضعيت"), QStringLiteral("وضعيت"), 600},
        {"shomareh", QStringLiteral("شماره"), QStringLiteral("شماره "), 800},
        {"sdate", QStringLiteral("تاريخ"), QStringLiteral("تاريخ"), 850},
    };
    // The permit column goes in directly after the date, so that it stands beside the other
    // document columns and the "سند" caption can span it.
    if (withPermit)
        c.push_back({"Field2", QStringLiteral("شماره مجوز"), QStringLiteral("شماره مجوز "), 1000});
    c.insert(c.end(), {
        {"tarafsanad", QStringLiteral("طرف سند"), QStringLiteral("طرف سند  /   انبار - نوع انبار"), 3000, HAlign::Right},
        {"Gkala", QStringLiteral("گروه كالا"), QStringLiteral("گروه كالا"), 1800, HAlign::Right},
        {"Field1", QStringLiteral("Shomareh1"), QStringLiteral("ارجاع"), 800},
        {"kalacode", QStringLiteral("كد كالا"), QStringLiteral("كد كالا"), 1350},
        {"kala", QStringLiteral("شرح كالا"), QStringLiteral("شرح كالا"), 1730, HAlign::Right},
        {"vahed", QStringLiteral("واحد"), QStringLiteral("واحد"), 650, HAlign::Center, true},
        {"varede", QStringLiteral("وارده"), QStringLiteral("وارده"), 1150},
        {"sadere", QStringLiteral("صادره"), QStringLiteral("صادره"), 1150},
    });
    return c;
}

// The sum serves both as the print width and as the starting edge for layRightToLeft, which makes
// the columns fill the page width exactly.
double totalWidth(const std::vector<Column>& columns)
{
    double w = 0;
    for (const Column& c : columns)
        w += c.width;
    return w;
}

} // namespace

actrep2::actrep2() : actrep2(false) {}

// The permit column can only be chosen here, because build derives all positions and spans from it
// once.
actrep2::actrep2(bool withPermit) { build(withPermit); }

// The constructor, initialize and reportStart all take the name from here, so the grouping cannot
// differ between them for the same flag.
QString actrep2::groupingColumn(bool byParty) { return byParty ? QStringLiteral("طرف سند") : QStringLiteral("AnbarSN"); }

void actrep2::build(bool withPermit)
{
    caption = QStringLiteral("گزارش مرور اسناد انبار");
    page().leftMargin = page().rightMargin = 720;
    const std::vector<Column> cols = reviewColumns(withPermit);
    const double width = totalWidth(cols);
    printWidth = width;
    const std::vector<double> lefts = layRightToLeft(cols, width);
    // These two refer to local variables and may be used only while the layout is being built; the
    // handlers below capture `this` instead.
    auto left = [&](const char* f) { return leftOf(cols, lefts, f); };
    auto wide = [&](const char* f) { return widthOf(cols, f); };

    addFurniture(*this, width, QStringLiteral("گزارش مرور تفصيلي اسناد انبار"), true);

    // Added first, this group encloses GroupAnbarH. Its empty grouping column keeps all rows in
    // one group, so its footer comes once, after the last row, with the report totals.
    auto [gsH, gsF] = addGroup(QStringLiteral("GroupsumH"), QString(), 0, QStringLiteral("GroupsumF"), 3 * kRow + 100);
    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), groupingColumn(false), 2 * kCaptionRow + 40,
                             QStringLiteral("GroupAnbarF"), kRow + 60);

    // Column captions: the group captions above, the columns' own below.
    const double docRight = left("tarakonesh") + wide("tarakonesh");
    // The caption covers the document columns from the type to the leftmost of them. Without the
    // permit column that is 11630 to 15780, a width of 4150; with it the span grows by 1000.
    const double docLeft = withPermit ? left("Field2") : left("sdate");
    gh->label(QStringLiteral("lblSanad"), docLeft, 0, docRight - docLeft, kCaptionRow, QStringLiteral("سند")).align(HAlign::Center);
    gh->label(QStringLiteral("lblGirandeh"), left("tarafsanad"), 0, wide("tarafsanad"), kCaptionRow,
              QStringLiteral("گيرنده / فرستنده")).align(HAlign::Center);
    // The span starts at sadere because, laid from right to left, the later column has the smaller
    // left; the two widths together give 2300.
    gh->label(QStringLiteral("lblMeghdar"), left("sadere"), 0, wide("sadere") + wide("varede"), kCaptionRow,
              QStringLiteral("مقدار")).align(HAlign::Center);
    auto& d = addDetail(kRow);
    addColumns(*gh, d, cols, lefts, kCaptionRow, width);
    addCounterpart(d, left("tarafsanad"), wide("tarafsanad"));
    d.onFormat = [this] { Detail_Format(); };
    d.onBeforePrint = [this] { Detail_BeforePrint(); };
    addPageFlow(*gh);

    // The group totals keep clear of each other and of their caption.
    gf->label(QStringLiteral("Label30"), left("vahed") + kCellInset, 0, wide("vahed") + wide("kala") - kCellInset, kRow, QStringLiteral("مجموع"))
        .align(HAlign::Left).fontOf(kTahoma, 8, true);
    // The inset is taken off at both ends: the column runs from 1150 to 2300, the field from 1195
    // to 2255. A long total shrinks inside that space instead of touching its neighbour.
    gf->field(QStringLiteral("Gsumv"), left("varede") + kCellInset, 0, wide("varede") - 2 * kCellInset, kRow).sum(QStringLiteral("وارده"), QStringLiteral("GroupAnbarH"))
        .align(HAlign::Center).ltr().noWrap().shrink().fontOf(kTahoma, 8, true);
    gf->field(QStringLiteral("Gsums"), left("sadere") + kCellInset, 0, wide("sadere") - 2 * kCellInset, kRow).sum(QStringLiteral("صادره"), QStringLiteral("GroupAnbarH"))
        .align(HAlign::Center).ltr().noWrap().shrink().fontOf(kTahoma, 8, true);
    gf->line(QStringLiteral("Line2"), 0, kRow + 30, width, kRow + 30);
    gf->onFormat = [this] { GroupAnbarF_Format(); };
    gf->onBeforePrint = [this] { GroupAnbarF_BeforePrint(); };
    // A warehouse's totals, and the report's after them, never open a page away from its rows.
    gf->keepWithRows();
    gsF->keepWithRows();

    // The report totals, one line each: the figure under the two quantity columns, its
    // caption beside it to the right, under the unit and item columns.
    addReportTotals(*gsF, left("vahed") + kCellInset, wide("vahed") + 1200, left("sadere"), wide("sadere") + wide("varede"));
    gsF->onBeforePrint = [this] { GroupsumF_BeforePrint(); };

    addPageFooter(0);
}

void actrep2::initialize()
{
    // Not guarded, unlike the steps after it: a failure of the common setup reaches the caller,
    // while a refused paper size leaves the rest to run.
    core::SetupReport(*this);
    ignoringFailures([this] { page().paperSize = 39; });
    ignoringFailures([this] { win9xSetting(*this); });
    ignoringFailures([this] { sectionNamed(u"GroupAnbarH").groupColumn = groupingColumn(core::shared().blnGroupByTarafeSanad); });
}

void actrep2::reportStart()
{
    // The dialog sets the flag before every run; the groups follow it (and so the order of
    // the procedure's rows) at every run, not only when the layout was first loaded.
    sectionNamed(u"GroupAnbarH").groupColumn = groupingColumn(core::shared().blnGroupByTarafeSanad);
}

void actrep2::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

// Puts the row's two quantities into their printed form and decides what the party's column shows.
void actrep2::Detail_Format()
{
    core::FormatNumberField(ctl(u"varede"), false, false);
    core::FormatNumberField(ctl(u"sadere"), false, false);
    // A transfer shows its counterpart warehouse and type in the party's column instead of
    // the party, so that the texts never overlap.
    const bool counterpart = !ctl(u"EDanbar").text.isEmpty();
    // All three flags are set for every row, since the same controls serve row after row and would
    // otherwise keep the choice made for the previous one.
    ctl(u"EDanbar").visible = counterpart;
    ctl(u"EDanabartype").visible = counterpart;
    ctl(u"tarafsanad").visible = !counterpart;
}

// Works on the texts Detail_Format has left, so a quantity shown as 12.5 becomes 12/5. Only the
// text changes; the data value is not touched here.
void actrep2::Detail_BeforePrint()
{
    persianDecimal(ctl(u"varede"));
    persianDecimal(ctl(u"sadere"));
}

void actrep2::GroupAnbarF_Format()
{
    core::FormatNumberField(ctl(u"Gsumv"), false, false);
    core::FormatNumberField(ctl(u"Gsums"), false, false);
}

// The group totals take the same two steps as the rows: formatted in the Format handler, separator
// swapped here.
void actrep2::GroupAnbarF_BeforePrint()
{
    persianDecimal(ctl(u"Gsumv"));
    persianDecimal(ctl(u"Gsums"));
}

void actrep2::GroupsumF_BeforePrint() { formatReportTotals(*this, true); }

// ---- arRialeSanad ---------------------------------------------------------------------------------

arRialeSanad::arRialeSanad()
{
    caption = QStringLiteral("گزارش مرور مقداري/ريالي اسناد  انبار ");
    page().leftMargin = page().rightMargin = 600;
    // FldUPrice has no bound column; Detail_Format fills it. The captions "مقدار" and "ريال" occur
    // twice, so only the group captions above them tell received from issued.
    const std::vector<Column> cols = {
        {"anbar", QStringLiteral("انبار"), QStringLiteral("انبار"), 1500, HAlign::Right},
        {"anbartype", QStringLiteral("نوع انبار"), QStringLiteral("نوع انبار"), 1600, HAlign::Right},
        {"tarakonesh", QStringLiteral("نوع سند"), QStringLiteral("نوع "), 1800, HAlign::Right},
        {"shomareh", QStringLiteral("شماره"), QStringLiteral("شماره "), 750},
        {"sdate", QStringLiteral("تاريخ"), QStringLiteral("تاريخ"), 850},
        {"tarafsanad", QStringLiteral("طرف سند"), QStringLiteral("طرف سند  /   انبار - نوع انبار"), 2750, HAlign::Right},
        {"kalacode", QStringLiteral("كد كالا"), QStringLiteral("كد كالا"), 1350},
        {"kala", QStringLiteral("شرح كالا"), QStringLiteral("شرح كالا"), 2000, HAlign::Right},
        {"vahed", QStringLiteral("واحد"), QStringLiteral("واحد"), 700, HAlign::Center, true},
        {"FldUPrice", QString(), QStringLiteral("في واحد"), 1000},
        {"varede", QStringLiteral("وارده"), QStringLiteral("مقدار"), 1000},
        {"varedeR", QStringLiteral("قيمت وارده"), QStringLiteral("ريال"), 1450},
        {"sadere", QStringLiteral("صادره"), QStringLiteral("مقدار"), 1000},
        {"sadereR", QStringLiteral("قيمت صادره"), QStringLiteral("ريال"), 1450},
    };
    const double width = totalWidth(cols);
    printWidth = width;
    const std::vector<double> lefts = layRightToLeft(cols, width);
    auto left = [&](const char* f) { return leftOf(cols, lefts, f); };
    auto wide = [&](const char* f) { return widthOf(cols, f); };

    addFurniture(*this, width, QStringLiteral("گزارش مرور تفصيلي مقداري/ريالي اسناد انبار "), true);
    auto [gsH, gsF] = addGroup(QStringLiteral("GroupsumH"), QString(), 0, QStringLiteral("GroupsumF"), 3 * kRow + 100);
    // The grouping column is none of the result's: every row belongs to one group.
    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), QString(), 2 * kCaptionRow + 40, QStringLiteral("GroupAnbarF"),
                             2 * kRow + 80);

    const double docRight = left("tarakonesh") + wide("tarakonesh");
    // Spans type, number and date, 1800 + 750 + 850 = 3400, and relies on these three standing
    // side by side in the table.
    gh->label(QStringLiteral("lblSanad"), left("sdate"), 0, docRight - left("sdate"), kCaptionRow, QStringLiteral("سند")).align(HAlign::Center);
    gh->label(QStringLiteral("lblGirandeh"), left("tarafsanad"), 0, wide("tarafsanad"), kCaptionRow,
              QStringLiteral("گيرنده / فرستنده")).align(HAlign::Center);
    gh->label(QStringLiteral("lblVaredeh"), left("varedeR"), 0, wide("varedeR") + wide("varede"), kCaptionRow,
              QStringLiteral("وارده")).align(HAlign::Center);
    gh->label(QStringLiteral("lblSadereh"), left("sadereR"), 0, wide("sadereR") + wide("sadere"), kCaptionRow,
              QStringLiteral("صادره")).align(HAlign::Center);
    auto& d = addDetail(kRow);
    addColumns(*gh, d, cols, lefts, kCaptionRow, width);
    addCounterpart(d, left("tarafsanad"), wide("tarafsanad"));
    d.onFormat = [this] { Detail_Format(); };
    addPageFlow(*gh);

    // "مجموع" beside two lines: quantities, then rial values.
    gf->label(QStringLiteral("Label30"), left("vahed"), 0, wide("vahed"), 2 * kRow, QStringLiteral("مجموع"))
        .valign(engine::VAlign::Middle).align(HAlign::Center).fontOf(kTahoma, 8, true);
    gf->label(QStringLiteral("lblGMeghdar"), left("FldUPrice"), 0, wide("FldUPrice"), kRow, QStringLiteral("مقدار")).fontOf(kTahoma, 8, true);
    gf->label(QStringLiteral("lblGRial"), left("FldUPrice"), kRow, wide("FldUPrice"), kRow, QStringLiteral("ريال")).fontOf(kTahoma, 8, true);
    // Received totals under the received columns, issued ones under the issued columns.
    const double receivedLeft = left("varedeR");
    // This one width, 1000 + 1450 = 2450, serves the issued totals too, so both pairs of columns
    // must keep the same total width or the totals leave their columns.
    const double half = wide("varede") + wide("varedeR");
    const double qtyLeft = left("sadereR");
    gf->field(QStringLiteral("GSumv"), receivedLeft, 0, half, kRow).sum(QStringLiteral("وارده"), QStringLiteral("GroupAnbarH"))
        .align(HAlign::Center).ltr().noWrap().shrink().fontOf(kTahoma, 8, true);
    gf->field(QStringLiteral("Gsums"), qtyLeft, 0, half, kRow).sum(QStringLiteral("صادره"), QStringLiteral("GroupAnbarH"))
        .align(HAlign::Center).ltr().noWrap().shrink().fontOf(kTahoma, 8, true);
    // The rial totals sit one row below the quantities, level with the lblGRial caption beside
    // them.
    gf->field(QStringLiteral("GSumvR"), receivedLeft, kRow, half, kRow).sum(QStringLiteral("قيمت وارده"), QStringLiteral("GroupAnbarH"))
        .align(HAlign::Center).ltr().noWrap().shrink().fontOf(kTahoma, 8, true);
    gf->field(QStringLiteral("GsumsR"), qtyLeft, kRow, half, kRow).sum(QStringLiteral("قيمت صادره"), QStringLiteral("GroupAnbarH"))
        .align(HAlign::Center).ltr().noWrap().shrink().fontOf(kTahoma, 8, true);
    gf->line(QStringLiteral("Line2"), 0, 2 * kRow + 50, width, 2 * kRow + 50);
    gf->onFormat = [this] { GroupAnbarF_Format(); };
    gf->keepWithRows();
    gsF->keepWithRows();

    // The captions begin at 4900, where the figures under the received columns end. The 1000 taken
    // off the left is the width of FldUPrice, so the two must change together.
    addReportTotals(*gsF, left("vahed") - 1000, wide("vahed") + 1000 + wide("FldUPrice"), receivedLeft, half);
    gsF->onBeforePrint = [this] { GroupsumF_BeforePrint(); };

    addPageFooter(0);
}

void arRialeSanad::initialize()
{
    core::SetupReport(*this);
    // The three paper values share one guard because they belong together: if the size is refused,
    // the measures are not set either.
    ignoringFailures([this] {
        page().paperSize = 256;
        // The columns take 19200 and the two margins 600 each, which makes exactly 20400; a wider
        // column needs wider paper.
        page().paperWidth = 20400;
        page().paperHeight = 15874;
    });
}

void arRialeSanad::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void arRialeSanad::Detail_Format()
{
    for (const char16_t* name : {u"varede", u"sadere", u"varedeR", u"sadereR"})
        core::FormatNumberField(ctl(name), false, false);
    // The price from the row's own values: the printed texts carry digit grouping.
    const std::optional<QString> price = unitPriceText(ctl(u"varede").dataValue, ctl(u"varedeR").dataValue,
                                                       ctl(u"sadere").dataValue, ctl(u"sadereR").dataValue);
    // A row without any quantity gets an empty text, which also clears the price of the row
    // before. Four units received for 1000 rial print 250.
    ctl(u"FldUPrice").setText(price.value_or(QString()));
    // Here either text is enough to replace the party, so a row with only a warehouse type hides
    // the party as well.
    const bool counterpart = !ctl(u"EDanbar").text.isEmpty() || !ctl(u"EDanabartype").text.isEmpty();
    ctl(u"EDanabartype").visible = !ctl(u"EDanabartype").text.isEmpty();
    ctl(u"EDanbar").visible = counterpart;
    ctl(u"tarafsanad").visible = !counterpart;
}

// Formats the two quantity and two rial totals; this layout has no BeforePrint step for them, so
// their decimal point stays.
void arRialeSanad::GroupAnbarF_Format()
{
    for (const char16_t* name : {u"GSumv", u"Gsums", u"GSumvR", u"GsumsR"})
        core::FormatNumberField(ctl(name), false, false);
}

// The decimal point stays a point here.
void arRialeSanad::GroupsumF_BeforePrint() { formatReportTotals(*this, false); }

// ---- arResidhaRozaneh -----------------------------------------------------------------------------

arResidhaRozaneh::arResidhaRozaneh()
{
    caption = QStringLiteral("رسيدهاي روزانه");
    // Half-inch margins: the columns are wider than A4 less the engine's default margins.
    page().leftMargin = page().rightMargin = 720;
    // The row number has no bound column; Detail_Format writes it from the counter.
    const std::vector<Column> cols = {
        {"fldRadif", QString(), QStringLiteral("رديف"), 600},
        {"txtDate", QStringLiteral("Date"), QStringLiteral("تاريخ"), 900},
        {"txtShomare", QStringLiteral("Shomareh"), QStringLiteral("شماره سند"), 900},
        {"fldVaziyat", QStringLiteral("Vaziyat"), QStringLiteral("وضعيت"), 700},
        {"txtKalaCode", QStringLiteral("KalaCode"), QStringLiteral("كد كالا"), 1350},
        {"txtKala", QStringLiteral("aKalaDsc"), QStringLiteral("نام كالا"), 2050, HAlign::Right},
        {"txtTarafesanad", QStringLiteral("aTarafeSanadDsc"), QStringLiteral("طرف سند"), 1900, HAlign::Right},
        {"txtVarede", QStringLiteral("MeghdareVaredeh"), QStringLiteral("وارده"), 900},
        {"fldMojoodi", QStringLiteral("Mojoodi"), QStringLiteral(" موجودي "), 900},
    };
    const double width = totalWidth(cols);
    // The columns take 10200. A4 is about 11906 wide at 1440 to the inch, which leaves 10466
    // between the margins, so there is little room for another column.
    printWidth = width;
    const std::vector<double> lefts = layRightToLeft(cols, width);

    addFurniture(*this, width, QStringLiteral("گزارش رسيدهاي روزانه"), false);
    // The section exists only after addFurniture has run, so these controls have to be added after
    // that call.
    engine::Section& ph = sectionNamed(u"PageHeader");
    // Replaces the 400 given by addFurniture: the last row starts at 700 and ends at 1000.
    ph.height = 1050;
    ph.label(QStringLiteral("Label23"), width - 1000, 380, 1000, kCaptionRow, QStringLiteral("از تاريـخ"));
    ph.field(QStringLiteral("txtFromDate"), width - 2000, 380, 1000, kCaptionRow).format(QStringLiteral("##/##/##")).ltr();
    ph.label(QStringLiteral("Label24"), width - 2700, 380, 700, kCaptionRow, QStringLiteral("لغايت"));
    ph.field(QStringLiteral("txtToDate"), width - 3700, 380, 1000, kCaptionRow).format(QStringLiteral("##/##/##")).ltr();
    ph.label(QStringLiteral("LblVazyiat"), width - 6000, 380, 2200, kCaptionRow);
    ph.label(QStringLiteral("Label25"), width - 1000, 700, 1000, kCaptionRow, QStringLiteral("انبار"));
    // The chosen warehouses' names wrap, and the header grows with them.
    ph.field(QStringLiteral("txtAnbar"), 0, 700, width - 1000, kCaptionRow).grow();

    // The group has no grouping column and a footer of no height; its header is there to carry the
    // column captions and the rule below them.
    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), QString(), kCaptionRow + 40, QStringLiteral("GroupAnbarF"), 0);
    auto& d = addDetail(kRow);
    addColumns(*gh, d, cols, lefts, 0, width);
    addPageFlow(*gh);
    d.onFormat = [this] { Detail_Format(); };
    addPageFooter(0);
}

// Fills the header controls of this layout, which has its own date fields in place of the period
// captions. Call it before the page header is formatted, as nothing here fills them later.
void arResidhaRozaneh::setHeader(const QString& fromText, const QString& toText, const QString& warehouses,
                                 const QString& status)
{
    ctl(u"txtFromDate").setText(fromText);
    ctl(u"txtToDate").setText(toText);
    ctl(u"txtAnbar").setText(warehouses);
    ctl(u"LblVazyiat").setCaption(status);
}

void arResidhaRozaneh::initialize() { core::SetupReport(*this); }

// Restarts the numbering, so a second run of the same layout object does not go on from the last
// row of the first.
void arResidhaRozaneh::reportStart() { rowNo_.reset(); }

void arResidhaRozaneh::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void arResidhaRozaneh::Detail_Format()
{
    // The counter moves on with each call of this handler, so numbers stay consecutive only while
    // a row is formatted once.
    ctl(u"fldRadif").setText(rowNo_.next());
    engine::Control& date = ctl(u"txtDate");
    // Rewrites the bound text in place; addColumns sets no mask for this column, as it is not
    // named sdate.
    date.setText(core::date::FormatDateSlash(date.text));
    core::FormatNumberField(ctl(u"txtVarede"), false, false);
    core::FormatNumberField(ctl(u"fldMojoodi"), false, false);
}

// ---- arCountSanad ---------------------------------------------------------------------------------

const QString arCountSanad::ContentsEntry = QStringLiteral("تاريخ :");

namespace {
const QString kEngineSettingFirst = QStringLiteral("Setting1");
const QString kEngineSettingSecond = QStringLiteral("Setting2");
} // namespace

arCountSanad::arCountSanad()
{
    caption = QStringLiteral("گزارش تعداد نوع سند در روز");
    page().leftMargin = page().rightMargin = 720;
    // The field names do not tell the content here: Field2 and Field1 hold the receipt counts rm
    // and rn, varede and sadere the counts hm and hn under "تعداد حواله". The widths add up to
    // 10100.
    const std::vector<Column> cols = {
        {"datem", QStringLiteral("moaserdate"), QStringLiteral("تاريخ"), 1000},
        {"anbar", QStringLiteral("anbarname"), QStringLiteral("انبار"), 1900, HAlign::Right},
        {"anbartype", QStringLiteral("anbartype"), QStringLiteral("نوع انبار"), 1700, HAlign::Right},
        {"tarakonesh", QStringLiteral("tara"), QStringLiteral("نوع تراكنش"), 2100, HAlign::Right},
        {"Field2", QStringLiteral("rm"), QStringLiteral("موقت"), 850},
        {"Field1", QStringLiteral("rn"), QStringLiteral("نهايي"), 850},
        {"varede", QStringLiteral("hm"), QStringLiteral("موقت"), 850},
        {"sadere", QStringLiteral("hn"), QStringLiteral("نهايي"), 850},
    };
    const double width = totalWidth(cols);
    printWidth = width;
    const std::vector<double> lefts = layRightToLeft(cols, width);
    auto left = [&](const char* f) { return leftOf(cols, lefts, f); };
    auto wide = [&](const char* f) { return widthOf(cols, f); };

    addFurniture(*this, width, QStringLiteral("گزارش تعداد اسناد در روز"), true);
    // The reporter's name is set with the page header.
    sectionNamed(u"PageHeader").onFormat = [this] {
        // Assigning this handler replaces the one addFurniture set, so the page number has to be
        // filled here again or it would be lost.
        core::SetPageNumberField(*this);
        ctl(u"lblReporter").setCaption(core::shared().gReportUserName);
    };

    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), QStringLiteral("AnbarID"), 2 * kCaptionRow + 40,
                             QStringLiteral("GroupAnbarF"), kRow + 60);
    // Field2 stands to the right of Field1, so the span starts at the left of Field1: 1700 to
    // 3400, with the issue counts below 1700.
    gh->label(QStringLiteral("lblResid"), left("Field1"), 0, wide("Field1") + wide("Field2"), kCaptionRow,
              QStringLiteral("تعداد رسيد")).align(HAlign::Center);
    gh->label(QStringLiteral("lblHavaleh"), left("sadere"), 0, wide("sadere") + wide("varede"), kCaptionRow,
              QStringLiteral("تعداد حواله")).align(HAlign::Center);
    auto& d = addDetail(kRow);
    // A loop of its own instead of addColumns, because each caption and each cell gets a box here.
    // The box takes the full column width and the text 45 less on both sides, 760 of 850, so it
    // keeps clear of the lines.
    for (size_t i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        gh->label(QStringLiteral("lbl_") + QString::fromLatin1(c.field), lefts[i] + kCellInset, kCaptionRow, c.width - 2 * kCellInset,
                  kCaptionRow, c.caption)
            .align(HAlign::Center).fontOf(kTahoma, 8, true);
        gh->shape(QStringLiteral("shp_") + QString::fromLatin1(c.field), lefts[i], kCaptionRow, c.width, kCaptionRow);
        auto& f = d.field(QString::fromLatin1(c.field), lefts[i] + kCellInset, 0, c.width - 2 * kCellInset, kRow, c.bound)
                      .align(c.align).fontOf(kTahoma, 8);
        wrapNames(f, c);
        if (qstrcmp(c.field, "datem") == 0)
            f.format(QStringLiteral("##/##/##"));
        d.shape(QStringLiteral("shpd_") + QString::fromLatin1(c.field), lefts[i], 0, c.width, kRow);
    }
    addPageFlow(*gh);

    gf->label(QStringLiteral("Label30"), left("tarakonesh"), 0, wide("tarakonesh"), kRow, QStringLiteral("مجموع"))
        .align(HAlign::Center).fontOf(kTahoma, 8, true);
    // Each entry gives the total's name, the column it stands under and the result column it sums;
    // `under` must be a name from the table above, since it gives the position and width.
    const struct { const char* field; const char* under; const char* column; } sums[] = {
        {"sumrm", "Field2", "rm"}, {"sumrn", "Field1", "rn"}, {"sumhm", "varede", "hm"}, {"sumhn", "sadere", "hn"}};
    for (const auto& s : sums) {
        gf->field(QString::fromLatin1(s.field), left(s.under) + kCellInset, 0, wide(s.under) - 2 * kCellInset, kRow)
            .sum(QString::fromLatin1(s.column), QStringLiteral("GroupAnbarH")).align(HAlign::Center).fontOf(kTahoma, 8, true)
            .ltr().noWrap().shrink();
        gf->shape(QStringLiteral("shps_") + QString::fromLatin1(s.field), left(s.under), 0, wide(s.under), kRow);
    }
    gf->keepWithRows();
    addPageFooter(0);
}

void arCountSanad::initialize()
{
    // Every step has its own guard, the common setup included, so a failure in one still leaves
    // the grouping column to be set at the end.
    ignoringFailures([this] { options.insert(kEngineSettingFirst, false); });
    ignoringFailures([this] { core::SetupReport(*this); });
    ignoringFailures([this] { win9xSetting(*this); });
    ignoringFailures([this] { sectionNamed(u"GroupAnbarH").groupColumn = QStringLiteral("AnbarID"); });
}

void arCountSanad::reportStart()
{
    // Every run's pages start with the entry in the contents pane.
    addContentsEntry(ContentsEntry);
}

void arCountSanad::reportEnd()
{
    // Both settings are false after every run, whatever they were during it; the second is written
    // nowhere else in this class.
    options.insert(kEngineSettingFirst, false);
    options.insert(kEngineSettingSecond, false);
}

void arCountSanad::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

} // namespace zt::review
