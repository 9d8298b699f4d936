/*
 * Builds the stock-count result sheet in three variants from one constructor, then adjusts it
 * around each run. The constructor has to place the columns first, because the spanning headings,
 * the item code on A4 and the rial totals take their positions from columns already placed. The
 * format handlers it attaches fill in texts while a section prints. reportStart and reportEnd work
 * as a pair through unbound_: the first detaches header fields whose column the data lacks, the
 * second attaches them again, so that one object can print recordset after recordset.
 */
#include "stocktaking/count_result_layouts.h"

#include "core/report_template.h"
#include "core/shared_state.h"
#include "stocktaking/stocktaking_common.h"

namespace zt::stocktaking {

using engine::HAlign;

namespace {

const QString kSubject = QStringLiteral("گزارش شمارش انبار گرداني با موجودي");
const QString kSubjectRial = QStringLiteral("گزارش ريالي شمارش انبار گرداني با موجودي");

} // namespace

const std::vector<std::pair<QString, QString>>& CountResultLayout::headerBindings()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    // reportStart takes the left name as a control and the right one as a data column; a pair
    // added here needs a control of that name in the layout.
    static const std::vector<std::pair<QString, QString>> bindings = {
        {QStringLiteral("fldDoreh"), QStringLiteral("AnbarGardaniCode")},
        {QStringLiteral("fldAnbarGardaniDsc"), QStringLiteral("aAnbarGardaniDsc")},
        {QStringLiteral("fldAnbar"), QStringLiteral("aAnbarDsc")},
        {QStringLiteral("fldNoeAnbar"), QStringLiteral("aNoeAnbarDsc")},
        {QStringLiteral("fldDate"), QStringLiteral("Date")},
    };
    return bindings;
}

