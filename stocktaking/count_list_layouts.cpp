/*
 * Builds the stocktaking start list and the count lists, narrow or wide, on one shared heading
 * block, and registers them by name. Constructors fix the geometry and the format hooks,
 * initialize applies titles and paper, and reportStart resets the column heading's page flow and
 * takes the status caption from the first row. The start list binds its period fields to the
 * query, while the count lists leave them to the caller. A layout object serves more than one run,
 * so whatever a run changes has to be put back before the next, which is the job of reportStart
 * and restoreDesign.
 */
#include "stocktaking/count_list_layouts.h"

#include "core/form_services.h"
#include "core/layout_adapter.h"
#include "core/report_template.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/runtime/vb_runtime.h"
#include "stocktaking/stocktaking_common.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace zt::stocktaking {

using engine::HAlign;

// These strings are defined above the registration at the end of the file because statics in one
// source file are initialised from top to bottom. The dashes stand in the status frame until a
// status text is found.
const QString arShomAnbarGardani::kDesignStatus = QStringLiteral("------------");
const QString CountListLayout::kDesignSubject = QStringLiteral("ليست كالاهاي شمارش");
const QString CountListLayout::kDesignCount = QStringLiteral("شمارش اول");

namespace {

// The heading block both lists share: title, date and time, subject, page number, the period's
// fields and the status in its frame. `fieldColumn` binds the header fields (the start list)
// or leaves them to the caller (the count lists).
void buildHeader(engine::Report& r, double width, double reportHeaderHeight, double pageHeaderHeight, const QString& subject,
                 const QString& periodCaption, const QString& nameCaption, const char* nameField, bool bound)
{
    auto& rh = r.addReportHeader(reportHeaderHeight);
    rh.label(QStringLiteral("lblTitle"), 0, 0, 6000, 450).fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    rh.label(QStringLiteral("Label24"), 0, 500, 1900, 300, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    // Date and time share the 1900 under their heading: the time takes 0 to 950, the date 950 to
    // 1900.
    rh.label(QStringLiteral("lblDate"), 950, 800, 950, 300).align(HAlign::Center).ltr();
    rh.label(QStringLiteral("lblTime"), 0, 800, 950, 300).align(HAlign::Center).ltr();

    auto& ph = r.addPageHeader(pageHeaderHeight);
    ph.label(QStringLiteral("lblSubject"), 0, 0, 7000, 400, subject).fontOf(QStringLiteral("Tahoma"), 11, true).align(HAlign::Center);
    ph.label(QStringLiteral("lblPage"), width - 900, 0, 900, 300, QStringLiteral(": صفحه "));
    ph.field(QStringLiteral("txtPageNo"), width - 1600, 0, 700, 300);
    // This call must come before the status line below: lblVaziyat is not created anywhere else in
    // this function, and the caption needs the control to exist.
    addPeriodHeader(ph, width, 550, {periodCaption, nameCaption, nameField, bound, bound});
    r.ctl(u"lblVaziyat").setCaption(arShomAnbarGardani::kDesignStatus);
}

// Runs the preparation both list families need before printing. The order matters: the title is
// set before SetupReport, and the headings are centred after it.
void setUp(engine::Report& r, PlatformPage pageKind)
{
    tryStep([&] {
        r.options.insert(QStringLiteral("Option1"), false);
        r.options.insert(QStringLiteral("Option2"), false);
    });
    // Both calls share one step, so an exception from SetReportTitle also skips SetupReport.
    tryStep([&] {
        core::SetReportTitle();
        core::SetupReport(r);
    });
    tryStep([&] { core::CenterReportTitle(r, {QStringLiteral("lblTitle"), QStringLiteral("lblSubject")}); });
    tryStep([&] { applyPlatformPage(r, pageKind); });
    r.preview().zoom = 100;
}

// The status code of the first row, read as the layouts read it (its leading number), or
// nullopt for an empty result.
std::optional<double> firstStatus(const engine::Report& r)
{
    const engine::DataControl& data = const_cast<engine::Report&>(r).dataControl();
    // A result without a VaziyatHa column is treated like an empty one, and the test comes before
    // the value is read. Callers then leave the status caption as it is.
    if (data.isEOF() || !data.hasField(u"VaziyatHa"))
        return std::nullopt;
    const QVariant v = data.value(u"VaziyatHa");
    // A null differs from an empty result: it returns 0, so a count list still replaces its
    // caption, with the provisional text.
    if (com::isNull(v))
        return 0.0; // no status: not one of the codes
    return com::Val(v);
}

} // namespace

// ---- the start list ---------------------------------------------------------------------

arShomAnbarGardani::arShomAnbarGardani()
{
    caption = QStringLiteral("گزارش شروع انبارگرداني");
    const double width = 11500;
    printWidth = width;
    page().leftMargin = page().rightMargin = 500;
    buildHeader(*this, width, 1440, 1620, QStringLiteral("گزارش شروع انبارگرداني"), QStringLiteral("شماره دوره"),
                QStringLiteral(" نام دوره"), "Field10", true);
    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), QString(), 435, QStringLiteral("GroupAnbarF"), 0);
    auto& d = addDetail(435);
    // The column widths total 11197 of the 11500 print width, leaving 303. Some control names do
    // not match their content: anbartype shows aKalaDsc and tarakonesh shows aVahedeSanjeshDsc, so
    // go by the bound column.
    placeColumns(*gh, 60, 375, d, 375, width, {
        {"Label31", QStringLiteral("شماره تگ"), "Field6", QStringLiteral("ShomarehBarg"), 760},
        {"Label1", QStringLiteral("كد كالا"), "kalaCode", QStringLiteral("KalaCode"), 1400},
        {"Label2", QStringLiteral("شرح كالا"), "anbartype", QStringLiteral("aKalaDsc"), 7903},
        {"Label3", QStringLiteral("واحدسنجش"), "tarakonesh", QStringLiteral("aVahedeSanjeshDsc"), 1134},
    });
    // The first printing of the heading in a run happens with pageFlow 0 and later ones with 1,
    // since reportStart sets it back to 0. The init-capture copies the pointer because a
    // structured binding cannot be captured directly before C++20.
    gh->onAfterPrint = [header = gh] { header->pageFlow = 1; };
    // Has no height of its own but is needed for its hook, which writes the page number into the
    // page header's field.
    addPageFooter(0);
    addReporterFooter(*this, width, 720);
    section(u"ReportHeader")->onFormat = [this] { core::FillHeaderFurniture(*this); };
    section(u"PageHeader")->onFormat = [this] { core::FillHeaderFurniture(*this); };
    section(u"PageFooter")->onFormat = [this] { ctl(u"txtPageNo").setText(QString::number(pageNumber())); };
}

