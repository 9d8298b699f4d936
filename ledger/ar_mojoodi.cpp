/*
 * Builds the two stock layouts entirely in their constructors: a titled page header, one group on
 * SanadSN that carries the filter line and the column headings, a detail row, and for the movement
 * summary a report footer with grand totals. The constructors only place controls and hang
 * handlers on the sections; the rows arrive later through the data control, after the dialog has
 * filled the filter fields by name. For each section with quantities, onFormat and onBeforePrint
 * work on the same list of field names, so a renamed field has to change in both. The last lines
 * register the layouts under their keys.
 */
#include "ledger/ar_mojoodi.h"

#include "core/layout_adapter.h"
#include "core/report_template.h"

namespace zt::ledger {

using engine::HAlign;
using engine::Section;

namespace mojoodi_text {
const QString StockName = QStringLiteral("موجودي نهايي");
const QString MovementName = QStringLiteral("وضعيت عملكرد (ورودي, خروجي, موجودي )\u200c");
} // namespace mojoodi_text

namespace {

constexpr double kMargin = kA4Margin;
constexpr double kWidth = kA4PrintWidth;
const QString kTahoma = QStringLiteral("Tahoma");

// Warehouse, type and period on one line from the right.
void filterLine(Section& s, double top, bool typeLabel)
{
    // The running right edge, moved left after each pair. The warehouse label takes 600 and its
    // field 2300, ending 2900 in, so r drops by 3000 and leaves a gap of 100.
    double r = kWidth;
    s.label(QStringLiteral("Label24"), r - 600, top, 600, 300, QStringLiteral("انبار"));
    s.field(QStringLiteral("txtAnbar"), r - 2900, top, 2300, 300).fontOf(kTahoma, 9, true).grow();
    r -= 3000;
    // Without the label its 800 units stay blank: the type field is placed as if the label were
    // there, so both layouts share one geometry.
    if (typeLabel)
        s.label(QStringLiteral("Label28"), r - 800, top, 800, 300, QStringLiteral("نوع انبار"));
    s.field(QStringLiteral("txtNoeAnbar"), r - 800 - 2300, top, 2300, 300).fontOf(kTahoma, 9, true).grow();
    r -= 3200;
    s.label(QStringLiteral("Label22"), r - 800, top, 800, 300, QStringLiteral("از تاريـخ"));
    s.field(QStringLiteral("txtFromDate"), r - 1800, top, 1000, 300).format(QStringLiteral("##/##/##")).ltr();
    r -= 1900;
    s.label(QStringLiteral("lblBarnamehID"), r - 600, top, 600, 300, QStringLiteral("لغايت"));
    s.field(QStringLiteral("txtToDate"), r - 1600, top, 1000, 300).ltr();
}

} // namespace

// ---- arMojoodi --------------------------------------------------------------------------------

arMojoodi::arMojoodi()
{
    caption = mojoodi_text::StockName;
    page().leftMargin = page().rightMargin = kMargin;
    printWidth = kWidth;
    addTitledPageHeader(1100, mojoodi_text::StockName, true);

    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 850,
                               QStringLiteral("GroupFooter1"), 0);
    filterLine(*gh1, 50, false);
    Section& d = addDetail(330);
    // The widths add up to 10466 here and in arMojoodiAVBSN alike. Widening one column means
    // taking the same amount from another to keep that sum.
    placeColumns(*gh1, 430, 400, d, 15, 300,
                 {{"Label21", QStringLiteral("رديف"), "Field1", QString(), 800, true},
                  {"Label14", QStringLiteral("كد كالا"), "Field2", QStringLiteral("KalaCode"), 1400, true},
                  {"Label15", QStringLiteral("شرح كالا"), "Field3", QStringLiteral("KalaDsc"), 4466},
                  {"Label19", QStringLiteral("واحد سنجش"), "Field4", QStringLiteral("VahedeSanjesh"), 1600},
                  {"Label20", QStringLiteral("مقدار"), "Field5", QStringLiteral("AkharinMojoodi"), 2200, true}});
    ctl(u"Field5").format(QStringLiteral("#,###"));
    // The designed field over the quantity stays unbound and hidden: two numbers never share
    // the cell.
    const engine::Control& qty = ctl(u"Field5");
    // The box is copied from Field5, so this has to come after placeColumns has made that control.
    d.field(QStringLiteral("txtMeghdareVaredeh"), qty.left, qty.top, qty.width, qty.height).format(QStringLiteral("#,###")).hidden();
    d.onFormat = [this] {
        // Field1 has no bound column, so its text comes from the row counter.
        ctl(u"Field1").setText(nextRow());
        contentsEntryFrom(QStringLiteral("kalaCode"));
        formatNumbers({QStringLiteral("Field5")});
    };
    d.onBeforePrint = [this] { persianDecimals({QStringLiteral("Field5")}); };
    // The reset hangs on the group footer, so the numbering runs per SanadSN group and not over
    // the whole report.
    gf1->onAfterPrint = [this] { resetRows(); };
    addReporterFooter();
}

