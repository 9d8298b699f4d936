/*
 * Prints a stock ledger grouped by item: a heading with the opening stock, the rows with received,
 * issued and balance, and a footer with totals and net movement. The constructor only places
 * controls; initialize, through SetKardexDataFields, supplies the group key and the data columns.
 * During printing the onFormat handlers shape the numbers and the onBeforePrint handlers then
 * change the decimal separator. The net movement is no engine sum: the footer handler derives it
 * from the two totals with discrepancyOf, which the warehouse transfer layouts share.
 */
#include "ledger/ar_kardex.h"

#include "core/layout_adapter.h"
#include "core/report_template.h"
#include "ledger/ar_mogha_ente_anb.h"
#include "ledger/layout_parts.h"

namespace zt::ledger {

using engine::HAlign;
using engine::Section;

namespace kardex_text {
// Serves both as the report's caption and as the title in the page header.
const QString Name = QStringLiteral("كاردكس كالا");
} // namespace kardex_text

namespace {

constexpr double kMargin = kA4Margin;
constexpr double kWidth = kA4PrintWidth;
const QString kTahoma = QStringLiteral("Tahoma");

} // namespace

arKardex::arKardex()
{
    caption = kardex_text::Name;
    page().leftMargin = page().rightMargin = kMargin;
    printWidth = kWidth;
    addReportHeader(0);

    Section& ph = addTitledPageHeader(1450, kardex_text::Name);
    {
        // r marks the right edge still free and moves left past each pair, leaving a gap of 100.
        // The four pairs together reach 9800 twips from the right edge, so a wider pair pushes the
        // last one towards the left margin.
        double r = kWidth;
        const double top = 1080;
        ph.label(QStringLiteral("Label22"), r - 800, top, 800, 300, QStringLiteral("از تاريـخ"));
        ph.field(QStringLiteral("txtFromDate"), r - 1800, top, 1000, 300).format(QStringLiteral("##/##/##")).ltr();
        r -= 1900;
        ph.label(QStringLiteral("lblBarnamehID"), r - 600, top, 600, 300, QStringLiteral("لغايت"));
        ph.field(QStringLiteral("txtToDate"), r - 1600, top, 1000, 300).format(QStringLiteral("##/##/##")).ltr();
        r -= 1800;
        ph.label(QStringLiteral("Label24"), r - 600, top, 600, 300, QStringLiteral("انبار"));
        ph.field(QStringLiteral("txtAnbar"), r - 2900, top, 2300, 300).fontOf(kTahoma, 9, true).grow();
        r -= 3000;
        ph.label(QStringLiteral("Label32"), r - 800, top, 800, 300, QStringLiteral("نوع انبار"));
        ph.field(QStringLiteral("txtNoeAnbar"), r - 3100, top, 2300, 300).fontOf(kTahoma, 9, true).grow();
    }

    // The group key is set at initialisation (SetKardexDataFields); the design has none.
    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QString(), 850, QStringLiteral("GroupFooter1"), 400);
    {
        PairLine line(*gh1, kWidth, 50, 300, 100, {8, true, 9, true});
        line.add("Label14", QStringLiteral("كد كالا"), 700, "Field109", 1750).ltr();
        line.add("Label29", QStringLiteral("نام كالا"), 700, "Field110", 2050).grow();
        line.add("Label30", QStringLiteral("واحد سنجش"), 1100, "Field112", 1000);
        line.add("Label31", QStringLiteral("موجودي قبل دوره"), 1550, "Field111", 1100).ltr().align(HAlign::Center);
    }
    Section& d = addDetail(330);
    // No data columns are named here; SetKardexDataFields binds them by control name, so renaming
    // a control means changing it there and in the handlers too.
    placeColumns(*gh1, 430, 400, d, 15, 300,
                 {{"Label21", QStringLiteral("رديف"), "fldRadif", QString(), 600, true},
                  {"Label28", QStringLiteral("تاريخ"), "Field1", QString(), 900, true},
                  {"Label19", QStringLiteral("شماره سند"), "Field3", QString(), 1000, true},
                  {"Label15", QStringLiteral("عنوان سند"), "Field2", QString(), 2100},
                  {"Label25", QStringLiteral("وارده"), "Field4", QString(), 1200, true},
                  {"Label27", QStringLiteral("صادره"), "Field6", QString(), 1200, true},
                  {"Label26", QStringLiteral("طرف حساب"), "Field5", QString(), 2266},
                  {"Label20", QStringLiteral("مانده"), "Field7", QString(), 1200, true}});
    // The handlers capture this list by value because they run after the constructor has returned,
    // when a reference to the local would dangle.
    const QStringList rowNumbers = {QStringLiteral("Field4"), QStringLiteral("Field6"), QStringLiteral("Field7")};
    d.onFormat = [this, rowNumbers] {
        ctl(u"fldRadif").setText(nextRow());
        contentsEntryFrom(QStringLiteral("kalaCode"));
        formatNumbers(rowNumbers);
    };
    d.onBeforePrint = [this, rowNumbers] { persianDecimals(rowNumbers); };
    gh1->onFormat = [this] { formatNumbers({QStringLiteral("Field111")}); };
    gh1->onBeforePrint = [this] { persianDecimals({QStringLiteral("Field111")}); };