void arShomAnbarGardani::initialize() { setUp(*this, PlatformPage::FanFold); }

void arShomAnbarGardani::reportStart()
{
    sectionNamed(u"GroupAnbarH").pageFlow = 0;
    // This run's status, from its own first row: a whole number, halves to the even one.
    engine::Control& status = ctl(u"lblVaziyat");
    // The dashes go in first, so an empty result or a code without a text does not show the status
    // of the previous run.
    status.setCaption(kDesignStatus);
    if (const std::optional<double> code = firstStatus(*this)) {
        // With the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4. A code for which
        // periodStatusText gives an empty text leaves the dashes in place.
        const QString text = periodStatusText(qint64(std::nearbyint(*code)));
        if (!text.isEmpty())
            status.setCaption(text);
    }
}

void arShomAnbarGardani::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

// ---- the count lists --------------------------------------------------------------------

CountListLayout::CountListLayout(bool wide) : wide_(wide)
{
    caption = kDesignSubject;
    const double width = wide ? 16800 : 11500;
    printWidth = width;
    page().leftMargin = page().rightMargin = 500;
    buildHeader(*this, width, 1185, wide ? 1800 : 2535, kDesignSubject, QStringLiteral("كد دوره"),
                wide ? QStringLiteral(" نام دوره") : QStringLiteral("نام دوره"), "fldDorehDsc", false);
    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), QString(), 450, QStringLiteral("GroupAnbarF"), 0);
    const double rowHeight = wide ? 405 : 425;
    auto& d = addDetail(rowHeight);
    // Both sets keep the same control names, since restoreDesign finds lblNomber by name whichever
    // one was built. The wide columns total 15590 of 16800, the narrow ones 10896 of 11500; a
    // wider column has to fit in what is left. Fields are 30 lower than their row, so 375 in a row
    // of 405.
    if (wide) {
        placeColumns(*gh, 60, 390, d, rowHeight - 30, width, {
            {"Label31", QStringLiteral("شماره تگ"), "Field6", QStringLiteral("ShomarehBarg"), 1530},
            {"Label1", QStringLiteral("كد كالا"), "kalaCode", QStringLiteral("KalaCode"), 1590},
            {"Label2", QStringLiteral("شرح كالا"), "anbartype", QStringLiteral("aKalaDsc"), 8955},
            {"Label3", QStringLiteral("واحدسنجش"), "tarakonesh", QStringLiteral("aVahedeSanjeshDsc"), 1770},
            {"lblNomber", kDesignCount, "Field7", QStringLiteral("ShomareshHa"), 1745},
        });
    } else {
        placeColumns(*gh, 60, 390, d, rowHeight - 30, width, {
            {"Label31", QStringLiteral("شماره تگ"), "Field6", QStringLiteral("ShomarehBarg"), 760},
            {"Label1", QStringLiteral("كد كالا"), "kalaCode", QStringLiteral("KalaCode"), 1559},
            {"Label2", QStringLiteral("شرح كالا"), "anbartype", QStringLiteral("aKalaDsc"), 5901},
            {"Label3", QStringLiteral("واحدسنجش"), "tarakonesh", QStringLiteral("aVahedeSanjeshDsc"), 1400},
            {"lblNomber", kDesignCount, "Field7", QStringLiteral("ShomareshHa"), 1276},
        });
    }
    gh->onAfterPrint = [header = gh] { header->pageFlow = 1; };

    auto& pf = addPageFooter(1980);
    addSignatures(pf, width, 400,
                  {{"lblTahvilGir", "Label40", QStringLiteral("سرپرست انبارگرداني")},
                   {"lblModir", "Label41", QStringLiteral("ثبات و شمارش گر انبارگرداني")},
                   {"lblTadarokat", "Label42", QStringLiteral("مسوول انبارگرداني")},
                   {"lblHesabdar", "Label43", QStringLiteral("كاردكس نويس")},
                   {"Label39", "Label44", QStringLiteral("حسابرس")}},
                  true);
    addReporterFooter(*this, width, 720);
    section(u"PageHeader")->onFormat = [this] { core::FillHeaderFurniture(*this); };
    pf.onFormat = [this] { ctl(u"txtPageNo").setText(QString::number(pageNumber())); };
}