void arMojoodi::initialize() { setUp(false, {QStringLiteral("lblTitle"), QStringLiteral("lblTitle2"), QStringLiteral("lblSubject")}); }

void arMojoodi::activate() { contentsOn(); }

// ---- arMojoodiAVBSN ---------------------------------------------------------------------------

arMojoodiAVBSN::arMojoodiAVBSN()
{
    caption = mojoodi_text::MovementName;
    // 9 is A4 in the Windows paper size codes; activate() sets it again.
    page().paperSize = 9;
    page().leftMargin = page().rightMargin = kMargin;
    printWidth = kWidth;
    addReportHeader(0);
    addTitledPageHeader(1100, mojoodi_text::MovementName);

    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 950,
                               QStringLiteral("GroupFooter1"), 0);
    filterLine(*gh1, 50, true);
    Section& d = addDetail(330);
    placeColumns(*gh1, 430, 500, d, 15, 300,
                 {{"Label21", QStringLiteral("رديف"), "fldRadif", QString(), 600, true},
                  {"Label14", QStringLiteral("كد كالا"), "Field1", QStringLiteral("KalaCode"), 1400, true},
                  {"Label15", QStringLiteral("شرح كالا"), "Field2", QStringLiteral("KalaDsc"), 2466},
                  {"Label19", QStringLiteral("موجودي قبل دوره"), "Field3", QStringLiteral("MA"), 1200, true},
                  {"Label25", QStringLiteral("وارده طي دوره"), "Field4", QStringLiteral("MV"), 1200, true},
                  {"Label26", QStringLiteral("برگشت از پخش"), "Field5", QStringLiteral("MB"), 1200, true},
                  {"Label27", QStringLiteral("صادره طي دوره"), "Field6", QStringLiteral("MS"), 1200, true},
                  {"Label20", QStringLiteral("موجودي نهايي"), "Field7", QStringLiteral("MN"), 1200, true}});
    // The order matters: values[i], totals[i] and columns[i] below describe the same column, so
    // Field5 goes with Field105 and MB. A new quantity column needs an entry at the same place in
    // all three and a higher loop limit.
    const QStringList values = {QStringLiteral("Field3"), QStringLiteral("Field4"), QStringLiteral("Field5"),
                                QStringLiteral("Field6"), QStringLiteral("Field7")};
    for (const QString& f : values)
        ctl(f).format(QStringLiteral("#,#"));
    // The list is captured by value because the handler runs long after the constructor's local is
    // gone.
    d.onFormat = [this, values] {
        ctl(u"fldRadif").setText(nextRow());
        contentsEntryFrom(QStringLiteral("kalaCode"));
        formatNumbers(values);
    };
    d.onBeforePrint = [this, values] { persianDecimals(values); };
    gf1->onAfterPrint = [this] { resetRows(); };
    addReporterFooter();

    // Grand totals, each under its column.
    Section& rf = addReportFooter(400);
    // The columns run from right to left, so the caption reaches from the left edge of the name to
    // the right edge of the row number. It spans number, code and name, about 600 + 1400 + 2466 =
    // 4466 units.
    const Placed row = placed(QStringLiteral("fldRadif"));
    const Placed name = placed(QStringLiteral("Field2"));
    rf.field(QStringLiteral("Field108"), name.left, 50, row.left + row.width - name.left, 300)
        .textOf(QStringLiteral("جمع كل")).fontOf(kTahoma, 9, true).align(HAlign::Center);
    const char* totals[] = {"Field103", "Field104", "Field105", "Field106", "Field107"};
    const char* columns[] = {"MA", "MV", "MB", "MS", "MN"};
    QStringList totalNames;
    for (int i = 0; i < 5; ++i) {
        // Position and width come from the column as placed, so a column moved or resized in
        // placeColumns takes its total along.
        const Placed under = placed(values[i]);
        rf.field(QString::fromLatin1(totals[i]), under.left, 50, under.width, 300)
            .sum(QString::fromLatin1(columns[i]))
            .format(QStringLiteral("#,#"))
            .fontOf(kTahoma, 8, true).align(HAlign::Center).ltr();
        totalNames << QString::fromLatin1(totals[i]);
    }
    rf.line(QStringLiteral("Line1"), 0, 20, kWidth, 20);
    // The totals need handlers of their own, since those of the detail section touch only Field3
    // to Field7.
    rf.onFormat = [this, totalNames] { formatNumbers(totalNames); };
    rf.onBeforePrint = [this, totalNames] { persianDecimals(totalNames); };
}

void arMojoodiAVBSN::initialize() { setUp(false, {QStringLiteral("lblTitle")}); }

void arMojoodiAVBSN::activate()
{
    contentsOn();
    page().paperSize = 9;
}

namespace {

// The constant exists so that its initialiser runs the registrations at program start.
const bool registered = [] {
    core::registerReportLayout<arMojoodi>(QStringLiteral("arMojoodi"));
    core::registerReportLayout<arMojoodiAVBSN>(QStringLiteral("arMojoodiAVBSN"));
    return true;
}();

} // namespace

} // namespace zt::ledger
