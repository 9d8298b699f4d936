/*
 * Builds four item list print layouts in code. Each constructor lays out the title frame with
 * buildFrame, then groups, detail columns and footers, and hooks handlers that fill the report
 * header and the page number while the report runs. Sections must be added before a handler is
 * attached to them, because the handlers are hung on sections looked up by name. Later initialize
 * runs SetupReport. Three layouts also open a contents pane and start it with a heading in
 * reportStart; two of them then add the code of each item row printed.
 */
#include "stocktaking/item_list_layouts.h"

#include "core/form_services.h"
#include "core/layout_adapter.h"
#include "core/report_template.h"
#include "core/shared_state.h"
#include "stocktaking/stocktaking_common.h"

#include <QDate>
#include <QTime>

namespace zt::stocktaking {

using engine::HAlign;

namespace {

// Opens the contents of three layouts; reportStart adds it ahead of any row's code.
const QString kContentsHeading = QStringLiteral("كد كالا :");

// Title block, report name and page number, reporter: what the four lists share. The title
// block stands in the report header; the report name in the page header unless `nameOnce`.
void buildFrame(engine::Report& r, double width, const QString& name, bool nameOnce)
{
    // The taller header makes room for the report name: it starts at 1050 and is 400 high, so it
    // ends at 1450 within 1500. Otherwise the date line ends at 800 + 300 = 1100, exactly the
    // header's height, and the name goes to the page header.
    auto& rh = r.addReportHeader(nameOnce ? 1500 : 1100);
    rh.label(QStringLiteral("lblTitle"), (width - 6000) / 2, 0, 6000, 450).fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    rh.label(QStringLiteral("Label24"), 0, 500, 1900, 300, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    rh.label(QStringLiteral("lblDate"), 950, 800, 950, 300).align(HAlign::Center).ltr();
    rh.label(QStringLiteral("lblTime"), 0, 800, 950, 300).align(HAlign::Center).ltr();
    auto& ph = r.addPageHeader(nameOnce ? 350 : 500);
    auto& nameSection = nameOnce ? rh : ph;
    // At the width of 10800 used by all four layouts the name spans 2400 to 8400, clear of the
    // page number field that begins at 9200.
    nameSection.label(QStringLiteral("Label23"), (width - 6000) / 2, nameOnce ? 1050 : 0, 6000, 400, name)
        .fontOf(QStringLiteral("Tahoma"), 11, true).align(HAlign::Center);
    ph.label(QStringLiteral("lblPage"), width - 900, 0, 900, 300, QStringLiteral(": صفحه "));
    ph.field(QStringLiteral("txtPageNo"), width - 1600, 0, 700, 300);
}

// The pair of contents options of the layouts that list item codes in the contents.
void contentsOptions(engine::Report& r, bool on)
{
    r.preview().contentsEnabled = on;
    r.preview().contentsVisible = on;
}

// Call this after addPageFooter: the handler is hung on the footer section, found by name and used
// without a null test. It writes the unbound txtPageNo that buildFrame placed in the page header.
void pageNumberOnFooter(engine::Report& r)
{
    r.section(u"PageFooter")->onFormat = [&r] { r.ctl(u"txtPageNo").setText(QString::number(r.pageNumber())); };
}

} // namespace

// ---- arListKala ---------------------------------------------------------------------------

arListKala::arListKala()
{
    caption = QStringLiteral("ليست كالا و پارامترهاي سفارش دهي");
    const double width = 10800;
    printWidth = width;
    page().leftMargin = page().rightMargin = 550;
    buildFrame(*this, width, QStringLiteral("ليست كالا و پارامترهاي سفارش دهي"), false);
    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), QString(), 700, QStringLiteral("GroupAnbarF"), 0);
    auto& d = addDetail(300);
    // The fourth item of each entry is the data column shown, and control names are no guide to
    // it: anbartype shows KalaDsc. Only kalaCode is looked up by name below. The widths add up to
    // 10800, the full print width, so widening one column means narrowing another.
    placeColumns(*gh, 0, 640, d, 300, width, {
        {"Label1", QStringLiteral("كد كالا"), "kalaCode", QStringLiteral("KalaCode"), 1400},
        {"Label2", QStringLiteral("شرح كالا"), "anbartype", QStringLiteral("KalaDsc"), 2500},
        {"Label3", QStringLiteral("واحد سنجش"), "tarakonesh", QStringLiteral("vahedDsc"), 900},
        {"Label27", QStringLiteral(" مقدار سفارش"), "Field4", QStringLiteral("sefareshopt"), 860},
        {"Label19", QStringLiteral("حداقل موجودي"), "Field2", QStringLiteral("mojoodimin"), 860},
        {"Label20", QStringLiteral("حداكثر موجودي"), "Field1", QStringLiteral("mojoodimax"), 860},
        {"Label11", QStringLiteral("نقطه سفارش"), "varede", QStringLiteral("sefareshpoint"), 860},
        {"Label12", QStringLiteral("ذخيره اطمينان"), "sadere", QStringLiteral("etminan"), 860},
        {"Label28", QStringLiteral("زمان تهيه"), "Field5", QStringLiteral("leadtime"), 850},
        {"Label26", QStringLiteral("سطح مطلوب"), "Field3", QStringLiteral("Matlob"), 850},
    });
    // Runs after placeColumns so that the heading labels exist; headings of two words can then
    // wrap in columns as narrow as 850.
    for (auto& c : gh->controls)
        c->multiLine = true;
    // The section pointer is copied under a new name because a structured binding cannot be
    // captured directly before C++20. The value stays on the section after the run, which is why
    // reportStart sets it back to 0.
    gh->onAfterPrint = [header = gh] { header->pageFlow = 1; };
    // Adds a contents entry only while the data stands on a row, so a detail printed at end of
    // data leaves no stray entry.
    d.onBeforePrint = [this] {
        if (!dataControl().isEOF())
            addContentsEntry(ctl(u"kalaCode").text, 1);
    };
    addPageFooter(0);
    addReporterFooter(*this, width, 600);
    section(u"ReportHeader")->onFormat = [this] {
        core::FillHeaderFurniture(*this);
        preview().zoom = 100;
    };
    pageNumberOnFooter(*this);
}

