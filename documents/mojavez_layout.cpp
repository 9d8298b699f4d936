/*
 * Builds two printed forms for exit permits. The first binds its fields to recordset columns,
 * groups rows by SanadSN, numbers them with a counter cleared after a group's footer and at the
 * start of a run, and shows a stamp according to the permit's status. It is served from a shared
 * instance that callers may alter, so the registered factory puts the altered controls back before
 * binding it to an adapter. The second is a list whose heading texts are written once in
 * initialize(), with the template set-up left to reportStart().
 */
#include "documents/mojavez_layout.h"

#include "core/layout_adapter.h"
#include "core/report_template.h"
#include "core/shared_state.h"
#include "core/solar_date.h"
#include "documents/forms_common.h"
#include "documents/forms_template.h"

#include <QTime>

namespace zt::documents {

using engine::HAlign;

namespace {

// Used both by the constructor and by restoreDesignVariant(), so that the restored form cannot
// drift from the designed one.
const QString kTitle2 = QStringLiteral("مجوز خروج كالا از انبار");
const QString kNameCaption = QStringLiteral("انبار");
const QString kNameColumn = QStringLiteral("AnbarDsc");

} // namespace

arMojavez::arMojavez()
{
    caption = QStringLiteral("مجوز خروج");
    forms::fitFormToA4(*this);

    addReportHeader(0);

    auto& ph = addPageHeader(1400);
    ph.label(QStringLiteral("lblTitle"), 0, 0, 10080, 400).fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    ph.label(QStringLiteral("Label20"), 0, 450, 2200, 300, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    ph.label(QStringLiteral("lblDate"), 1100, 750, 1100, 300).align(HAlign::Center);
    ph.label(QStringLiteral("lblTime"), 0, 750, 1100, 300).align(HAlign::Center);
    ph.label(QStringLiteral("lblTitle2"), 2700, 500, 4680, 450, kTitle2).fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    ph.label(QStringLiteral("Label21"), 8880, 750, 1200, 300, QStringLiteral(":شماره  فرم "));
    ph.label(QStringLiteral("lblFormNo"), 7680, 750, 1200, 300, QStringLiteral("ST-FO-19-01")).ltr();
    ph.line(QStringLiteral("Line1"), 0, 1350, 10080, 1350);
    // Date, time, title and reporter are filled at format time, after the set-up in initialize()
    // has refreshed the title.
    ph.onFormat = [this] { PageHeader_Format(); };

    auto [gh, gf] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 2300,
                             QStringLiteral("GroupFooter1"), 700);
    // Header lines, each read from right to left.
    gh->label(QStringLiteral("lblName"), 9080, 0, 1000, 300, kNameCaption);
    gh->field(QStringLiteral("txtName"), 6080, 0, 3000, 300, kNameColumn);
    gh->label(QStringLiteral("Label1"), 5080, 0, 900, 300, QStringLiteral("شماره "));
    gh->field(QStringLiteral("txtShomareh"), 3380, 0, 1700, 300, QStringLiteral("Shomareh"));
    gh->label(QStringLiteral("Label2"), 2380, 0, 900, 300, QStringLiteral("تاريـخ"));
    gh->field(QStringLiteral("txtDate"), 0, 0, 2300, 300, QStringLiteral("Date")).format(QStringLiteral("##/##/##"));

    gh->label(QStringLiteral("lblSanadShomareh"), 9080, 350, 1000, 300, QStringLiteral("شماره حواله"));
    gh->field(QStringLiteral("txtSanadShomareh"), 6080, 350, 3000, 300, QStringLiteral("SanadShomareh"));
    gh->label(QStringLiteral("Label3"), 5080, 350, 900, 300, QStringLiteral("مقصد"));
    gh->field(QStringLiteral("fldMaghsad"), 3380, 350, 1700, 300, QStringLiteral("Maghsad"));
    gh->label(QStringLiteral("Label4"), 2380, 350, 900, 300, QStringLiteral("زمان خروج"));
    gh->field(QStringLiteral("fldTimeKhorooj"), 0, 350, 2300, 300, QStringLiteral("TimeKhorooj"));

    gh->label(QStringLiteral("Label5"), 9080, 700, 1000, 300, QStringLiteral("نام راننده"));
    gh->field(QStringLiteral("txtNameRanandeh"), 5580, 700, 3500, 300, QStringLiteral("NameRanandeh"));
    gh->label(QStringLiteral("Label6"), 3880, 700, 1600, 300, QStringLiteral(" شماره گواهينامه"));
    gh->field(QStringLiteral("txtShomarehGovahinameh"), 0, 700, 3800, 300, QStringLiteral("ShomarehGovahinameh"));

    gh->label(QStringLiteral("Label7"), 9080, 1050, 1000, 300, QStringLiteral("شماره ماشين"));
    gh->field(QStringLiteral("txtShomarehMashin"), 5580, 1050, 3500, 300, QStringLiteral("ShomarehMashin"));
    gh->label(QStringLiteral("Label8"), 3880, 1050, 1600, 300, QStringLiteral("بنگاه باربري"));
    gh->field(QStringLiteral("fldBongaheBarbari"), 0, 1050, 3800, 300, QStringLiteral("BongaheBarbari"));

    gh->label(QStringLiteral("Label9"), 9080, 1400, 1000, 300, QStringLiteral("توضيحات"));
    gh->field(QStringLiteral("fldTozih"), 0, 1400, 9000, 300, QStringLiteral("Tozih")).grow();

    // These headings and the detail fields below share the left edges 9280, 7480, 3280, 1680 and
    // 0. A column moved here has to be moved there too.
    gh->label(QStringLiteral("Label10"), 9280, 1900, 800, 300, QStringLiteral("رديف")).align(HAlign::Center);
    gh->label(QStringLiteral("Label11"), 7480, 1900, 1800, 300, QStringLiteral("كد كالا")).align(HAlign::Center);
    gh->label(QStringLiteral("Label12"), 3280, 1900, 4200, 300, QStringLiteral("شرح كالا")).align(HAlign::Center);
    gh->label(QStringLiteral("Label13"), 1680, 1900, 1600, 300, QStringLiteral("واحد سنجش")).align(HAlign::Center);
    gh->label(QStringLiteral("Label14"), 0, 1900, 1680, 300, QStringLiteral("مقدار")).align(HAlign::Center);
    gh->shape(QStringLiteral("Shape1"), 0, 1880, 10080, 340);
    // Lies across the header lines, from 50 to 1050 down, so it starts hidden;
    // GroupHeader1_Format() decides for each permit whether it shows.
    gh->label(QStringLiteral("lblEbtal"), 3040, 50, 4000, 1000, QStringLiteral("ابطال شده"))
        .fontOf(QStringLiteral("Tahoma"), 28, true).color(255).align(HAlign::Center).hidden();
    gh->onFormat = [this] { GroupHeader1_Format(); };

    auto& d = addDetail(320);
    // Has no column: Detail_Format() numbers the row.
    d.field(QStringLiteral("fldNo"), 9280, 0, 800, 300).align(HAlign::Center);
    d.field(QStringLiteral("fldKalaCode"), 7480, 0, 1800, 300, QStringLiteral("KalaCode")).align(HAlign::Center);
    d.field(QStringLiteral("fldDsc"), 3280, 0, 4200, 300, QStringLiteral("Dsc")).grow();
    d.field(QStringLiteral("fldVahedeSanjesh"), 1680, 0, 1600, 300, QStringLiteral("VahedeSanjesh")).align(HAlign::Center);
    d.field(QStringLiteral("fldMeghdar"), 0, 0, 1680, 300, QStringLiteral("Meghdar")).align(HAlign::Center);
    d.onFormat = [this] { Detail_Format(); };

    // Signature captions, right to left.
    gf->label(QStringLiteral("Label15"), 7560, 300, 2520, 300, QStringLiteral("مسئول انبار")).align(HAlign::Center);
    gf->label(QStringLiteral("Label16"), 5040, 300, 2520, 300, QStringLiteral("نماينده كنترل كيفيت")).align(HAlign::Center);
    gf->label(QStringLiteral("Label17"), 2520, 300, 2520, 300, QStringLiteral("راننده")).align(HAlign::Center);
    gf->label(QStringLiteral("Label18"), 0, 300, 2520, 300, QStringLiteral("نگهباني")).align(HAlign::Center);
    // Ends the permit's numbering once its footer is printed, so that the next permit's rows start
    // at 1 again.
    gf->onAfterPrint = [this] { rowNo_.reset(); };
    // The signatures sign the rows above them: they never open a page alone.
    gf->keepWithRows();

    auto& pf = addPageFooter(350);
    pf.label(QStringLiteral("Label19"), 9080, 0, 1000, 300, QStringLiteral(": صفحه ")).hidden();
    // Hidden, yet it must stay: PageFooter_Format() writes the page number to it by name whether
    // or not it is visible.
    pf.field(QStringLiteral("txtPageNo"), 8280, 0, 800, 300).hidden();
    pf.label(QStringLiteral("Label22"), 1800, 0, 1500, 300, QStringLiteral(" : گزارش گيرنده ")).hidden();
    pf.label(QStringLiteral("lblReporter"), 0, 0, 1800, 300).hidden();
    pf.onFormat = [this] { PageFooter_Format(); };

    addReportFooter(0);
    // Names wrap and what lies below them moves down; codes and quantities shrink to fit.
    core::ApplyFitRule(*this);
}

void arMojavez::initialize()
{
    // Failures of the set-up are skipped; the preview then has the engine's defaults.
    forms::setUpDocumentForm(*this);
}

void arMojavez::reportStart()
{
    // Every run numbers its permits' rows from 1, also after a run that was stopped midway.
    rowNo_.reset();
}

// Undoes the changes a caller may have made to the shared instance. A further control changed for
// a variant has to be restored here as well, or it stays changed for the next permit of the other
// kind.
void arMojavez::restoreDesignVariant()
{
    ctl(u"lblTitle2").setCaption(kTitle2);
    ctl(u"lblName").setCaption(kNameCaption);
    ctl(u"txtName").dataField = kNameColumn;
    ctl(u"lblSanadShomareh").visible = true;
}

void arMojavez::toolbarClick(engine::Tool& tool) { forms::toolbarClick(*this, tool); }

void arMojavez::PageHeader_Format() { forms::fillHeaderFurniture(*this); }

void arMojavez::PageFooter_Format() { ctl(u"txtPageNo").setText(QString::number(pageNumber())); }

void arMojavez::GroupHeader1_Format()
{
    const engine::DataControl& data = dataControl();
    // At the end of the data there is no record to read a status from, so the stamp keeps its
    // present state.
    if (data.isEOF())
        return;
    // A permit without a status (null) is not cancelled.
    const double status = forms::leadingNumber(data.value(u"Vaziyat"));
    // Assigned both ways, not just switched on: after a permit with status 4, one with status 1
    // must hide the stamp again. The status may arrive as a number or as text, since "4" also
    // reads as 4, while null reads as 0.
    ctl(u"lblEbtal").visible = status == 4;
}

void arMojavez::Detail_Format() { ctl(u"fldNo").setText(rowNo_.next()); }

// ---- Rpt_MojavezPrint ------------------------------------------------------------------------

Rpt_MojavezPrint::Rpt_MojavezPrint()
{
    caption = QStringLiteral("گزارش مجوزها");
    page().paperSize = 9;
    page().orientation = 1;
    forms::fitFormToA4(*this);

    auto& ph = addPageHeader(1300);
    ph.label(QStringLiteral("lblReportDate"), 2540, 0, 5000, 700, QStringLiteral("گزارش مجوزها "))
        .fontOf(QStringLiteral("Tahoma"), 11, true).align(HAlign::Center).lines();
    ph.label(QStringLiteral("Label1"), 1500, 800, 1700, 300, QStringLiteral("تاريخ و ساعت گزارش"));
    ph.label(QStringLiteral("lblDateTime"), 0, 800, 1500, 300).ltr();
    ph.label(QStringLiteral("Label2"), 9280, 800, 800, 300, QStringLiteral("صفحه "));
    ph.field(QStringLiteral("txtpageno"), 8480, 800, 800, 300);
    ph.label(QStringLiteral("lblAdamTasvib"), 3540, 300, 3000, 700, QStringLiteral("فاقد اعتبار"))
        .fontOf(QStringLiteral("Tahoma"), 20, true).color(255).align(HAlign::Center).hidden();

    // The heading fields of this group are added by name alone, with no column bound to them.
    auto [gh, gf] = addGroup(QStringLiteral("GroupHeader1"), QString(), 1000, QStringLiteral("GroupFooter1"), 0);
    gh->label(QStringLiteral("Label3"), 8880, 0, 1200, 300, QStringLiteral("شماره مجوز"));
    gh->field(QStringLiteral("F_MojavezNo"), 7380, 0, 1500, 300);
    gh->label(QStringLiteral("Label4"), 6180, 0, 1200, 300, QStringLiteral("از انبار"));
    // 100 twips from the caption at its left, so that a wrapped name does not run into it.
    gh->field(QStringLiteral("F_FAnbar"), 4080, 0, 2100, 300);
    gh->label(QStringLiteral("Label5"), 2980, 0, 1000, 300, QStringLiteral("نوع انبار"));
    gh->field(QStringLiteral("F_NoeAnbar"), 1500, 0, 1480, 300);
    gh->label(QStringLiteral("Label6"), 8880, 350, 1200, 300, QStringLiteral("گيرنده"));
    gh->field(QStringLiteral("F_Taraf"), 3980, 350, 4900, 300);
    // Parallel arrays: entry i of the four describes one column, from right to left. Each left
    // edge plus its width meets the edge of the column before, as in 5680 + 3000 = 8680. A new
    // column needs an entry in each array and a higher loop bound.
    const double cols[] = {8680, 5680, 4380, 3080, 1680, 0};
    const double widths[] = {1400, 3000, 1300, 1300, 1400, 1680};
    const QString captions[] = {QStringLiteral("كد كالا"), QStringLiteral("نام كالا"), QStringLiteral("تعداد تنظيمي"),
                                QStringLiteral("تعداد تصويبي"), QStringLiteral("مانده مجوز"), QStringLiteral("وضعيت رديف")};
    const QString fields[] = {QStringLiteral("F_KalaCode"), QStringLiteral("F_KalaName"), QStringLiteral("F_TedadTanzimi"),
                              QStringLiteral("F_TedadTasvibi"), QStringLiteral("F_Mandeh"), QStringLiteral("F_Status")};
    auto& d = addDetail(320);
    for (int i = 0; i < 6; ++i) {
        // Continues the numbering after Label6, giving Label7 to Label12; the page footer goes on
        // with Label13.
        gh->label(QStringLiteral("Label%1").arg(7 + i), cols[i], 700, widths[i], 300, captions[i]).align(HAlign::Center);
        // Inset from the column's edges: a code or a name that fills its column keeps apart
        // from its neighbour's.
        d.field(fields[i], cols[i] + 40, 0, widths[i] - 80, 300).align(HAlign::Center);
    }

    auto& pf = addPageFooter(350);
    // The page footer cannot grow: the reporter's box is wide enough for a name of 50 characters.
    pf.label(QStringLiteral("Label13"), 5000, 0, 1500, 300, QStringLiteral(" : گزارش گيرنده "));
    pf.label(QStringLiteral("lblReporter"), 0, 0, 5000, 300);
    // The page number changes from page to page, so it is written as the footer is formatted,
    // although the field itself sits in the page header.
    pf.onFormat = [this] { ctl(u"txtpageno").setText(QString::number(pageNumber())); };
    core::ApplyFitRule(*this);
}

// Writes the heading texts directly, since this layout does not use the header furniture helper.
// The date and time are therefore those of the set-up, the same on every page.
void Rpt_MojavezPrint::initialize()
{
    engine::Control& title = ctl(u"lblReportDate");
    // Builds on the caption set by the constructor, which stays as the first line, and puts the
    // company name on a second.
    title.setCaption(title.caption + QStringLiteral("\r\n") + QStringLiteral(" شركت ") + core::shared().gCompanyName);
    const QString today = core::date::TodayShamsi(QString());
    // Counts on a date of six digits without separators: 030215 is cut into 03, 02 and 15 and
    // shown as 03/02/15.
    ctl(u"lblDateTime").setCaption(today.left(2) + QLatin1Char('/') + today.mid(2, 2) + QLatin1Char('/') + today.right(2)
                                   + QStringLiteral(" - ") + QTime::currentTime().toString(QStringLiteral("HH:mm")));
    // The reporter line names the user who prints, as every other layout does.
    ctl(u"lblReporter").setCaption(core::shared().gReportUserName);
}

// Passing false skips the title refresh, as this form composes its own title. Unlike
// setUpDocumentForm(), this call has no guard, so an exception from the set-up reaches the caller.
void Rpt_MojavezPrint::reportStart() { forms::setUpForm(*this, false); }

void Rpt_MojavezPrint::toolbarClick(engine::Tool& tool) { forms::toolbarClick(*this, tool); }

namespace {

// Registers a factory instead of the class itself, because arMojavez needs work done each time it
// is requested.
const bool registered = [] {
    core::registerLayout(QStringLiteral("arMojavez"), []() -> core::NamedLayout& {
        // The factory returns a reference, so the adapter has to outlive the call; thread_local
        // gives each thread its own, reused from request to request.
        thread_local core::EngineLayout adapter;
        arMojavez& layout = engine::Report::shared<arMojavez>();
        // Each caller starts from the design: a permit printed as "MojavezKoroojAsAnbar"
        // after one printed as "MojavezKoroojAnbar" gets the warehouse captions and column.
        layout.restoreDesignVariant();
        // Binding follows the restore, so the caller receives the designed form and makes its own
        // changes after that.
        adapter.bind(layout, {});
        return adapter;
    });
    return true;
}();

} // namespace

} // namespace zt::documents
