/*
 * Compares what a warehouse sent with what the receivers booked, in two layouts: one sets each
 * issue beside its receipt and totals them per item, the other prints one line per row of ready
 * totals. Both share the page header and period line helpers, and both pass two data values to
 * showDiscrepancy from their format handlers. The difference travels through exactOf and
 * discrepancyOf as a fixed-point Currency and ends as coloured text. arKardex uses discrepancyOf
 * as well, so a change to its rules also changes the ledger's net movement.
 */
#include "ledger/ar_mogha_ente_anb.h"

#include "core/conventions.h"
#include "core/layout_adapter.h"
#include "core/report_template.h"
#include "core/solar_date.h"
#include "ledger/layout_parts.h"
#include "platform/com/variant.h"
#include "platform/engine/value_text.h"

namespace zt::ledger {

using engine::HAlign;
using engine::Section;

namespace mogha_text {
// Each of the two names is used twice, as the report's caption and as the centred title that
// pageHeader prints.
const QString DetailName = QStringLiteral("گزارش تفصيلي انتقال بين انبارها");
const QString SummaryName = QStringLiteral("سرجمع انتقال بين انبارها");
} // namespace mogha_text

namespace {

constexpr double kMargin = kA4Margin;
constexpr double kWidth = kA4PrintWidth;

const QString kTahoma = QStringLiteral("Tahoma");

// The exact value of a number, or nullopt (Null and empty count as 0).
std::optional<com::Currency> exactOf(const QVariant& v)
{
    // Null as 0 means that an issue without a receipt shows up in full: 10 sent and Null received
    // differ by 10.
    if (!v.isValid() || com::isNull(v))
        return com::Currency();
    if (com::isCurrency(v))
        return v.value<com::Currency>();
    // These integers are converted directly instead of through a double, which represents whole
    // numbers exactly only up to 2^53. Other integer types take the double route below.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return com::Currency::fromInt(v.toLongLong());
    default: break;
    }
    // Blank text has to be caught before numberOf, so that it counts as 0 and not as something
    // unreadable.
    if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return com::Currency();
    const std::optional<double> d = engine::numberOf(v);
    if (!d)
        return std::nullopt;
    // A Currency keeps four decimals, so a double such as 0.30000000000000004 becomes 0.3 and
    // binary residue cannot appear as a discrepancy.
    return com::Currency::fromDouble(*d);
}

void pageHeader(GeneralLayout& rpt, const QString& reportName)
{
    Section& ph = rpt.addPageHeader(1000);
    ph.label(QStringLiteral("lblTitle"), kWidth - 6000, 0, 6000, 400).fontOf(kTahoma, 12, true).align(HAlign::Right);
    ph.label(QStringLiteral("Label6"), 0, 0, 2200, 300, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    ph.label(QStringLiteral("lblDate"), 1100, 300, 1100, 300).align(HAlign::Center).ltr();
    ph.label(QStringLiteral("lblTime"), 0, 300, 1100, 300).align(HAlign::Center).ltr();
    // Leaves 2600 twips free on both sides, which centres the name on the page and keeps it clear
    // of the date and time block ending at 2200.
    ph.label(QStringLiteral("lblTitle2"), 2600, 480, kWidth - 5200, 450, reportName).fontOf(kTahoma, 12, true).align(HAlign::Center);
    // The handler outlives this call, so it refers to the report itself and not to the local ph;
    // the report must stay at the same address while its sections are in use.
    ph.onFormat = [&rpt] { core::FillHeaderFurniture(rpt); };
}

// The period, the sending warehouse and the warehouse type, on one line from the right.
void periodLine(Section& s, double top)
{
    PairLine line(s, kWidth, top, 300, 150, {8, false, 9, true});
    line.add("Label24", QStringLiteral("از تاريـخ"), 800, "txtFromDate", 900).format(QStringLiteral("##/##/##")).ltr();
    line.add("Label25", QStringLiteral("لغايت"), 600, "txtToDate", 900).format(QStringLiteral("##/##/##")).ltr();
    line.add("Label26", QStringLiteral(":انبار فرستنده "), 1200, "fldAnbarDsc", 1900).grow();
    // The edge left over after the three pairs; placing the warehouse type from it keeps the type
    // beside them when their widths change.
    const double r = line.right();
    s.label(QStringLiteral("LblNoeAnbar"), r - 900, top, 900, 300, QStringLiteral(" :نوع انبار")).hidden();
    s.field(QStringLiteral("FldNoeAnbar"), r - 900 - 1800, top, 1800, 300).fontOf(kTahoma, 9, true).grow();
}

} // namespace

std::optional<com::Currency> discrepancyOf(const QVariant& sent, const QVariant& received)
{
    const auto s = exactOf(sent), r = exactOf(received);
    if (!s || !r)
        return std::nullopt;
    return *s - *r;
}

// Sets the colour on every path, because the same control is used for row after row and would
// otherwise keep the previous row's colour. Zero prints in blue, any other difference in red; an
// unreadable side gives an empty text.
void showDiscrepancy(engine::Control& field, const QVariant& sent, const QVariant& received)
{
    const std::optional<com::Currency> d = discrepancyOf(sent, received);
    if (!d) {
        field.setText(QString());
        field.foreColor = kRed;
        return;
    }
    // The plain text of sent less received: no grouping, no fixed decimals (with the
    // layouts' Persian decimal point).
    field.setValue(QVariant::fromValue(*d));
    // Assigned after setValue so that this text is the one that prints; a difference of 2.5
    // appears as 2/5.
    field.text = core::PersianDecimalText(d->toString());
    // The raw value is a scaled integer, so comparing it with 0 is exact and needs no tolerance.
    field.foreColor = d->raw() == 0 ? kBlue : kRed;
}

// ---- arMoghaEnteAnbTaf ------------------------------------------------------------------------

arMoghaEnteAnbTaf::arMoghaEnteAnbTaf()
{
    caption = mogha_text::DetailName;
    page().leftMargin = page().rightMargin = kMargin;
    printWidth = kWidth;

    pageHeader(*this, mogha_text::DetailName);

    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("KalaCode"), 400,
                               QStringLiteral("GroupFooter1"), 0);
    periodLine(*gh1, 50);
    gh1->label(QStringLiteral("lblPage"), 450, 50, 550, 300, QStringLiteral(": صفحه "));
    gh1->field(QStringLiteral("txtPageNo"), 0, 50, 450, 300).ltr().align(HAlign::Center);
    // The page number is unknown while the layout is being built, so it is written each time the
    // header is formatted.
    gh1->onFormat = [this] { ctl(u"txtPageNo").setText(QString::number(pageNumber())); };