void arListKala::initialize()
{
    tryStep([this] { contentsOptions(*this, true); });
    tryStep([this] { core::SetupReport(*this); });
}

void arListKala::reportStart()
{
    sectionNamed(u"GroupAnbarH").pageFlow = 0;
    addContentsEntry(kContentsHeading);
}

void arListKala::reportEnd() { contentsOptions(*this, true); }

void arListKala::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

// ---- arListKala_new -----------------------------------------------------------------------

arListKala_new::arListKala_new()
{
    caption = QStringLiteral("مشخصات كالا");
    const double width = 10800;
    printWidth = width;
    page().leftMargin = page().rightMargin = 550;
    buildFrame(*this, width, QStringLiteral("مشخصات كالا"), false);
    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), QString(), 400, QStringLiteral("GroupAnbarF"), 0);
    auto& d = addDetail(300);
    placeColumns(*gh, 0, 350, d, 300, width, {
        {"Label27", QStringLiteral("نوع كالا"), "Field2", QStringLiteral("NoeKalaDsc"), 1800},
        {"Label26", QStringLiteral("گروه كالا"), "Field1", QStringLiteral("GorooheKalaDsc"), 2200},
        {"Label1", QStringLiteral("كد كالا"), "kalaCode", QStringLiteral("KalaCode"), 1400},
        {"Label2", QStringLiteral("شرح كالا"), "anbartype", QStringLiteral("KalaDsc"), 4200},
        {"Label3", QStringLiteral("واحد"), "tarakonesh", QStringLiteral("vahedDsc"), 1200},
    });
    addPageFooter(0);
    addReporterFooter(*this, width, 600);
    section(u"ReportHeader")->onFormat = [this] {
        core::FillHeaderFurniture(*this);
        // Centres the title again from the width in force at run time, as the constructor could
        // only use 10800. With an effective width of 15000, for example, the 6000 wide title moves
        // from 2400 to 4500.
        engine::Control& title = ctl(u"lblTitle");
        title.left = (effectivePrintWidth() - title.width) / 2;
    };
    pageNumberOnFooter(*this);
}

void arListKala_new::initialize() { tryStep([this] { core::SetupReport(*this); }); }

// This layout adds no contents entries of its own, so the pane is put away when the run ends.
void arListKala_new::reportEnd() { preview().contentsVisible = false; }

void arListKala_new::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

// ---- arListKala_2 -------------------------------------------------------------------------