    // Item totals under their columns.
    const Placed row = placed(QStringLiteral("fldRadif"));
    // The caption of the totals spans the first four columns, from the left edge of the document
    // kind to the right edge of the row number. With adjoining columns that is 2100 + 1000 + 900 +
    // 600 = 4600 twips.
    const Placed kind = placed(QStringLiteral("Field2"));
    gf1->field(QStringLiteral("Field108"), kind.left, 50, row.left + row.width - kind.left, 300)
        .textOf(QStringLiteral("جمع كل")).fontOf(kTahoma, 9, true).align(HAlign::Center);
    // Places a footer field exactly under a detail column, so it works only after placeColumns.
    // The footer gets a capture of its own because gf1 is a structured binding, which a lambda
    // cannot portably capture before C++20.
    auto under = [&, footer = gf1](const char* name, const char* column) -> engine::Control& {
        const Placed p = placed(QString::fromLatin1(column));
        return footer->field(QString::fromLatin1(name), p.left, 50, p.width, 300).fontOf(kTahoma, 8, true).align(HAlign::Center).ltr();
    };
    under("Field104", "Field4").format(QStringLiteral("#.###"));
    under("Field106", "Field6").format(QStringLiteral("#,###.##"));
    // The party column has nothing to add up; GroupFooter1_Format blanks this field.
    under("Field105", "Field5");
    // Gets no sum, since adding up running balances would mean nothing; GroupFooter1_Format writes
    // the net movement here.
    under("Field107", "Field7").format(QStringLiteral("#,###.##"));
    gf1->line(QStringLiteral("Line1"), 0, 20, kWidth, 20);
    // The item's total stays with its last rows.
    gf1->keepWithRows();
    gf1->onFormat = [this] { GroupFooter1_Format(); };
    gf1->onBeforePrint = [this] {
        persianDecimals({QStringLiteral("Field104"), QStringLiteral("Field106"), QStringLiteral("Field107")});
    };
    // Restarts the row numbers once the item's footer is out, so every item counts its own rows.
    gf1->onAfterPrint = [this] { resetRows(); };

    addReporterFooter();
    addReportFooter(0);
}

void arKardex::initialize()
{
    setUp(false, {QStringLiteral("lblTitle")});
    SetKardexDataFields();
}

// Completes what the constructor left open: the group key, the data columns and the two sums.
// Field107 receives only a number format, as its value is calculated in the footer.
void arKardex::SetKardexDataFields()
{
    sectionNamed(u"GroupHeader1").grouping(QStringLiteral("KalaCode"));
    ctl(u"Field109").bind(QStringLiteral("KalaCode"));
    ctl(u"Field110").bind(QStringLiteral("KalaDsc"));
    ctl(u"Field112").bind(QStringLiteral("VahedeSanjesh"));
    ctl(u"Field111").bind(QStringLiteral("MA")).format(QStringLiteral("#,###.##"));
    ctl(u"Field1").bind(QStringLiteral("SanadDate"));
    ctl(u"Field3").bind(QStringLiteral("Shomareh"));
    ctl(u"Field2").bind(QStringLiteral("NoeSanad"));
    ctl(u"Field4").bind(QStringLiteral("MV")).format(QStringLiteral("#,###.##"));
    ctl(u"Field5").bind(QStringLiteral("TarafeSanad"));
    ctl(u"Field6").bind(QStringLiteral("MS")).format(QStringLiteral("#,###.##"));
    ctl(u"Field7").bind(QStringLiteral("MN")).format(QStringLiteral("#,###.##"));
    ctl(u"Field104").sum(QStringLiteral("MV"), QStringLiteral("GroupHeader1")).format(QStringLiteral("#.###"));
    ctl(u"Field106").sum(QStringLiteral("MS"), QStringLiteral("GroupHeader1")).format(QStringLiteral("#,###.##"));
    ctl(u"Field107").format(QStringLiteral("#,###.##"));
}

void arKardex::activate() { contentsOn(); }

// Works from the data values of the two sums, not from their printed text, so display rounding
// does not enter the net. Received 12.5 and issued 4.25 give 8.25.
void arKardex::GroupFooter1_Format()
{
    ctl(u"Field105").setText(QString());
    formatNumbers({QStringLiteral("Field104"), QStringLiteral("Field106")});
    // Received less issued, exactly.
    engine::Control& net = ctl(u"Field107");
    const std::optional<com::Currency> d = discrepancyOf(ctl(u"Field104").dataValue, ctl(u"Field106").dataValue);
    // A total that cannot be read as a number leaves the net empty instead of showing a wrong
    // figure. A Null total counts as 0, so 10 received and nothing issued still give 10.
    net.setValue(d ? QVariant::fromValue(*d) : QVariant());
    // Must follow setValue, because it formats the value just written.
    formatNumbers({QStringLiteral("Field107")});
}

namespace {

const bool registered = [] {
    core::registerReportLayout<arKardex>(QStringLiteral("arKardex"));
    return true;
}();

} // namespace

} // namespace zt::ledger