    auto [gh2, gf2] = addGroup(QStringLiteral("GroupHeader2"), QString(), 800, QStringLiteral("GroupFooter2"), 400);
    gh2->label(QStringLiteral("Label14"), kWidth - 800, 30, 800, 300, QStringLiteral("كد كالا"));
    gh2->field(QStringLiteral("fldKalaCode"), kWidth - 2550, 30, 1750, 300, QStringLiteral("KalaCode")).fontOf(kTahoma, 9, true).ltr();
    gh2->label(QStringLiteral("Label15"), kWidth - 3450, 30, 800, 300, QStringLiteral("نام كالا"));
    gh2->field(QStringLiteral("fldKalaDsc"), kWidth - 8250, 30, 4800, 300, QStringLiteral("KalaDsc")).fontOf(kTahoma, 9, true).grow();
    Section& d = addDetail(330);
    // Issue on the right, receipt on the left.
    placeColumns(*gh2, 380, 400, d, 15, 300,
                 {{"Label30", QStringLiteral("تاريخ"), "fldDate", QStringLiteral("Date"), 1200, true},
                  {"Label19", QStringLiteral("شمار ه حواله"), "fldHAVALEH", QStringLiteral("Shomareh"), 1300, true},
                  {"Label29", QStringLiteral("مقدار"), "fldRESID", QStringLiteral("MeghdareSadereh"), 1400, true},
                  {"Label28", QStringLiteral("انبار گيرنده"), "fldEDAnbarDsc", QStringLiteral("EDAnbarDsc"), 2366},
                  {"Label31", QStringLiteral("تاريخ"), "fldDate2", QStringLiteral("Date2"), 1200, true},
                  {"Label32", QStringLiteral("شمار ه رسيد"), "Field2", QStringLiteral("Shomareh2"), 1300, true},
                  {"Label33", QStringLiteral("مقدار"), "Field1", QStringLiteral("MeghdareVaredeh"), 1400, true}});
    d.onFormat = [this] { Detail_Format(); };
    d.onBeforePrint = [this] { persianDecimals({QStringLiteral("fldRESID"), QStringLiteral("Field1")}); };

