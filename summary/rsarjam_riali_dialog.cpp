/*
 * Turns the filters of a dialog into a quantity-and-rial stock report, previewed or sent to Excel.
 * The constructor builds the controls first and wires their signals afterwards; loadOwnLists then
 * fills the combos. The confirm and Excel handlers both start with readChoice, which gathers the
 * controls into a RialChoice or returns nothing when there is no report to run. From there run()
 * prints types 0, 2, 3 and 4 through shared layouts and hands type 5 to a viewer window, while the
 * Excel path takes its rows from result(). The report type number ties these together, as index of
 * buttons and titles and as selector of the query.
 */
#include "summary/rsarjam_riali_dialog.h"

#include "core/conventions.h"
#include "core/dialog_controls.h"
#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/db/connection.h"
#include "platform/engine/preview.h"
#include "platform/runtime/vb_runtime.h"
#include "summary/number_shaping.h"
#include "summary/riali_layouts.h"
#include "summary/rpt_sarjam_mojodi.h"
#include "summary/rsarjam_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zt::summary {

namespace riali_text {
const QString Caption = QStringLiteral("سرجمع موجودي كالا  مقداري/ريالي");
// The index is the report type, so the null entry at 1 keeps the later texts at their numbers.
// Types 0, 2, 3 and 4 use their text twice: as the button's caption and, in run(), as the tail of
// the report's caption.
const QString ReportTypes[6] = {QStringLiteral(" سرجمع انبارها"), QString(), QStringLiteral("به تفكيك تراكنش و  طرف حساب"),
                                QStringLiteral("به تفكيك انبار - ريال حسابداري"), QStringLiteral("به تفكيك تراكنش و  طرف حساب(سرجمع انبار)"),
                                QStringLiteral("گزارش خطي به تفکيک تراکنش و کالا")};
} // namespace riali_text

namespace {

using Source = core::FrameVariant::Source;

// Loops over optReportType go through this list, not from 0 to 5, because slot 1 holds a null
// pointer.
constexpr int kTypes[] = {0, 2, 3, 4, 5};

// Codes are padded with zeros to 16 characters so that text order is number order; unpadded, 10
// would sort before 9. This presumes codes of at most 16 characters, as replicate needs a count
// that is not negative. The padded text is also the bound KalaCode, so keys read from the item
// combos carry the zeros.
const QString kItemsSelect = QStringLiteral(
    "SELECT KalaSN, replicate('0',16-len(ltrim(rtrim(akala.KalaCode)))) + ltrim(rtrim(akala.KalaCode)) as KalaCode, replicate('0',16-len(ltrim(rtrim(akala.KalaCode)))) + ltrim(rtrim(akala.KalaCode)) + ' - ' + Dsc AS Dsc From aKala ORDER BY replicate('0',16-len(ltrim(rtrim(akala.KalaCode)))) + ltrim(rtrim(akala.KalaCode)) ");
// Left open at the end so that itemListSql can put a join and a where clause before the order. Dsc
// is qualified here because aGorooheKala has a Dsc of its own, which would make the bare name
// ambiguous once joined.
const QString kItemsFirst = QStringLiteral(
    " SELECT akala.KalaSN, replicate('0',16-len(ltrim(rtrim(akala.KalaCode)))) + ltrim(rtrim(akala.KalaCode)) as KalaCode, replicate('0',16-len(ltrim(rtrim(akala.KalaCode)))) + ltrim(rtrim(akala.KalaCode)) + ' - ' + akala.Dsc AS Dsc From aKala ");
const QString kItemsOrder = QStringLiteral(" ORDER BY replicate('0',16-len(ltrim(rtrim(akala.KalaCode)))) + ltrim(rtrim(akala.KalaCode)) ");

bool usesParty(int type) { return type == 2 || type == 3 || type == 4; }
bool usesTransactions(int type) { return type >= 2; }

} // namespace

ShapingChecks rialDialogChecks() { return checksOf<ffRsarjamRiali>(); }

core::FrameVariant ffRsarjamRiali::frameVariant() { return summaryVariant(Source::Report, false); }

