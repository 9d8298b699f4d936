/*
 * Builds a dispatch list in which a change of SanadSN starts a new group: a header block with
 * column headings, one row per document sent, and a footer for signatures. The constructor fixes
 * the geometry and attaches the handlers, which then run as the engine formats and prints
 * sections. Row numbers come from a single counter that the detail advances, the printed group
 * footer clears, and reportStart() clears again for a new run. Header texts without a column, such
 * as the date and time, are filled by the shared template helper.
 */
#include "documents/ersal_layout.h"

#include "core/layout_adapter.h"
#include "core/report_template.h"
#include "documents/forms_template.h"

namespace zt::documents {

using engine::HAlign;

arErsal::arErsal()
{
    caption = QStringLiteral("ارسال اسناد ");
    page().paperSize = 1;
    // Only the width is set, not the side margins; fitFormToA4() would overwrite those as well.
    printWidth = 10080;

    auto& ph = addPageHeader(1300);
    ph.label(QStringLiteral("lblTitle"), 0, 0, 10080, 400).fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    ph.label(QStringLiteral("Label1"), 0, 450, 2200, 300, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    ph.label(QStringLiteral("lblDate"), 1100, 750, 1100, 300).align(HAlign::Center);
    ph.label(QStringLiteral("lblTime"), 0, 750, 1100, 300).align(HAlign::Center);
    ph.label(QStringLiteral("lblTitle2"), 2700, 500, 4680, 450, QStringLiteral("ارسال اسناد"))
        .fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    ph.label(QStringLiteral("Label2"), 8880, 750, 1200, 300, QStringLiteral(":شماره  فرم ")).hidden();
    ph.label(QStringLiteral("lblFormNo"), 7680, 750, 1200, 300).hidden();
    // Fills the date, time, title and reporter labels by name, which is why they are added without
    // text and must keep their names.
    ph.onFormat = [this] { forms::fillHeaderFurniture(*this); };

    auto [gh, gf] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 1500,
                             QStringLiteral("GroupFooter1"), 800);
    gh->label(QStringLiteral("Label3"), 8880, 0, 1200, 300, QStringLiteral(":انبار "));
    gh->field(QStringLiteral("txtAnbar"), 5880, 0, 3000, 300, QStringLiteral("aAnbarDsc"));
    gh->label(QStringLiteral("Label4"), 3800, 0, 1400, 300, QStringLiteral(":شماره ارسال "));
    gh->field(QStringLiteral("txtShomareh"), 1800, 0, 2000, 300, QStringLiteral("ShomarehErsal"));
    gh->label(QStringLiteral("Label5"), 8880, 350, 1200, 300, QStringLiteral(":ارسال كننده"));
    // Control names are no guide to the content here: txtFactorDate shows the sender's name and
    // txtMarjaSanadID below shows the dispatch date. Go by the column name and the caption beside
    // the field.
    gh->field(QStringLiteral("txtFactorDate"), 5880, 350, 3000, 300, QStringLiteral("UserID_Name"));
    gh->label(QStringLiteral("Label6"), 3800, 350, 1400, 300, QStringLiteral(":دريافت كننده"));
    gh->field(QStringLiteral("Field1"), 0, 350, 3800, 300, QStringLiteral("aTarafeSanad2Dsc"));
    gh->label(QStringLiteral("Label7"), 8680, 700, 1400, 300, QStringLiteral(":تاريخ ثبت ارسال"));
    gh->field(QStringLiteral("txtMarjaSanadID"), 6880, 700, 1800, 300, QStringLiteral("ErsalDate"));
    gh->label(QStringLiteral("Label8"), 3800, 700, 1400, 300, QStringLiteral(":زمان ثبت ارسال"));
    gh->field(QStringLiteral("fldJaygozinShomareh"), 1800, 700, 2000, 300, QStringLiteral("ErsalTime"));
    gh->label(QStringLiteral("Label9"), 9080, 1150, 1000, 300, QStringLiteral("رديف")).align(HAlign::Center);
    gh->label(QStringLiteral("Label10"), 6580, 1150, 2500, 300, QStringLiteral("شماره سند")).align(HAlign::Center);
    gh->label(QStringLiteral("Label11"), 4080, 1150, 2500, 300, QStringLiteral("تاريخ سند")).align(HAlign::Center);
    gh->label(QStringLiteral("Label12"), 0, 1150, 4080, 300, QStringLiteral("نوع سند")).align(HAlign::Center);
    // Frames the heading row with a little air: it spans 1130 to 1470 around labels that span 1150
    // to 1450, and stays inside the header's height of 1500.
    gh->shape(QStringLiteral("Shape1"), 0, 1130, 10080, 340);

    auto& d = addDetail(320);
    // The detail fields repeat the left edges and widths of the headings above (9080, 6580, 4080
    // and 0), so a column has to be moved in both places. This one has no column and gets its
    // number from the handler below.
    d.field(QStringLiteral("txtNo"), 9080, 0, 1000, 300).align(HAlign::Center);
    d.field(QStringLiteral("txtPlackNo"), 6580, 0, 2500, 300, QStringLiteral("Shomareh")).align(HAlign::Center);
    d.field(QStringLiteral("txtKalaSharh"), 4080, 0, 2500, 300, QStringLiteral("SanadDate")).align(HAlign::Center);
    d.field(QStringLiteral("txtVahedeSanjesh"), 0, 0, 4080, 300, QStringLiteral("aTarakoneshDsc")).align(HAlign::Center);
    d.onFormat = [this] { ctl(u"txtNo").setText(rowNo_.next()); };

    // Three captions of 3360 share the width of 10080.
    gf->label(QStringLiteral("Label13"), 6720, 400, 3360, 300, QStringLiteral("امضاء مسئول انبار")).align(HAlign::Center);
    gf->label(QStringLiteral("Label14"), 3360, 400, 3360, 300, QStringLiteral(" امضاء مدير كارخانه / مدير انبار")).align(HAlign::Center);
    gf->label(QStringLiteral("Label15"), 0, 400, 3360, 300, QStringLiteral("  امضاء تحويل گيرنده")).align(HAlign::Center);
    // Clearing the counter once the footer is printed lets the next dispatch start at 1; without
    // it the numbers would run on from one dispatch to the next.
    gf->onAfterPrint = [this] { rowNo_.reset(); };

    auto& pf = addPageFooter(350);
    pf.label(QStringLiteral("Label16"), 1800, 0, 1500, 300, QStringLiteral(" : گزارش گيرنده "));
    pf.label(QStringLiteral("lblReporter"), 0, 0, 1800, 300);
    core::ApplyFitRule(*this);
}

void arErsal::initialize()
{
    // Failures of the set-up are skipped (a printer that refuses the paper among them).
    forms::tryStep([this] { page().paperSize = 1; });
    // Needs no guard of its own, since it runs its steps through tryStep() itself.
    forms::setUpDocumentForm(*this);
}

void arErsal::reportStart()
{
    // Every run numbers its dispatches' documents from 1, also after a stopped run.
    rowNo_.reset();
}

void arErsal::toolbarClick(engine::Tool& tool) { forms::toolbarClick(*this, tool); }

namespace {

// Registers the layout under its name as a side effect of static initialization.
const bool registered = [] {
    core::registerReportLayout<arErsal>(QStringLiteral("arErsal"));
    return true;
}();

} // namespace

} // namespace zt::documents