void CountListLayout::initialize() { setUp(*this, wide_ ? PlatformPage::FanFold : PlatformPage::FanFoldHeight); }

// Undoes the captions a caller may have put on the shared layout. It must run before the layout is
// handed out again, because afterwards it would wipe the texts set for the new run.
void CountListLayout::restoreDesign()
{
    ctl(u"lblSubject").setCaption(kDesignSubject);
    ctl(u"lblNomber").setCaption(kDesignCount);
}

void CountListLayout::reportStart()
{
    sectionNamed(u"GroupAnbarH").pageFlow = 0;
    // This run's status from its own first row; an empty result keeps the caller's text.
    if (const std::optional<double> code = firstStatus(*this))
        ctl(u"lblVaziyat").setCaption(*code == 4 ? QStringLiteral("وضعيت نهايي") : QStringLiteral("وضعيت موقت"));
}

void CountListLayout::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

namespace {

// T needs a restoreDesign method. It reaches the lambda as a template argument, so nothing has to
// be captured.
template <class T>
void registerCountList(const QString& name)
{
    core::registerLayout(name, []() -> core::NamedLayout& {
        // There is one adapter for each T and thread, and it outlives the call, so returning a
        // reference is valid. The next request on the same thread rebinds that same adapter, so
        // two reports of one type cannot be held separately.
        thread_local core::EngineLayout adapter;
        T& layout = engine::Report::shared<T>();
        // Every ShowReport fills the design subject and count caption, never the last call's.
        layout.restoreDesign();
        adapter.bind(layout, {});
        return adapter;
    });
}

// The variable exists for the side effect of its initialiser, which registers the names during
// static initialisation. No layout is built at that point by the count list entries, whose lambda
// runs on request. The start list needs no restoreDesign, as its reportStart resets the status
// itself.
const bool registered = [] {
    core::registerReportLayout<arShomAnbarGardani>(QStringLiteral("arShomAnbarGardani"));
    registerCountList<arShomareshHa>(QStringLiteral("arShomareshHa"));
    registerCountList<arShomareshHa_A4>(QStringLiteral("arShomareshHa_A4"));
    return true;
}();

} // namespace

} // namespace zt::stocktaking