arListKala_2::arListKala_2()
{
    caption = QStringLiteral("ليست کالا به تفکيک نوع کالا و گروه کالا");
    const double width = 10800;
    printWidth = width;
    page().leftMargin = page().rightMargin = 550;
    buildFrame(*this, width, QStringLiteral("ليست کالا به تفکيک نوع کالا و گروه کالا"), false);
    auto& ph = *section(u"PageHeader");
    // Raised from the 500 set by buildFrame: the item type line starts at 500 and is 300 high, so
    // it needs 800. The type is a page header field and has no group of its own.
    ph.height = 900;
    ph.label(QStringLiteral("Label27"), width - 1200, 500, 1200, 300, QStringLiteral("نوع کالا"));
    ph.field(QStringLiteral("Field2"), width - 5200, 500, 4000, 300, QStringLiteral("NoeKalaDsc")).grow();
    // A group breaks when the value changes from one row to the next, so the rows must arrive with
    // equal group names together; otherwise one name heads several groups.
    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), QStringLiteral("GorooheKalaDsc"), 400,
                             QStringLiteral("GroupAnbarF"), 0);
    gh->label(QStringLiteral("Label26"), width - 1200, 50, 1200, 300, QStringLiteral("گروه کالا")).fontOf(QStringLiteral("Tahoma"), 9, true);
    gh->field(QStringLiteral("Field1"), width - 5200, 50, 4000, 300, QStringLiteral("GorooheKalaDsc")).fontOf(QStringLiteral("Tahoma"), 9, true).grow();
    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QString(), 350, QStringLiteral("GroupFooter1"), 0);
    auto& d = addDetail(300);
    placeColumns(*gh1, 0, 330, d, 300, width, {
        {"Label1", QStringLiteral("كد كالا"), "kalaCode", QStringLiteral("KalaCode"), 1800},
        {"Label2", QStringLiteral("شرح كالا"), "anbartype", QStringLiteral("KalaDsc"), 6500},
        {"Label3", QStringLiteral("واحد"), "tarakonesh", QStringLiteral("vahedDsc"), 2500},
    });
    d.onBeforePrint = [this] {
        if (!dataControl().isEOF())
            addContentsEntry(ctl(u"kalaCode").text, 1);
    };
    addPageFooter(0);
    addReporterFooter(*this, width, 600);
    section(u"ReportHeader")->onFormat = [this] { core::FillHeaderFurniture(*this); };
    pageNumberOnFooter(*this);
}

void arListKala_2::initialize()
{
    tryStep([] { core::SetReportTitle(); });
    tryStep([this] { core::SetupReport(*this); });
    tryStep([this] { contentsOptions(*this, true); });
}

void arListKala_2::reportStart() { addContentsEntry(kContentsHeading); }

void arListKala_2::reportEnd() { contentsOptions(*this, true); }

void arListKala_2::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

// ---- ARpt_ListKalaParam -------------------------------------------------------------------

ARpt_ListKalaParam::ARpt_ListKalaParam()
{
    caption = QStringLiteral("ليست كالا و پارامترهاي سفارش دهي");
    const double width = 10800;
    printWidth = width;
    page().leftMargin = page().rightMargin = 550;
    buildFrame(*this, width, QStringLiteral("ليست كالا و پارامترهاي سفارش دهي"), true);
    addGroup(QStringLiteral("GroupHeader1"), QString(), 0, QStringLiteral("GroupFooter1"), 0); // empty, kept from the design
    auto [g2h, g2f] = addGroup(QStringLiteral("GroupHeader2"), QString(), 700, QStringLiteral("GroupFooter2"), 0);
    auto& d = addDetail(300);
    // The data columns here carry Persian names, and the recordset must return them letter for
    // letter. Arabic and Persian forms of kaf and yeh are different characters, so retyping a name
    // on another keyboard layout can break the match.
    placeColumns(*g2h, 0, 640, d, 300, width, {
        {"Label1", QStringLiteral("كد كالا"), "kalaCode", QStringLiteral("كد كالا"), 1400},
        {"Label2", QStringLiteral("شرح كالا"), "anbartype", QStringLiteral("شرح"), 3100},
        {"Label3", QStringLiteral("واحد سنجش"), "tarakonesh", QStringLiteral("واحد سنجش"), 1100},
        {"Label27", QStringLiteral("موجودي"), "Field4", QStringLiteral("موجودي"), 1040},
        {"Label12", QStringLiteral("ذخيره اطمينان"), "sadere", QStringLiteral("ذخيره اطمينان"), 1040},
        {"Label19", QStringLiteral("حداقل موجودي"), "Field2", QStringLiteral("حداقل موجودي"), 1040},
        {"Label20", QStringLiteral("حداكثر موجودي"), "Field1", QStringLiteral("حداكثر موجودي"), 1040},
        {"Label11", QStringLiteral("نقطه سفارش"), "varede", QStringLiteral("نقطه سفارش"), 1040},
    });
    for (auto& c : g2h->controls)
        c->multiLine = true;
    addPageFooter(0);
    addReporterFooter(*this, width, 600);
    section(u"ReportHeader")->onFormat = [this] {
        core::FillHeaderFurniture(*this);
        preview().zoom = 100;
    };
    pageNumberOnFooter(*this);
}

void ARpt_ListKalaParam::initialize()
{
    tryStep([this] { contentsOptions(*this, true); });
    tryStep([this] { core::SetupReport(*this); });
    // Comes after SetupReport so that the page settings made here are applied last.
    tryStep([this] { applyPlatformPage(*this, PlatformPage::ParamList); });
}

void ARpt_ListKalaParam::reportStart() { addContentsEntry(kContentsHeading); }

void ARpt_ListKalaParam::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

namespace {

// The lambda runs during static initialisation, so the layout can be found by name before any
// dialog opens. The bool exists only to give that call a place.
const bool registered = [] {
    core::registerReportLayout<arListKala_2>(QStringLiteral("arListKala_2"));
    return true;
}();

} // namespace

} // namespace zt::stocktaking