CountResultLayout::CountResultLayout(Kind kind) : kind_(kind)
{
    const bool a4 = kind == Kind::A4;
    const bool rial = kind == Kind::Rial;
    // The column widths below have to fit in here. They add up to 18366 of 18400 on the wide
    // sheet, 10760 of 10800 on A4 and 17946 of 18400 on the rial sheet, so a wider column mostly
    // has to take its space from another one.
    const double width = a4 ? 10800 : 18400;
    caption = rial ? kSubjectRial : kSubject;
    printWidth = width;
    if (a4) {
        // Width and margins make 10800 + 2 × 550 = 11900 twips, just inside the 11906 of an A4
        // sheet.
        page().leftMargin = page().rightMargin = 550;
    } else {
        page().leftMargin = page().rightMargin = 500;
    }

    auto& rh = addReportHeader(1000);
    rh.label(QStringLiteral("lblTitle"), 0, 0, 6000, 450).fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    rh.label(QStringLiteral("Label24"), 0, 500, 1900, 300, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    rh.label(QStringLiteral("lblDate"), 950, 800, 950, 300).align(HAlign::Center).ltr();
    rh.label(QStringLiteral("lblTime"), 0, 800, 950, 300).align(HAlign::Center).ltr();
    rh.onFormat = [this] { core::FillHeaderFurniture(*this); };

    auto& ph = addPageHeader(1500);
    ph.label(QStringLiteral("lblSubject"), 0, 0, 6000, 400, rial ? kSubjectRial : kSubject)
        .fontOf(QStringLiteral("Tahoma"), 11, true).align(HAlign::Center);
    ph.label(QStringLiteral("lblPage"), width - 900, 0, 900, 300, QStringLiteral(": صفحه "));
    ph.field(QStringLiteral("txtPageNo"), width - 1600, 0, 700, 300);
    addPeriodHeader(ph, width, 500, {QStringLiteral("دوره"), QStringLiteral(" نام دوره"), "fldAnbarGardaniDsc"});

    // The grouping field is left empty: the group is there to carry the column headings and the
    // totals. Its footer gets height only on the rial sheet, the one variant that puts totals in
    // it.
    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), QString(), 640, QStringLiteral("GroupAnbarF"), rial ? 400 : 0);
    // A row on A4 holds two boxes, 280 for the item code and 570 for the name, which makes the
    // 850.
    auto& d = addDetail(a4 ? 850 : 300);

    // Two heading rows: the single headings span both.
    auto heading = [&, header = gh](const char* name, const QString& text, double left, double w, double top, double h) {
        header->label(QString::fromLatin1(name), left, top, w, h, text).align(HAlign::Center).valign(engine::VAlign::Middle);
    };
    if (kind == Kind::Wide) {
        placeColumns(*gh, 0, 640, d, 300, width, {
            {"Label31", QStringLiteral("شماره تگ"), "Field6", QStringLiteral("تگ"), 1530},
            {"Label1", QStringLiteral("كد كالا"), "kalaCode", QStringLiteral("كد كالا"), 1590},
            {"Label2", QStringLiteral("شرح كالا"), "anbartype", QStringLiteral("شرح"), 8194},
            {"Label3", QStringLiteral("واحدسنجش"), "tarakonesh", QStringLiteral("واحد سنجش"), 1440},
            {"Label12", QStringLiteral("موجودي دفتري"), "fldMojoodi", QStringLiteral("موجودي"), 1361},
            {"Label33", QStringLiteral("اول"), "fldShomaresh1", QStringLiteral("شمارش اول"), 850},
            {"Label34", QStringLiteral("دوم"), "fldShomaresh2", QStringLiteral("شمارش دوم"), 851},
            // The final count sums the tags of an item: as wide as the other counts.
            {"Label35", QStringLiteral("نهايي"), "fldShomaresh3", QStringLiteral("شمارش نهايي"), 850},
            {"Label36", QStringLiteral("سرك"), "fldSarak", QStringLiteral("سرك"), 850},
            {"Label37", QStringLiteral("كسري"), "fldKasri", QStringLiteral("كسري"), 850},
        });
    } else if (kind == Kind::A4) {
        placeColumns(*gh, 0, 640, d, 850, width, {
            {"Label31", QStringLiteral("شماره تگ"), "Field6", QStringLiteral("تگ"), 760},
            {"Label2", QStringLiteral("شرح كالا"), "anbartype", QStringLiteral("شرح"), 3764},
            {"Label3", QStringLiteral("واحدسنجش"), "tarakonesh", QStringLiteral("واحد سنجش"), 992},
            {"Label12", QStringLiteral("موجودي دفتري"), "fldMojoodi", QStringLiteral("موجودي"), 992},
            {"Label33", QStringLiteral("اول"), "fldShomaresh1", QStringLiteral("شمارش اول"), 850},
            {"Label34", QStringLiteral("دوم"), "fldShomaresh2", QStringLiteral("شمارش دوم"), 851},
            {"Label35", QStringLiteral("نهايي"), "fldShomaresh3", QStringLiteral("شمارش نهايي"), 850},
            {"Label36", QStringLiteral("سرك"), "fldSarak", QStringLiteral("سرك"), 851},
            {"Label37", QStringLiteral("كسري"), "fldKasri", QStringLiteral("كسري"), 850},
        });
        // Item code (one line) above the item name (two lines) in the name column.
        engine::Control& name = ctl(u"anbartype");
        // Left and width come from the name column, so this has to follow placeColumns. The
        // reference is used again after a field has been added, which requires that adding a
        // control leaves the existing ones at their address.
        d.field(QStringLiteral("kalaCode"), name.left, 0, name.width, 280, QStringLiteral("كد كالا")).align(HAlign::Center);
        name.top = 280;
        name.height = 570;
        name.multiLine = true;
    } else {
        placeColumns(*gh, 0, 640, d, 300, width, {
            {"Label31", QStringLiteral("شماره تگ"), "Field6", QStringLiteral("تگ"), 1530},
            {"Label1", QStringLiteral("كد كالا"), "kalaCode", QStringLiteral("كد كالا"), 1425},
            {"Label2", QStringLiteral("شرح كالا"), "anbartype", QStringLiteral("شرح"), 4509},
            {"Label3", QStringLiteral("واحدسنجش"), "tarakonesh", QStringLiteral("واحد سنجش"), 1125},
            {"Label40", QStringLiteral("نرخ ميانگين"), "Field7", QStringLiteral("نرخ ميانگين"), 945},
            {"Label12", QStringLiteral("موجودي دفتري"), "fldMojoodi", QStringLiteral("موجودي"), 1361},
            {"Label33", QStringLiteral("اول"), "fldShomaresh1", QStringLiteral("شمارش اول"), 850},
            {"Label34", QStringLiteral("دوم"), "fldShomaresh2", QStringLiteral("شمارش دوم"), 851},
            // The final count sums the tags of an item: as wide as the other counts.
            {"Label35", QStringLiteral("نهايي"), "fldShomaresh3", QStringLiteral("شمارش نهايي"), 850},
            {"Label36", QStringLiteral("سرك"), "fldSarak", QStringLiteral("سرك"), 850},
            {"Label37", QStringLiteral("كسري"), "fldKasri", QStringLiteral("كسري"), 850},
            {"Label42", QStringLiteral("ر-سرك"), "Field9", QStringLiteral("ريال سرك"), 1365},
            {"Label41", QStringLiteral("ر-كسري"), "Field8", QStringLiteral("ريال كسري"), 1435},
        });
    }
    // The count and discrepancy headings: a top row spanning their columns, the lower row below.
    auto span = [&](const char* name, const QString& text, const char* firstField, const char* lastField) {
        // The columns are listed from right to left, so the first field gives the right edge and
        // the last one the left edge. With columns set edge to edge, the count heading becomes 850
        // + 851 + 850 = 2551 wide.
        const engine::Control& first = ctl(QString::fromLatin1(firstField));
        const engine::Control& last = ctl(QString::fromLatin1(lastField));
        heading(name, text, last.left, first.left + first.width - last.left, 0, 320);
    };
    // Label41 and Label42 are column headings on the rial sheet alone, hence the null check. The
    // loop has to stay ahead of the signatures, whose entries use the same two names: after them
    // it could move signature labels on the other sheets.
    for (const char* lower : {"Label33", "Label34", "Label35", "Label36", "Label37", "Label42", "Label41"}) {
        if (engine::Control* c = findControl(QString::fromLatin1(lower))) {
            c->top = 320;
            c->height = 320;
        }
    }
    span("Label28", QStringLiteral("شمارش"), "fldShomaresh1", "fldShomaresh3");
    // On the rial sheet the discrepancy block reaches two columns further, to Field8: 850 + 850 +
    // 1365 + 1435 = 4500 instead of 1700.
    span("Label32", QStringLiteral("مغايرت"), "fldSarak", rial ? "Field8" : "fldKasri");
    // The value changes once the headings have printed and stays changed when the run ends, which
    // is why reportStart sets it back to 0. The lambda keeps its own copy of the pointer, since gh
    // is local to the constructor.
    gh->onAfterPrint = [header = gh] { header->pageFlow = 1; };

    if (rial) {
        const engine::Control& rs = ctl(u"Field9");
        const engine::Control& rk = ctl(u"Field8");
        // The totals stand beneath the rial columns whose left and width they take. Mind the
        // crossed numbers: Field10 totals the shortage of Field8, Field11 the surplus of Field9.
        gf->field(QStringLiteral("Field10"), rk.left, 50, rk.width, 300).sum(QStringLiteral("ريال كسري")).align(HAlign::Center)
            .ltr().noWrap().shrink();
        gf->field(QStringLiteral("Field11"), rs.left, 50, rs.width, 300).sum(QStringLiteral("ريال سرك")).align(HAlign::Center)
            .ltr().noWrap().shrink();
        gf->label(QStringLiteral("Label43"), rs.left + rs.width, 50, 1500, 300, QStringLiteral("جمع كل")).fontOf(QStringLiteral("Tahoma"), 9, true);
        gf->onFormat = [this] { GroupAnbarF_Format(); };
    }

    auto& pf = addPageFooter(800);
    std::vector<Signature> signatures = {{"lblTahvilGir", "Label41", QStringLiteral("سرپرست انبارگرداني")},
                                         {"lblModir", "Label42", QStringLiteral("ثبات و شمارش گر انبارگرداني")},
                                         {"lblTadarokat", "Label43", QStringLiteral("مسوول انبارگرداني")},
                                         {"lblHesabdar", "Label44", QStringLiteral("كاردكس نويس")},
                                         {"Label40", "Label45", QStringLiteral("حسابرس")}};
    if (rial)
        signatures.pop_back(); // the numbers 1 to 4, without captions
    addSignatures(pf, width, 150, signatures, !rial);

    auto& rf = addReporterFooter(*this, width, 500);
    rf.onFormat = [this] { ctl(u"lblReporter").setCaption(core::shared().gReportUserName); };
    pf.onFormat = [this] { ctl(u"txtPageNo").setText(QString::number(pageNumber())); };
}

