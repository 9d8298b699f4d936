/*
 * Places every control of a Letter-size delivery list in the constructor and connects the detail
 * fields to the procedure's columns later, in initialize. Rows are grouped on SanadSN. For each
 * row the detail handlers write the row number, format the quantity and swap its decimal
 * separator; the group footer then sums the quantity and restarts the numbering.
 */
#include "ledger/ar_anbar_be_anbar.h"

#include "core/layout_adapter.h"
#include "core/report_template.h"

namespace zt::ledger {

using engine::HAlign;
using engine::Section;

namespace anbar_be_anbar_text {
const QString TransferName = QStringLiteral("گزارش انتقال از انبار به انبار");
const QString SalesName = QStringLiteral("گزارش حواله فروش");
// From here on the texts are the procedure's column names, bound in SetReportDataFields, and
// except for ReceiverType they are printed as column headings too. Rewording one for the page
// would therefore also change the column that is read.
const QString Receiver = QStringLiteral("انبار تحويل گيرنده/طرف گيرنده");
const QString ReceiverType = QStringLiteral("نوع انبار");
const QString ItemCode = QStringLiteral("كد كالا");
const QString ItemName = QStringLiteral("شرح كالا");
const QString Unit = QStringLiteral("واحد سنجش");
const QString Quantity = QStringLiteral("مقدار تحويلي");
} // namespace anbar_be_anbar_text

namespace {

// Letter, the engine's margins.
constexpr double kWidth = 12240 - 2 * 1080; // 10080 twips
const QString kTahoma = QStringLiteral("Tahoma");

} // namespace

arAnbarBeAnbar::arAnbarBeAnbar()
{
    using namespace anbar_be_anbar_text;
    caption = TransferName;
    page().paperSize = 1;
    printWidth = kWidth;
    addReportHeader(0);

    addTitledPageHeader(1100, TransferName);

    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 950,
                               QStringLiteral("GroupFooter1"), 400);
    {
        // r is the right edge still free: each pair is placed leftwards from it, then r drops by
        // the pair's width plus 100. The first pair covers 8280 to 10080, so the second starts
        // from 8180.
        double r = kWidth;
        const double top = 50;
        gh1->label(QStringLiteral("Label22"), r - 800, top, 800, 300, QStringLiteral("از تاريـخ"));
        gh1->field(QStringLiteral("txtFromDate"), r - 1800, top, 1000, 300).format(QStringLiteral("##/##/##")).ltr();
        r -= 1900;
        gh1->label(QStringLiteral("lblBarnamehID"), r - 600, top, 600, 300, QStringLiteral("لغايت"));
        gh1->field(QStringLiteral("txtToDate"), r - 1600, top, 1000, 300).ltr();
        r -= 1800;
        gh1->label(QStringLiteral("Label24"), r - 700, top, 700, 300, QStringLiteral(" از انبار"));
        gh1->field(QStringLiteral("txtAnbar"), r - 3000, top, 2300, 300).fontOf(kTahoma, 9, true).grow();
        r -= 3100;
        gh1->label(QStringLiteral("Label28"), r - 800, top, 800, 300, QStringLiteral("نوع انبار"));
        gh1->field(QStringLiteral("txtNoeAnbar"), r - 800 - 1900, top, 1900, 300).fontOf(kTahoma, 9, true).grow();
    }
    Section& d = addDetail(330);
    // The column names stay empty here because SetReportDataFields binds them. The widths add up
    // to 10080, the whole print width, so widening one column means narrowing another.
    placeColumns(*gh1, 430, 500, d, 15, 300,
                 {{"Label21", QStringLiteral("رديف"), "fldRadif", QString(), 600, true},
                  {"Label30", Receiver, "txtAnbarED", QString(), 2400},
                  {"Label29", QStringLiteral("نوع انبار تحويل گيرنده"), "FieldNAED", QString(), 1600},
                  {"Label14", ItemCode, "Field1", QString(), 1400, true},
                  {"Label15", ItemName, "Field2", QString(), 1880},
                  {"Label19", Unit, "Field3", QString(), 1000},
                  {"Label25", Quantity, "Field4", QString(), 1200, true}});
    d.onFormat = [this] {
        ctl(u"fldRadif").setText(nextRow());
        contentsEntryFrom(anbar_be_anbar_text::ItemCode);
        formatNumbers({QStringLiteral("Field4")});
    };
    // Runs after onFormat, so the separator is swapped in the text formatNumbers has already
    // produced.
    d.onBeforePrint = [this] { persianDecimals({QStringLiteral("Field4")}); };

    // The footer takes its positions from the placed columns, so these lookups must come after
    // placeColumns; the total then stays under its column when widths change.
    const Placed qty = placed(QStringLiteral("Field4"));
    const Placed unit = placed(QStringLiteral("Field3"));
    gf1->field(QStringLiteral("Field108"), unit.left, 50, unit.width, 300).textOf(QStringLiteral("جمع كل"))
        .fontOf(kTahoma, 9, true).align(HAlign::Center);
    gf1->field(QStringLiteral("Field104"), qty.left, 50, qty.width, 300)
        .sum(Quantity, QStringLiteral("GroupHeader1"))
        .fontOf(kTahoma, 8, true).align(HAlign::Center).ltr();
    gf1->line(QStringLiteral("Line1"), 0, 20, kWidth, 20);
    gf1->onFormat = [this] { formatNumbers({QStringLiteral("Field104")}); };
    // The total carries the same separator as the lines.
    gf1->onBeforePrint = [this] { persianDecimals({QStringLiteral("Field104")}); };
    // Resetting only after the footer has printed lets the next SanadSN group number its rows
    // afresh.
    gf1->onAfterPrint = [this] { resetRows(); };

    addReporterFooter();
    addReportFooter(0);
}

void arAnbarBeAnbar::initialize()
{
    setUp(false, {QStringLiteral("lblTitle")});
    page().paperSize = 1;
    SetReportDataFields();
}

// Binds the detail fields by column name; fldRadif is left out because the detail's onFormat
// writes it.
void arAnbarBeAnbar::SetReportDataFields()
{
    using namespace anbar_be_anbar_text;
    ctl(u"FieldNAED").bind(ReceiverType);
    ctl(u"Field1").bind(ItemCode);
    ctl(u"Field2").bind(ItemName);
    ctl(u"Field3").bind(Unit);
    ctl(u"Field4").bind(Quantity);
    ctl(u"txtAnbarED").bind(Receiver);
}

void arAnbarBeAnbar::activate() { contentsOn(); }

namespace {

const bool registered = [] {
    core::registerReportLayout<arAnbarBeAnbar>(QStringLiteral("arAnbarBeAnbar"));
    return true;
}();

} // namespace

} // namespace zt::ledger