    // Totals under the two quantity columns, the discrepancy between them.
    const Placed sent = placed(QStringLiteral("fldRESID"));
    const Placed received = placed(QStringLiteral("Field1"));
    gf2->label(QStringLiteral("Label34"), sent.left + sent.width + 30, 50, 900, 300, QStringLiteral("مجموع ")).fontOf(kTahoma, 9, true);
    // The field stands in GroupFooter2, but its sum is scoped to GroupHeader1, the group keyed on
    // KalaCode, which makes it a total per item. txtJam must keep the same scope, or the two
    // totals would not be comparable.
    gf2->field(QStringLiteral("Field3"), sent.left, 50, sent.width, 300)
        .sum(QStringLiteral("MeghdareSadereh"), QStringLiteral("GroupHeader1"))
        .fontOf(kTahoma, 9, true).align(HAlign::Center).ltr();
    // The discrepancy has fixed coordinates, the figure from 2900 to 4200 and its caption from
    // there to 5100, whereas the two totals follow their columns. Check for overlap after changing
    // any column width.
    gf2->label(QStringLiteral("Label35"), 4200, 50, 900, 300, QStringLiteral("مغايرت")).fontOf(kTahoma, 9, true);
    gf2->field(QStringLiteral("fldMogha"), 2900, 50, 1300, 300).fontOf(kTahoma, 9, true).align(HAlign::Center).ltr();
    gf2->label(QStringLiteral("lblJam"), received.left + received.width + 30, 50, 900, 300, QStringLiteral("مجموع ")).fontOf(kTahoma, 9, true);
    gf2->field(QStringLiteral("txtJam"), received.left, 50, received.width, 300)
        .sum(QStringLiteral("MeghdareVaredeh"), QStringLiteral("GroupHeader1"))
        .fontOf(kTahoma, 9, true).align(HAlign::Center).ltr();
    gf2->line(QStringLiteral("Line1"), 0, 20, kWidth, 20);
    gf2->onFormat = [this] { GroupFooter2_Format(); };
    // fldMogha is left out because showDiscrepancy has already given its text the Persian decimal
    // point.
    gf2->onBeforePrint = [this] { persianDecimals({QStringLiteral("Field3"), QStringLiteral("txtJam")}); };

    Section& pf = addPageFooter(350);
    pf.label(QStringLiteral("Label11"), 1800, 0, 1500, 300, QStringLiteral(" : گزارش گيرنده ")).hidden();
    pf.label(QStringLiteral("lblReporter"), 0, 0, 1800, 300).hidden();
}

void arMoghaEnteAnbTaf::initialize() { setUp(true, {}); }

void arMoghaEnteAnbTaf::Detail_Format()
{
    for (const char* name : {"fldDate2", "fldDate"}) {
        engine::Control& f = ctl(QString::fromLatin1(name));
        f.setText(core::date::FormatDateSlash(f.text));
    }
    // An unanswered issue leaves the receipt's quantity empty, not 0.
    for (const char* name : {"fldRESID", "Field1"}) {
        engine::Control& f = ctl(QString::fromLatin1(name));
        if (f.dataValue.isValid() && !com::isNull(f.dataValue))
            core::FormatNumberField(f, false, false);
    }
}

