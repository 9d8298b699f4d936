/*
 * Builds two printed layouts for item identity cards, with all geometry set up in the
 * constructors: one groups rows by item code, the other draws one framed card per detail band.
 * Fields are tied to query columns by name, so the query has to deliver those columns. In the
 * grouped layout, format hooks add what the query does not carry (print time, title, page number,
 * reporter), and a callback from the feeding dialog decides whether the balance is computed per
 * row. Page set-up waits for reportStart, and toolbar clicks go to the shared handler.
 */
#include "stocktaking/card_layouts.h"

#include "core/form_services.h"
#include "core/report_template.h"
#include "core/shared_state.h"
#include "platform/runtime/vb_runtime.h"
#include "stocktaking/stocktaking_common.h"

#include <QDate>
#include <QTime>

namespace zt::stocktaking {

using engine::HAlign;

namespace {

// The clock is read on each call, and the page header calls this whenever it formats, so a long
// report can show a later minute on its last pages.
QString dateTimeText()
{
    return core::ShamsiDateText(QDate::currentDate(), 2) + QStringLiteral("   ")
         + QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

// The number a quantity field's text reads as, written back as plain decimal text.
QString numberText(double v) { return QString::number(v, 'g', 15); }

} // namespace

RptKartShenasaeeKala::RptKartShenasaeeKala()
{
    caption = QStringLiteral("گزارش کارتهاي شناسايي");
    const double width = 11000;
    printWidth = width;
    page().leftMargin = page().rightMargin = 450;

    addReportHeader(0);
    auto& ph = addPageHeader(900);
    ph.field(QStringLiteral("lblTitel"), (width - 5670) / 2, 0, 5670, 450, QString()).textOf(QStringLiteral("Titel"))
        .fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    ph.label(QStringLiteral("Label30"), 1800, 500, 1800, 300, QStringLiteral("تاريخ و ساعت گزارش"));
    ph.label(QStringLiteral("lblDateTime"), 0, 500, 1800, 300).ltr();
    ph.label(QStringLiteral("Label28"), width - 800, 500, 800, 300, QStringLiteral("صفحه "));
    ph.field(QStringLiteral("txtpageno"), width - 1600, 500, 800, 300);

    auto [gh, gf] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("kalaCode"), 750, QStringLiteral("GroupFooter1"), 100);
    gh->label(QStringLiteral("Label2"), width - 900, 50, 900, 300, QStringLiteral("کد کالا")).fontOf(QStringLiteral("Tahoma"), 9, true);
    // Offsets run from the right edge: 2743 below is 900 + 1843, the space used by the code's
    // label and field, and 3643 adds the next label's 900. The name field then spans 2680 to 7357.
    // Changing one width means changing the offsets after it.
    gh->field(QStringLiteral("kalaCode"), width - 900 - 1843, 50, 1843, 300, QStringLiteral("kalaCode")).fontOf(QStringLiteral("Tahoma"), 9, true);
    gh->label(QStringLiteral("Label1"), width - 2743 - 900, 50, 900, 300, QStringLiteral("نام کالا")).fontOf(QStringLiteral("Tahoma"), 9, true);
    gh->field(QStringLiteral("Dsc"), width - 3643 - 4677, 50, 4677, 300, QStringLiteral("Dsc")).fontOf(QStringLiteral("Tahoma"), 9, true);
    gh->keepWithDetail();
    auto& d = addDetail(300);
    // hw sizes the heading and moves the position on; fw sizes only the field beneath it.
    struct Col { const char* head; QString text; double hw; const char* field; double fw; };
    const Col cols[] = {
        // A batch number of 20 digits needs 1,310 twips at 6 pt: its column is 1,400 wide.
        {"lblBatch", QStringLiteral("شماره بچ"), 1400, "BatchNum", 1400},
        {"lblShomarehKart", QStringLiteral("شماره کارت"), 1417, "ShomarehKart", 1410},
        {"lblVaredeh", QStringLiteral("مقدار وارده"), 1276, "MeghdareVaredeh", 1275},
        {"lblSadereh", QStringLiteral("مقدار صادره"), 1417, "MeghdareSadereh", 1410},
        {"lblMandeh", QStringLiteral("مانده"), 992, "Mandeh", 990},
        {"lblMExpireDate", QStringLiteral("انقضاء ميلادي"), 1843, "MExpireDate", 1845},
        {"Label8", QStringLiteral("انقضاء شمسي"), 1559, "ShExpireDate", 1559},
    };
    // Columns are placed from right to left, so the first entry is the rightmost: batch spans 9600
    // to 11000, card number 8183 to 9600. The heading widths total 9904, which leaves 1096 for any
    // further column.
    double x = width;
    for (const Col& c : cols) {
        x -= c.hw;
        gh->label(QString::fromLatin1(c.head), x, 420, c.hw, 300, c.text).align(HAlign::Center).pen(15);
        // Inset from the column's edges, so that two long codes side by side keep apart.
        d.field(QString::fromLatin1(c.field), x + 40, 0, c.fw - 80, 300, QString::fromLatin1(c.field)).align(HAlign::Center);
    }
    d.onFormat = [this] { Detail_Format(); };
    addPageFooter(0);
    addReporterFooter(*this, width, 600);
    section(u"ReportHeader")->onFormat = [this] { ctl(u"lblReporter").setCaption(core::shared().gReportUserName); };
    // Hooks find their controls by name at run time, so renaming a control means changing the
    // string here too; the compiler will not notice a mismatch.
    ph.onFormat = [this] {
        ctl(u"lblDateTime").setCaption(dateTimeText());
        ctl(u"lblTitel").setText(core::shared().gReportTitle);
    };
    // The number is written to a field in the page header, but from the footer's hook, so the
    // zero-height page footer must stay.
    section(u"PageFooter")->onFormat = [this] { ctl(u"txtpageno").setText(QString::number(pageNumber())); };
    core::ApplyFitRule(*this);
}

void RptKartShenasaeeKala::reportStart() { tryStep([this] { core::SetupReport(*this); }); }

void RptKartShenasaeeKala::Detail_Format()
{
    // Calling an empty std::function throws, so it is tested first. Without a yes from the dialog,
    // the field keeps what the query bound to Mandeh.
    if (!remainingWanted || !remainingWanted())
        return;
    const double received = com::Val(ctl(u"MeghdareVaredeh").text);
    const double issued = com::Val(ctl(u"MeghdareSadereh").text);
    // Fifteen digits hide binary rounding: 0.3 received less 0.1 issued prints 0.2, not
    // 0.19999999999999998.
    ctl(u"Mandeh").setText(numberText(received - issued));
}

void RptKartShenasaeeKala::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

// ---- Rpt_KartShenasaee --------------------------------------------------------------------

Rpt_KartShenasaee::Rpt_KartShenasaee()
{
    caption = QStringLiteral("کارت شناسايي کالا");
    const double width = 9400;
    printWidth = width;
    page().leftMargin = page().rightMargin = 1250;
    addReportHeader(0);
    addPageHeader(0);
    auto& d = addDetail(5400);
    // Centres the 8900 wide frames in the 9400 print width, giving 250 on each side.
    const double left = (width - 8900) / 2;
    d.shape(QStringLiteral("Shape1"), left, 100, 8900, 2500);
    d.label(QStringLiteral("Label1"), left + 8900 - 2000, 300, 1800, 350, QStringLiteral("شماره کارت"))
        .fontOf(QStringLiteral("Tahoma"), 11, true);
    d.field(QStringLiteral("ShomarehKart"), left + 300, 900, 8300, 900, QStringLiteral("ShomarehKart"))
        .fontOf(QStringLiteral("Tahoma"), 28, true).align(HAlign::Center);
    d.shape(QStringLiteral("Shape2"), left, 2700, 8900, 2500);
    struct Row { const char* label; QString text; const char* field; };
    const Row rows[] = {
        {"Label2", QStringLiteral("کد کالا"), "kalacode"},
        {"Label3", QStringLiteral("شرح کالا"), "Dsc"},
        {"Label4", QStringLiteral("شماره بچ"), "BatchNum"},
        {"Label5", QStringLiteral("تاريخ انقضاء شمسي"), "ShExpireDate"},
        {"Label6", QStringLiteral("تاريخ انقضاء ميلادي"), "MExpireDate"},
    };
    // Five rows, 450 apart, start at 2850; the last ends at 5000, inside the frame that closes at
    // 5200. A sixth would start at 5100 and cross the border, so Shape2 and the detail height
    // would have to grow with it.
    double y = 2850;
    for (const Row& r : rows) {
        d.label(QString::fromLatin1(r.label), left + 8900 - 2300, y, 2150, 350, QString(r.text));
        d.field(QString::fromLatin1(r.field), left + 200, y, 6300, 350, QString::fromLatin1(r.field));
        y += 450;
    }
    addPageFooter(0);
    addReportFooter(0);
    core::ApplyFitRule(*this);
}

void Rpt_KartShenasaee::reportStart() { tryStep([this] { core::SetupReport(*this); }); }

void Rpt_KartShenasaee::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

} // namespace zt::stocktaking