ffRsarjamRiali::ffRsarjamRiali() : SummaryDialog(frameVariant())
{
    setObjectName(QStringLiteral("ffRsarjamRiali"));
    setWindowTitle(riali_text::Caption);
    // Must come before the connects: the control pointers are null until buildControls has run.
    buildControls();
    for (int i : kTypes)
        connect(optReportType[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optReportType_Click(i);
        });
    connect(dcmbFGKala, &controls::DataCombo::lostFocus, this, &ffRsarjamRiali::dcmbFGKala_LostFocus);
    connect(dcmbFKala, &controls::DataCombo::lostFocus, this, &ffRsarjamRiali::dcmbFKala_LostFocus);
    connect(dcmbFKala, &controls::DataCombo::gotFocus, this, &ffRsarjamRiali::dcmbFKala_GotFocus);
    connect(dcmbTKala, &controls::DataCombo::gotFocus, this, &ffRsarjamRiali::dcmbTKala_GotFocus);
    connect(cmdTaeed, &QPushButton::clicked, this, &ffRsarjamRiali::cmdTaeed_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &ffRsarjamRiali::cmdExcel_Click);
    // Type 0 was checked before its signal was connected, so its handler is called by hand to
    // disable the transaction and party controls at the start.
    optReportType_Click(0);
}