// The difference comes from the data values of the two sums, not from the formatted text. Sums of
// 250 and 240 print 10 in red; equal sums print 0 in blue.
void arMoghaEnteAnbTaf::GroupFooter2_Format()
{
    formatNumbers({QStringLiteral("Field3"), QStringLiteral("txtJam")});
    showDiscrepancy(ctl(u"fldMogha"), ctl(u"Field3").dataValue, ctl(u"txtJam").dataValue);
}

// ---- arMoghaEnteAnbKol ------------------------------------------------------------------------

arMoghaEnteAnbKol::arMoghaEnteAnbKol()
{
    caption = mogha_text::SummaryName;
    page().leftMargin = page().rightMargin = kMargin;
    printWidth = kWidth;

    pageHeader(*this, mogha_text::SummaryName);

    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 850,
                               QStringLiteral("GroupFooter1"), 0);
    periodLine(*gh1, 50);
    Section& d = addDetail(330);
    // The last column names no data column because Detail_Format calculates it. Despite its name,
    // txtMeghdareVaredeh shows the discrepancy between fldHAVALEH and fldRESID.
    placeColumns(*gh1, 430, 400, d, 15, 300,
                 {{"Label14", QStringLiteral("كد كالا"), "fldKalaCode", QStringLiteral("KalaCode"), 1400, true},
                  {"Label15", QStringLiteral("شرح كالا"), "fldKalaDsc", QStringLiteral("KalaDsc"), 2466},
                  {"Label19", QStringLiteral("سرجمع ارسال شده"), "fldHAVALEH", QStringLiteral("HAVALEH"), 1700, true},
                  {"Label28", QStringLiteral("انبار گيرنده"), "fldEDAnbarDsc", QStringLiteral("EDAnbarDsc"), 2200},
                  {"Label29", QStringLiteral("سرجمع دريافت شده"), "fldRESID", QStringLiteral("RESID"), 1700, true},
                  {"Label20", QStringLiteral("مغايرت"), "txtMeghdareVaredeh", QString(), 1000, true}});
    d.onFormat = [this] { Detail_Format(); };
    // Only the two totals need the separator swapped here; the discrepancy's text already has it.
    d.onBeforePrint = [this] { persianDecimals({QStringLiteral("fldHAVALEH"), QStringLiteral("fldRESID")}); };

    Section& pf = addPageFooter(350);
    pf.label(QStringLiteral("lblPage"), 700, 0, 700, 300, QStringLiteral(": صفحه "));
    pf.field(QStringLiteral("txtPageNo"), 0, 0, 700, 300).ltr().align(HAlign::Center);
    pf.label(QStringLiteral("Label11"), kWidth - 1500, 0, 1500, 300, QStringLiteral(" : گزارش گيرنده "));
    pf.label(QStringLiteral("lblReporter"), kWidth - 3700, 0, 2200, 300);
    pf.onFormat = [this] {
        ctl(u"txtPageNo").setText(QString::number(pageNumber()));
        headerFurniture();
    };
}

void arMoghaEnteAnbKol::initialize() { setUp(true, {}); }

// Calculates the discrepancy for each row, as this layout has no totals of its own. With 40 sent
// and 38.5 received the row shows 1/5 in red; a Null received total counts as 0, so the whole sent
// quantity appears as the difference.
void arMoghaEnteAnbKol::Detail_Format()
{
    formatNumbers({QStringLiteral("fldHAVALEH"), QStringLiteral("fldRESID")});
    showDiscrepancy(ctl(u"txtMeghdareVaredeh"), ctl(u"fldHAVALEH").dataValue, ctl(u"fldRESID").dataValue);
}

namespace {

// Initialising this constant runs the lambda, which registers both layouts under their class
// names; its value carries no information.
const bool registered = [] {
    core::registerReportLayout<arMoghaEnteAnbTaf>(QStringLiteral("arMoghaEnteAnbTaf"));
    core::registerReportLayout<arMoghaEnteAnbKol>(QStringLiteral("arMoghaEnteAnbKol"));
    return true;
}();

} // namespace

} // namespace zt::ledger