void CountResultLayout::initialize()
{
    tryStep([this] {
        options.insert(QStringLiteral("Option1"), false);
        options.insert(QStringLiteral("Option2"), false);
    });
    tryStep([this] {
        core::SetReportTitle();
        core::SetupReport(*this);
    });
    tryStep([this] { core::CenterReportTitle(*this, {QStringLiteral("lblTitle"), QStringLiteral("lblSubject")}); });
    tryStep([this] {
        applyPlatformPage(*this, kind_ == Kind::A4 ? PlatformPage::HeightOnly : PlatformPage::FanFold);
    });
    preview().zoom = 100;
}

void CountResultLayout::reportStart()
{
    // Every run starts with the headings on its first page, whatever the last run left.
    sectionNamed(u"GroupAnbarH").pageFlow = 0;
    // A header field whose column the data lacks keeps the dialog's text for this run.
    unbound_.clear();
    for (const auto& [field, column] : headerBindings()) {
        engine::Control& c = ctl(field);
        c.dataField = column; // the design binding, also after a run that failed midway
        // If the data has no Date column, for example, fldDate loses its binding and keeps the
        // text the dialog wrote, and the pair goes into unbound_ for reportEnd.
        if (!dataControl().hasField(column)) {
            unbound_.emplace_back(field, column);
            c.dataField.clear();
        }
    }
}

void CountResultLayout::reportEnd()
{
    // Puts the design binding back for the fields detached in reportStart. A run that stops before
    // this point does no lasting harm, since the next reportStart binds the listed fields anew and
    // empties the list itself.
    for (const auto& [field, column] : unbound_)
        ctl(field).dataField = column;
    unbound_.clear();
}

void CountResultLayout::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

// Attached on the rial sheet only; the other variants have neither Field10 nor Field11.
void CountResultLayout::GroupAnbarF_Format()
{
    core::FormatNumberField(ctl(u"Field10"), false, false);
    core::FormatNumberField(ctl(u"Field11"), false, false);
}

} // namespace zt::stocktaking