void ffRsarjamRiali::buildControls()
{
    auto named = [](auto* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    auto combo = [&](const char* name, QWidget* parent) {
        auto* c = named(new controls::DataCombo(parent), QString::fromLatin1(name));
        c->setMinimumWidth(200);
        return c;
    };
    auto* root = new QVBoxLayout(this);

    auto* lists = new QHBoxLayout;
    auto list = [&](const char* name, const QString& caption, QWidget* parent, QBoxLayout* into) {
        return core::addListColumn(into, parent, {.name = name, .caption = caption, .minimumHeight = 130});
    };
    lstAnbar = list("lstAnbar", QStringLiteral("انتخاب انبار "), this, lists);
    lstAnbarType = list("lstAnbarType", QStringLiteral("نوع انبار "), this, lists);
    FraTarakonesh = named(new QGroupBox(QStringLiteral("به تفكيك تراكنش"), this), QStringLiteral("FraTarakonesh"));
    auto* fra = new QVBoxLayout(FraTarakonesh);
    auto* fraLists = new QHBoxLayout;
    lstTarakonesh = list("lstTarakonesh", QStringLiteral("نوع تراكنش"), FraTarakonesh, fraLists);
    fra->addLayout(fraLists, 1);
    auto* party = new QHBoxLayout;
    party->addWidget(new QLabel(QStringLiteral("طرف حساب"), FraTarakonesh));
    dcmbFTarafeSanad = combo("dcmbFTarafeSanad", FraTarakonesh);
    party->addWidget(dcmbFTarafeSanad, 1);
    fra->addLayout(party);
    lists->addWidget(FraTarakonesh, 2);
    root->addLayout(lists, 1);

    auto* middle = new QHBoxLayout;
    auto* dates = new QGroupBox(this);
    auto* dl = new QHBoxLayout(dates);
    dl->addWidget(new QLabel(QStringLiteral("تاريخ :"), dates));
    dl->addWidget(new QLabel(QStringLiteral("از"), dates));
    txtFDate = named(new QLineEdit(dates), QStringLiteral("txtFDate"));
    dl->addWidget(txtFDate);
    dl->addWidget(new QLabel(QStringLiteral("تا"), dates));
    txtTDate = named(new QLineEdit(dates), QStringLiteral("txtTDate"));
    dl->addWidget(txtTDate);
    middle->addWidget(dates, 1);
    // Qt makes radio buttons exclusive among those with the same parent. The yes/no pair therefore
    // has its own box, apart from the report types in typeBox; under one parent, choosing a type
    // would clear the answer here.
    auto* corr = new QGroupBox(this);
    auto* cl = new QHBoxLayout(corr);
    cl->addWidget(new QLabel(QStringLiteral("بدون اسناداصلاحي"), corr));
    optYes = named(new QRadioButton(QStringLiteral("بله"), corr), QStringLiteral("optYes"));
    optNo = named(new QRadioButton(QStringLiteral("خير"), corr), QStringLiteral("optNo"));
    optYes->setChecked(true);
    cl->addWidget(optYes);
    cl->addWidget(optNo);
    middle->addWidget(corr);
    root->addLayout(middle);

    auto* ranges = new QHBoxLayout;
    auto range = [&](const QString& caption, const char* from, const char* to, controls::DataCombo*& f, controls::DataCombo*& t) {
        auto* frame = new QGroupBox(caption, this);
        auto* g = new QGridLayout(frame);
        f = combo(from, frame);
        t = combo(to, frame);
        g->addWidget(new QLabel(QStringLiteral("از"), frame), 0, 0);
        g->addWidget(f, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("تا"), frame), 1, 0);
        g->addWidget(t, 1, 1);
        ranges->addWidget(frame, 1);
    };
    range(QStringLiteral("گروه كالا :"), "dcmbFGKala", "dcmbTGKala", dcmbFGKala, dcmbTGKala);
    range(QStringLiteral("كالا: "), "dcmbFKala", "dcmbTKala", dcmbFKala, dcmbTKala);
    root->addLayout(ranges);

    auto* typeBox = new QGroupBox(QStringLiteral("نوع گزارش"), this);
    auto* tl = new QVBoxLayout(typeBox);
    for (int i : kTypes) {
        optReportType[size_t(i)] = named(new QRadioButton(riali_text::ReportTypes[i], typeBox), QStringLiteral("optReportType_%1").arg(i));
        tl->addWidget(optReportType[size_t(i)]);
    }
    optReportType[0]->setChecked(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(typeBox, 1);
    auto* checks = new QVBoxLayout;
    chkSum = named(new QCheckBox(QStringLiteral("محاسبه مجموع "), this), QStringLiteral("chkSum"));
    chkEslash = named(new QCheckBox(QStringLiteral("/ بجاي . اعشار"), this), QStringLiteral("chkEslash"));
    ChkSep = named(new QCheckBox(QStringLiteral("جداسازي ارقام"), this), QStringLiteral("ChkSep"));
    chkEslash->setChecked(true);
    ChkSep->setChecked(true);
    for (QCheckBox* c : {chkSum, chkEslash, ChkSep})
        checks->addWidget(c);
    bottom->addLayout(checks);
    root->addLayout(bottom);

    auto* buttons = new QHBoxLayout;
    cmdTaeed = named(new QPushButton(core::frame_text::OkCaption, this), QStringLiteral("cmdTaeed"));
    cmdExcel = named(new QPushButton(QStringLiteral("ارسال به Excel "), this), QStringLiteral("cmdExcel"));
    cmdClose = named(new QPushButton(core::frame_text::CloseCaption, this), QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdTaeed, cmdExcel, cmdClose}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    lblReportVersion = named(new QLabel(core::frame_text::VersionCaption, this), QStringLiteral("lblReportVersion"));
    buttons->addWidget(lblReportVersion);
    root->addLayout(buttons);

    picGridRpt = named(new QWidget(this), QStringLiteral("picGridRpt"));
    picGridRpt->setEnabled(false);
    picGridRpt->hide();
}

void ffRsarjamRiali::loadOwnLists()
{
    preselectDefaultTypes();
    // Convert(int, ...) sorts by number, so group 2 comes before group 10. The group combos are
    // bound to the code and not to GorooheKalaSN, because itemListSql compares the two codes and
    // filters on GorooheKalaCode.
    const QString groups = QStringLiteral(
        "SELECT GorooheKalaSN,GorooheKalaCode, Convert(varchar(10), GorooheKalaCode) + ' - ' + Dsc AS Dsc From aGorooheKala ORDER BY Convert(int, aGorooheKala.GorooheKalaCode)");
    bindCombo(dcmbFGKala, Source::Report, groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    bindCombo(dcmbTGKala, Source::Report, groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    const QVariantList extras{com::missing(), 3, 3};
    bindCombo(dcmbFKala, Source::Report, kItemsSelect, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), extras);
    bindCombo(dcmbTKala, Source::Report, kItemsSelect, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), extras);
    bindCombo(dcmbFTarafeSanad, Source::Report,
              QStringLiteral("SELECT TarafeSanadsn,Convert(varchar, TarafeSanadCode) + ' - ' + Dsc AS Dsc From aTarafeSanad ORDER BY Convert(int, TarafeSanadCode)"),
              QStringLiteral("TarafeSanadsn"), QStringLiteral("Dsc"));
}

void ffRsarjamRiali::optReportType_Click(int index)
{
    // The limit 2 has to agree with usesTransactions, which decides what readChoice reads. Type 5
    // gives an enabled frame with the party combo off; type 0 turns all three off.
    const bool frame = index >= 2;
    FraTarakonesh->setEnabled(frame);
    lstTarakonesh->setEnabled(frame);
    dcmbFTarafeSanad->setEnabled(usesParty(index));
}

int ffRsarjamRiali::reportType() const
{
    for (int i : kTypes)
        if (optReportType[size_t(i)]->isChecked())
            return i;
    return -1;
}

QString ffRsarjamRiali::itemListSql() const
{
    // The list narrows when both ends name the same group: 5 to 5 lists that group's items, 5 to 8
    // lists the items of all groups. Val turns an empty combo into 0, so two empty ends are equal
    // but fail the test for 0 and also give the full list.
    const double g = com::Val(dcmbTGKala->BoundText());
    const double f = com::Val(dcmbFGKala->BoundText());
    if (g == f && g != 0) {
        return kItemsFirst + QStringLiteral("  inner join agoroohekala on akala.goroohekalaid =  agoroohekala.goroohekalasn ")
               + QStringLiteral(" where GorooheKalacode =  ") + com::CStr(g) + kItemsOrder;
    }
    return kItemsFirst + kItemsOrder;
}

void ffRsarjamRiali::dcmbFGKala_LostFocus()
{
    // The to-combo is tested by its text and not by its bound value, so something typed there is
    // left alone even if it matches no entry. A plain copy is enough, as both group combos were
    // filled from the same query.
    if (!dcmbFGKala->BoundText().trimmed().isEmpty() && dcmbTGKala->Text().trimmed().isEmpty())
        dcmbTGKala->setBoundText(dcmbFGKala->BoundText());
}

// The item combos are bound again separately, each on its own focus, so their lists can differ:
// the from-combo may hold one group's items while the to-combo still has an older list. Hence the
// rebinding callback, which the group handler does without.
void ffRsarjamRiali::dcmbFKala_LostFocus()
{
    // Only an entry the to-list holds (bound again for the groups as they are now when it
    // lacks it) is copied.
    if (!dcmbFKala->BoundText().trimmed().isEmpty() && dcmbTKala->Text().trimmed().isEmpty())
        core::CopyRangeEntry(dcmbFKala, dcmbTKala, [this] { dcmbTKala_GotFocus(); });
}

void ffRsarjamRiali::dcmbFKala_GotFocus()
{
    // The list is queried afresh on each entry, since the group combos may have changed in
    // between. An exception must not leave a slot, as Qt does not carry it through its event loop.
    guarded([this] {
        bindCombo(dcmbFKala, Source::Lookup, itemListSql(), QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {com::missing(), 3, 3});
    });
}

void ffRsarjamRiali::dcmbTKala_GotFocus()
{
    guarded([this] {
        bindCombo(dcmbTKala, Source::Lookup, itemListSql(), QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {com::missing(), 3, 3});
    });
}

std::optional<RialChoice> ffRsarjamRiali::readChoice()
{
    RialChoice c;
    c.reportType = reportType();
    // run() indexes ReportTypes with this number, so -1 must not get past here.
    if (c.reportType < 0)
        return std::nullopt;
    if (!readPeriod(c.fromDate, c.toDate))
        return std::nullopt;
    c.warehouseKeys = warehouseKeyList();
    c.warehouseTypeKeys = warehouseTypeKeyList();
    readCombos({{dcmbFTarafeSanad, "طرف حساب", usesParty(c.reportType), &c.party},
                {dcmbFGKala, "از گروه كالا", true, &c.fromGroup},
                {dcmbTGKala, "تا گروه كالا", true, &c.toGroup},
                {dcmbFKala, "از كالا", true, &c.fromItem},
                {dcmbTKala, "تا كالا", true, &c.toItem}});
    // A disabled list keeps its selection, so the type is tested again: with two transactions
    // picked under type 2 and the dialog then set to type 0, their ids would otherwise still enter
    // the choice.
    if (usesTransactions(c.reportType))
        for (int i = 0; i < lstTarakonesh->ListCount(); ++i)
            if (lstTarakonesh->Selected(i))
                c.transactionIds << lstTarakonesh->ItemData(i);
    c.withoutCorrections = optYes->isChecked();
    return c;
}

std::optional<db::Recordset> ffRsarjamRiali::result(const RialChoice& c)
{
    core::Hourglass hourglass(this);
    // Reached through Excel alone, because run() deals with type 5 before it calls result().
    if (c.reportType == 5) {
        auto lookup = core::databaseOf(core::shared().gLookupConn, QStringLiteral("gLookupConn"));
        return lookup->execute(rialLineExcelStatement(c));
    }
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    return database->callProcedure(rialProcedure(c.reportType), rialProcedureValues(c));
}

void ffRsarjamRiali::cmdTaeed_Click()
{
    guarded([this] {
        const std::optional<RialChoice> c = readChoice();
        if (!c)
            return;
        if (!offersKeys(c->warehouseKeys, c->warehouseTypeKeys))
            return;
        run(*c);
    });
}

void ffRsarjamRiali::run(const RialChoice& c)
{
    if (c.reportType == 5) {
        frmRptSarjamMojodi& viewer = frmRptSarjamMojodi::instance();
        viewer.strSqlQty = doubleQuotes(rialQuantityText(c));
        viewer.strSql = doubleQuotes(rialValueText(c));
        viewer.strReportKind = viewer_text::KindRial;
        core::Hourglass hourglass(this);
        viewer.showModeless();
        return;
    }
    // The data is fetched before the shared layout is touched, so a failing call leaves the layout
    // as the last run left it.
    const std::optional<db::Recordset> rs = result(c);
    SarjamLayout* layout = nullptr;
    switch (c.reportType) {
    case 0: layout = &engine::Report::shared<arMojoodiNewRiali>(); break;
    case 2: layout = &engine::Report::shared<arSarjamTaraRiali>(); break;
    case 3: layout = &engine::Report::shared<arSarjamHesRiali>(); break;
    case 4: layout = &engine::Report::shared<arSarjamTaraAnbarsRiali>(); break;
    default: return;
    }
    engine::Report& r = *layout;
    // The layouts are shared between runs, and append() adds to whatever caption a label has.
    // beginRun puts the design texts back first; without it a second run would show the earlier
    // dates followed by its own.
    layout->beginRun();
    auto append = [&r](const char* label, const QString& text) {
        engine::Control& l = r.ctl(QString::fromLatin1(label));
        l.setCaption(l.caption + text);
    };
    const QString title = QString(18, QLatin1Char(' ')) + riali_text::ReportTypes[c.reportType];
    if (c.reportType == 0) {
        r.caption += title;
        append("lblFDate", fromDateText());
        append("lblTDate", toDateText());
        r.ctl(u"LblVazyiat").setCaption(sarjam_text::FinalOnly);
        // For type 0 the footer is switched on here but not off, so an unticked box relies on
        // beginRun having restored the design's state. The other types set their footer both ways
        // below.
        if (checkValue(chkSum) == 1)
            r.sectionNamed(u"GroupFooter1").visible = true;
        r.dataControl().setRecordset(*rs);
    } else {
        r.dataControl().setRecordset(*rs);
        r.sectionNamed(u"GFMoTara").visible = checkValue(chkSum) == 1;
        append("lblFDate", fromDateText());
        append("lblTDate", toDateText());
        r.caption += title;
    }
    // A run that fails part way may already have a preview window. It is closed so that no
    // incomplete report stays on screen, and the bare throw passes the same exception on to
    // guarded.
    try {
        r.run();
        r.show();
    } catch (...) {
        if (engine::PreviewWindow* w = r.previewWindow())
            w->close();
        throw;
    }
}

void ffRsarjamRiali::cmdExcel_Click()
{
    guarded([this] {
        const std::optional<RialChoice> c = readChoice();
        if (!c)
            return;
        const bool keys = hasKeys(c->warehouseKeys) && hasKeys(c->warehouseTypeKeys);
        ExcelFlow flow;
        // The lambda holds references to the local choice and keys, so runExcel has to call it
        // before this function returns. Without keys it answers empty and the database is not
        // asked.
        flow.query = [&]() -> std::optional<db::Recordset> {
            if (!keys)
                return std::nullopt;
            return result(*c);
        };
        runExcel(flow);
    });
}

namespace {

// The initializer runs during static initialization, which registers the dialog without a call
// from elsewhere; the bool exists to give that code a place to run.
const bool registered = [] {
    core::registerDialog(QStringLiteral("ffRsarjamRiali"), core::sharedDialogEntry<ffRsarjamRiali>());
    return true;
}();

} // namespace

} // namespace zt::summary
