/*
 * Turns the filter widgets of the stock summary into SQL text and sends the result to a preview, a
 * grid viewer or Excel. The constructor builds and wires the widgets; loadOwnLists then fills the
 * combos and creates the two store-date controls, which unloadOwn releases. OK and Excel both
 * start from readChoice, whose SarjamChoice goes to sarjamQuery or sarjamExcelStatement. The
 * report type index 0 to 4 ties together the captions, the enabling table, the combo checks and
 * the layout switch, so a change in its order has to be made in all of them.
 */
#include "summary/rsarjam_dialog.h"

#include "core/conventions.h"
#include "core/dialog_controls.h"
#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/db/connection.h"
#include "platform/engine/preview.h"
#include "summary/combo_checks.h"
#include "summary/number_shaping.h"
#include "summary/rpt_sarjam_mojodi.h"
#include "summary/sarjam_layouts.h"

#include <QApplication>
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

namespace sarjam_text {
const QString Caption = QStringLiteral("گزارش سرجمع");
// Indexed by report type. Each text serves twice, as the caption of its radio button and as the
// tail of the preview title, so rewording one changes both places.
const QString ReportTypes[5] = {QStringLiteral(" سرجمع انبارها"), QStringLiteral("به تفكيك انبارها"),
                                QStringLiteral("به تفكيك تراكنش و  طرف حساب"), QStringLiteral("گزارش خطي به تفکيک تراکنش وکالا"),
                                QStringLiteral("سرجمع طرف حساب")};
const QString FinalOnly = QStringLiteral(" اسناد نهايي");
const QString TemporaryAndFinal = QStringLiteral(" اسناد موقت و نهايي");
const QString Failed = QStringLiteral("گزارش سرجمع انجام نشد.");
} // namespace sarjam_text

namespace {

using Source = core::FrameVariant::Source;


// Pads each trimmed code with zeros to 16 characters so that text order equals numeric order: 123
// becomes thirteen zeros and 123, and sorts before 1000. Codes must fit in 16 characters, as
// Replicate gives NULL for a negative count and the whole concatenation would then be NULL.
const QString kFullItemList = QStringLiteral(
    "SELECT KalaSN, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) As KalaCode , Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) + ' - ' + Dsc AS Dsc From aKala ORDER BY Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode))");

// Tells whether the chosen warehouse types include 2.101 or 3.101. readChoice asks this for report
// type 0 only, to decide whether the store-invoice dates must be checked.
bool addsStoreRows(const QString& typeKeys)
{
    return keyListHolds(typeKeys, QStringLiteral("2.101")) || keyListHolds(typeKeys, QStringLiteral("3.101"));
}

} // namespace

// A null box counts as not ticked.
int checkValue(const QCheckBox* box) { return box && box->isChecked() ? 1 : 0; }

ShapingChecks quantityDialogChecks() { return checksOf<ffRsarjam>(); }

// Static because the constructor needs the result as the base class argument, before this object's
// own members exist.
core::FrameVariant ffRsarjam::frameVariant() { return summaryVariant(Source::Lookup, true); }

// buildControls has to come before the connections, since these use the widget pointers it fills
// in.
ffRsarjam::ffRsarjam() : SummaryDialog(frameVariant())
{
    setObjectName(QStringLiteral("ffRsarjam"));
    setWindowTitle(sarjam_text::Caption);
    buildControls();
    for (int i = 0; i < 5; ++i)
        connect(optReportType[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // A switch of type fires toggled twice, once for the button going off and once for the
            // one going on. Only the latter may set the frame, or the old type could win.
            if (on)
                optReportType_Click(i);
        });
    connect(dcmbFGKala, &controls::DataCombo::lostFocus, this, &ffRsarjam::dcmbFGKala_LostFocus);
    connect(dcmbFKala, &controls::DataCombo::gotFocus, this, &ffRsarjam::dcmbFKala_GotFocus);
    connect(dcmbTKala, &controls::DataCombo::gotFocus, this, &ffRsarjam::dcmbTKala_GotFocus);
    connect(dcmbFKala, &controls::DataCombo::lostFocus, this, &ffRsarjam::dcmbFKala_LostFocus);
    connect(dcmbTKala, &controls::DataCombo::lostFocus, this, &ffRsarjam::dcmbTKala_LostFocus);
    connect(cmdTaeed, &QPushButton::clicked, this, &ffRsarjam::cmdTaeed_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &ffRsarjam::cmdExcel_Click);
    // Button 0 was ticked in buildControls, before its signal was connected, so its row of the
    // enabling table has to be applied by hand here.
    optReportType_Click(0);
}

// Creates every widget and its default state, but loads no data. Radio buttons exclude each other
// by parent in Qt, so each question needs its own group box; with a common parent, choosing a
// document status would clear the report type.
void ffRsarjam::buildControls()
{
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto radio = [&](const QString& caption, const char* name, QWidget* parent) {
        return named(new QRadioButton(caption, parent), name);
    };
    auto combo = [&](const char* name) {
        auto* c = named(new controls::DataCombo(this), name);
        c->setMinimumWidth(200);
        return c;
    };
    auto edit = [&](const char* name) {
        auto* e = named(new QLineEdit(this), name);
        e->setMinimumWidth(80);
        return e;
    };

    auto* root = new QVBoxLayout(this);

    // Report type.
    auto* typeBox = new QGroupBox(QStringLiteral("نوع گزارش"), this);
    auto* typeLayout = new QHBoxLayout(typeBox);
    for (int i = 0; i < 5; ++i) {
        // The empty name is only a placeholder; the next line gives the numbered name,
        // optReportType_0 to optReportType_4.
        optReportType[size_t(i)] = radio(sarjam_text::ReportTypes[i], "", typeBox);
        optReportType[size_t(i)]->setObjectName(QStringLiteral("optReportType_%1").arg(i));
        typeLayout->addWidget(optReportType[size_t(i)]);
    }
    optReportType[0]->setChecked(true);
    root->addWidget(typeBox);

    // Lists and the transaction frame.
    auto* lists = new QHBoxLayout;
    auto list = [&](const char* name, const QString& caption, QWidget* parent, QBoxLayout* into) {
        return core::addListColumn(into, parent, {.name = name, .caption = caption, .minimumHeight = 130});
    };
    lstAnbar = list("lstAnbar", QStringLiteral("انتخاب انبار "), this, lists);
    lstAnbarType = list("lstAnbarType", QStringLiteral("نوع انبار "), this, lists);
    FraTarakonesh = named(new QGroupBox(QStringLiteral("به تفكيك تراكنش"), this), "FraTarakonesh");
    auto* fra = new QHBoxLayout(FraTarakonesh);
    lstTarakonesh = list("lstTarakonesh", QStringLiteral("نوع تراكنش"), FraTarakonesh, fra);
    auto* fraRight = new QGridLayout;
    dcmbFTarafeSanad = combo("dcmbFTarafeSanad");
    // The combo is created on the dialog and moved into the frame, so that disabling the frame
    // disables the combo as well. The same holds for dbcAnbarED below.
    dcmbFTarafeSanad->setParent(FraTarakonesh);
    dbcAnbarED = combo("dbcAnbarED");
    dbcAnbarED->setParent(FraTarakonesh);
    fraRight->addWidget(new QLabel(QStringLiteral("طرف حساب"), FraTarakonesh), 0, 0);
    fraRight->addWidget(dcmbFTarafeSanad, 0, 1);
    fraRight->addWidget(new QLabel(QStringLiteral("انبار گيرنده/فرستنده :"), FraTarakonesh), 1, 0);
    fraRight->addWidget(dbcAnbarED, 1, 1);
    fraRight->addWidget(new QLabel(QStringLiteral("بتفكيك"), FraTarakonesh), 2, 0);
    auto* pair = new QHBoxLayout;
    optMonfared = radio(QStringLiteral("منفرد"), "optMonfared", FraTarakonesh);
    optHardo = radio(QStringLiteral("همه"), "optHardo", FraTarakonesh);
    optMonfared->setChecked(true);
    pair->addWidget(optMonfared);
    pair->addWidget(optHardo);
    fraRight->addLayout(pair, 2, 1);
    fra->addLayout(fraRight, 1);
    lists->addWidget(FraTarakonesh, 2);
    root->addLayout(lists, 1);

    // Dates, store dates and supplier.
    txtFDate = edit("txtFDate");
    txtTDate = edit("txtTDate");
    txtFDateInv = edit("txtFDateInv");
    txtToDateInv = edit("txtToDateInv");
    dcbSupplier = combo("dcbSupplier");
    auto* dates = new QHBoxLayout;
    auto* period = new QGroupBox(QStringLiteral("تاريخ :"), this);
    auto* pl = new QHBoxLayout(period);
    pl->addWidget(new QLabel(QStringLiteral("از"), period));
    pl->addWidget(txtFDate);
    pl->addWidget(new QLabel(QStringLiteral("تا"), period));
    pl->addWidget(txtTDate);
    dates->addWidget(period, 1);
    auto* inv = new QGroupBox(QStringLiteral("تاريخ فاكتور:"), this);
    auto* il = new QHBoxLayout(inv);
    il->addWidget(new QLabel(QStringLiteral("از"), inv));
    il->addWidget(txtFDateInv);
    il->addWidget(new QLabel(QStringLiteral("تا"), inv));
    il->addWidget(txtToDateInv);
    il->addWidget(new QLabel(QStringLiteral("تامين كننده"), inv));
    il->addWidget(dcbSupplier);
    for (QWidget* w : {static_cast<QWidget*>(txtFDate), static_cast<QWidget*>(txtTDate)})
        w->setParent(period);
    for (QWidget* w : {static_cast<QWidget*>(txtFDateInv), static_cast<QWidget*>(txtToDateInv), static_cast<QWidget*>(dcbSupplier)})
        w->setParent(inv);
    dates->addWidget(inv, 2);
    root->addLayout(dates);

    // Options.
    auto* options = new QHBoxLayout;
    auto* vaziat = new QGroupBox(QStringLiteral("وضعيت اسناد:"), this);
    auto* vl = new QHBoxLayout(vaziat);
    optVaziat1 = radio(QStringLiteral("نهايي"), "optVaziat_1", vaziat);
    optVaziat2 = radio(QStringLiteral("موقت و نهايي"), "optVaziat_2", vaziat);
    optVaziat2->setChecked(true);
    vl->addWidget(optVaziat1);
    vl->addWidget(optVaziat2);
    options->addWidget(vaziat);
    auto* yes = new QGroupBox(QStringLiteral("بدون اسناداصلاحي:"), this);
    auto* yl = new QHBoxLayout(yes);
    optYes = radio(QStringLiteral("بله"), "optYes", yes);
    optNo = radio(QStringLiteral("خير"), "optNo", yes);
    optYes->setChecked(true);
    yl->addWidget(optYes);
    yl->addWidget(optNo);
    options->addWidget(yes);
    auto* manba = new QGroupBox(QStringLiteral("منبع تهيه"), this);
    auto* ml = new QHBoxLayout(manba);
    optManbaeTahiyeh1 = radio(QStringLiteral("داخلي"), "optManbaeTahiyeh1", manba);
    optManbaeTahiyeh2 = radio(QStringLiteral("خارجي"), "optManbaeTahiyeh2", manba);
    optManbaeTahiyeh3 = radio(QStringLiteral("همه"), "optManbaeTahiyeh3", manba);
    // With this default readChoice yields procurement 3, meaning no restriction to inland or
    // foreign sources.
    optManbaeTahiyeh3->setChecked(true);
    for (QRadioButton* r : {optManbaeTahiyeh1, optManbaeTahiyeh2, optManbaeTahiyeh3})
        ml->addWidget(r);
    options->addWidget(manba);
    root->addLayout(options);

    // Group and item ranges.
    dcmbFGKala = combo("dcmbFGKala");
    dcmbTGKala = combo("dcmbTGKala");
    dcmbFKala = combo("dcmbFKala");
    dcmbTKala = combo("dcmbTKala");
    auto* ranges = new QHBoxLayout;
    auto range = [&](const QString& caption, controls::DataCombo* from, controls::DataCombo* to) {
        auto* frame = new QGroupBox(caption, this);
        auto* g = new QGridLayout(frame);
        // Moves both combos from the dialog into the frame that shows them, ahead of placing them
        // in its grid.
        from->setParent(frame);
        to->setParent(frame);
        g->addWidget(new QLabel(QStringLiteral("از"), frame), 0, 0);
        g->addWidget(from, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("تا"), frame), 1, 0);
        g->addWidget(to, 1, 1);
        ranges->addWidget(frame, 1);
    };
    range(QStringLiteral(" گروه كالا "), dcmbFGKala, dcmbTGKala);
    range(QStringLiteral(" كالا "), dcmbFKala, dcmbTKala);
    root->addLayout(ranges);

    // Check boxes, buttons, version.
    auto* bottom = new QHBoxLayout;
    ChkSep = named(new QCheckBox(QStringLiteral("جداسازي ارقام"), this), "ChkSep");
    chkEslash = named(new QCheckBox(QStringLiteral("/ بجاي . اعشار"), this), "chkEslash");
    chkSum = named(new QCheckBox(QStringLiteral("محاسبه مجموع "), this), "chkSum");
    ChkSep->setChecked(true);
    chkEslash->setChecked(true);
    for (QCheckBox* c : {ChkSep, chkEslash, chkSum})
        bottom->addWidget(c);
    bottom->addStretch(1);
    cmdTaeed = named(new QPushButton(core::frame_text::OkCaption, this), "cmdTaeed");
    cmdExcel = named(new QPushButton(QStringLiteral("ارسال به Excel "), this), "cmdExcel");
    cmdClose = named(new QPushButton(core::frame_text::CloseCaption, this), "cmdClose");
    for (QPushButton* b : {cmdTaeed, cmdExcel, cmdClose}) {
        b->setMinimumWidth(90);
        // In a QDialog push buttons are auto-default, so Enter in a date box could otherwise press
        // one of them and start a report.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    root->addLayout(bottom);
    lblReportVersion = named(new QLabel(core::frame_text::VersionCaption, this), "lblReportVersion");
    root->addWidget(lblReportVersion);

    // The grid host: below the visible area, never seen.
    picGridRpt = named(new QWidget(this), "picGridRpt");
    picGridRpt->setEnabled(false);
    picGridRpt->setGeometry(0, 5000, 10, 10);
    // An explicitly hidden child stays hidden when its parent is shown, so opening the dialog does
    // not bring this widget up. It is in no layout either, which leaves the geometry above
    // untouched.
    picGridRpt->hide();
}

// Creates the store-date controls, then binds the combos. The item combos start with the full list
// here and get a narrowed one only when the user enters them.
void ffRsarjam::loadOwnLists()
{
    // The store-invoice dates, defaults as the report dates.
    com::Object& system = com::require(core::gSystem(), QStringLiteral("gSystem"));
    dtcFDateInv = com::toObject(system.call(QStringLiteral("NewDateCtrl")));
    dtcToDateInv = com::toObject(system.call(QStringLiteral("NewDateCtrl")));
    dtcFDateInv->putRef(QStringLiteral("TextBox"), QVariant::fromValue<QObject*>(txtFDateInv));
    dtcToDateInv->putRef(QStringLiteral("TextBox"), QVariant::fromValue<QObject*>(txtToDateInv));
    const QString today = core::ShamsiDateText(QDate::currentDate(), 0);
    // Relies on the date text starting with a two-digit year: 030715 gives 03 and 0101, so 030101,
    // the first day of that year.
    dtcFDateInv->put(QStringLiteral("Value"), today.left(2) + QStringLiteral("0101"));
    dtcToDateInv->put(QStringLiteral("Value"), today);

    // This dialog keeps Excel for a user without warehouses.
    cmdExcel->setEnabled(true);

    // Types 1.101, 2.101 and 5.101 start selected.
    preselectDefaultTypes();

    bindCombo(dbcAnbarED, Source::Lookup, QStringLiteral("SELECT AnbarSN, AnbarCode,Dsc From dbo.aAnbar ORDER BY AnbarCode"),
              QStringLiteral("AnbarSN"), QStringLiteral("Dsc"));
    // The code is shown as text but sorted as int, so group 2 comes before group 10. Every group
    // code therefore has to convert to a number.
    const QString groups = QStringLiteral(
        "SELECT GorooheKalaSN,GorooheKalaCode, Convert(varchar, GorooheKalaCode) + ' - ' + Dsc AS Dsc From aGorooheKala ORDER BY Convert(int, aGorooheKala.GorooheKalaCode)");
    // Groups are keyed by their code and not by GorooheKalaSN, because itemListSql compares the
    // key with GorooheKalacode. Another key column would make the narrowed item list pick the
    // wrong group or none.
    bindCombo(dcmbFGKala, Source::Lookup, groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    bindCombo(dcmbTGKala, Source::Lookup, groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    // The two GotFocus handlers pass the same extras when they bind these combos again, so a
    // change here belongs there too.
    const QVariantList itemExtras{com::missing(), 3, 3};
    bindCombo(dcmbFKala, Source::Lookup, kFullItemList, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), itemExtras);
    bindCombo(dcmbTKala, Source::Lookup, kFullItemList, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), itemExtras);
    bindCombo(dcmbFTarafeSanad, Source::Lookup,
              QStringLiteral("SELECT TarafeSanadsn,Convert(varchar, TarafeSanadCode) + ' - ' + Dsc AS Dsc From aTarafeSanad ORDER BY Convert(int, TarafeSanadCode)"),
              QStringLiteral("TarafeSanadsn"), QStringLiteral("Dsc"));
    bindCombo(dcbSupplier, Source::Lookup, QStringLiteral("select Distinct TarafeGharardadId , TarafeGharardad from vw_KalaPeymankar"),
              QStringLiteral("TarafeGharardadId"), QStringLiteral("TarafeGharardad"));
}

// Ends both store-date controls and drops the references. A control that was not created is
// skipped, so a second call does nothing, and storeDateText returns an empty text afterwards.
void ffRsarjam::unloadOwn()
{
    // Goes over the addresses of the members, so that reset empties the members themselves and not
    // copies.
    for (com::ObjectPtr* box : {&dtcFDateInv, &dtcToDateInv}) {
        if (*box)
            (*box)->call(QStringLiteral("Done"));
        box->reset();
    }
}

// ---- report type, combos --------------------------------------------------------------------

void ffRsarjam::optReportType_Click(int index)
{
    // One row for each report type. Type 3, for example, enables the frame and the transaction
    // list but neither combo. A child cannot be enabled inside a disabled frame, so rows with
    // false in the first column have false throughout. The optMonfared and optHardo pair has no
    // column and simply follows the frame.
    static constexpr bool table[5][4] = {
        // FraTarakonesh, lstTarakonesh, dcmbFTarafeSanad, dbcAnbarED
        {false, false, false, false},
        {false, false, false, false},
        {true, true, true, true},
        {true, true, false, false},
        {true, false, true, false},
    };
    if (index < 0 || index > 4)
        return;
    FraTarakonesh->setEnabled(table[index][0]);
    lstTarakonesh->setEnabled(table[index][1]);
    dcmbFTarafeSanad->setEnabled(table[index][2]);
    dbcAnbarED->setEnabled(table[index][3]);
}

// The result is -1 when no button is checked, and readChoice then gives up without building a
// choice.
int ffRsarjam::reportType() const
{
    for (int i = 0; i < 5; ++i)
        if (optReportType[size_t(i)]->isChecked())
            return i;
    return -1;
}

// Chooses among three lists: one group's items, one supplier's items, or all. A single group comes
// first, so the supplier is ignored when both are set. With groups 12 and 12 the list holds group
// 12 only; with 12 and 15 the groups do not narrow it, and the supplier decides.
QString ffRsarjam::itemListSql(bool fromCombo) const
{
    const double to = com::Val(dcmbTGKala->BoundText());
    // The test for zero matters because two blank combos both read as 0 and would otherwise count
    // as the same group. The number obtained from Val goes into the SQL text, not the raw combo
    // text.
    if (to != 0 && to == com::Val(dcmbFGKala->BoundText())) {
        return QStringLiteral(" SELECT akala.KalaSN, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) As KalaCode, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode))  + ' - ' + akala.Dsc AS Dsc From aKala ")
               + QStringLiteral("  inner join agoroohekala on akala.goroohekalaid =  agoroohekala.goroohekalasn ")
               + QStringLiteral(" where GorooheKalacode =  ") + com::CStr(to)
               + (fromCombo ? QStringLiteral(" ORDER BY KalaCode ") : QStringLiteral(" ORDER BY KalaCode"));
    }
    // Only a listed supplier narrows the list: its key is a checked number.
    const QString supplier = decimalKey(shownEntryKey(dcbSupplier));
    // An empty key, zero or a negative number falls through to the full list.
    if (!supplier.isEmpty() && com::Val(supplier) > 0) {
        // ORDER BY takes the select alias here, so the rows are sorted by the padded code and not
        // by the raw column.
        return QStringLiteral("SELECT KalaSN, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) As KalaCode , Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) + ' - ' + Dsc AS Dsc From aKala Where KalaSn In (Select KalaId from vw_KalaPeymankar Where TarafeGharardadId = ")
               + supplier + QStringLiteral(" ) ORDER BY KalaCode");
    }
    return kFullItemList;
}

// Fills the to-group from the from-group only while its text is empty, so a chosen end stays.
// Picking group 12 and leaving the combo gives 12 to 12, which makes itemListSql offer just that
// group's items.
void ffRsarjam::dcmbFGKala_LostFocus()
{
    if (!dcmbFGKala->BoundText().trimmed().isEmpty() && dcmbTGKala->Text().isEmpty())
        dcmbTGKala->setBoundText(dcmbFGKala->BoundText());
}

// Binds again on each entry, so the list follows the groups and supplier as they stand at that
// moment.
void ffRsarjam::dcmbFKala_GotFocus()
{
    guarded([this] {
        bindCombo(dcmbFKala, Source::Lookup, itemListSql(true), QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {com::missing(), 3, 3});
    });
}

// Also serves as the rebinding step when dcmbFKala_LostFocus has to copy an entry that this list
// lacks.
void ffRsarjam::dcmbTKala_GotFocus()
{
    guarded([this] {
        bindCombo(dcmbTKala, Source::Lookup, itemListSql(false), QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {com::missing(), 3, 3});
    });
}

void ffRsarjam::dcmbFKala_LostFocus()
{
    // A listed from-item goes into the to-item only as an entry of the to-list (bound again
    // for the groups as they are now when it lacks it); otherwise the to-item empties.
    if (isNumericText(dcmbFKala->BoundText())) {
        // A numeric key without a matching list entry is copied as it is, with no lookup in the
        // to-list. A key that is not numeric skips the whole block and leaves the to-item
        // unchanged.
        if (!dcmbFKala->MatchedWithList())
            dcmbTKala->setBoundText(dcmbFKala->BoundText());
        else if (!core::CopyRangeEntry(dcmbFKala, dcmbTKala, [this] { dcmbTKala_GotFocus(); }))
            dcmbTKala->setBoundText(QString());
    }
    // Pending events run inside this call, including other handlers of this dialog, so code added
    // after it must not assume that the combos are unchanged.
    QCoreApplication::processEvents();
}

void ffRsarjam::dcmbTKala_LostFocus()
{
    // A typed text without a numeric key is replaced by the from-item, giving a range of one item.
    // An empty to-item stays empty.
    if (!dcmbTKala->Text().isEmpty() && !isNumericText(dcmbTKala->BoundText()))
        dcmbTKala->setBoundText(dcmbFKala->BoundText());
}

// ---- checks ---------------------------------------------------------------------------------


QString ffRsarjam::storeDateText(const com::ObjectPtr& box) const
{
    // The control is null before loadOwnLists and after unloadOwn; the result is then an empty
    // text.
    return box ? box->get(QStringLiteral("Text")).toString() : QString();
}

// Collects the filters into one value, so that OK and Excel work from the same rules. The report
// type and the period are settled first, and without them nothing else is read.
std::optional<SarjamChoice> ffRsarjam::readChoice()
{
    SarjamChoice c;
    c.reportType = reportType();
    if (c.reportType < 0)
        return std::nullopt;

    if (!readPeriod(c.fromDate, c.toDate))
        return std::nullopt;

    c.warehouseKeys = warehouseKeyList();
    c.warehouseTypeKeys = warehouseTypeKeyList();

    // Needs the warehouse types read just above. In all other cases the two store dates keep their
    // initial values in the choice.
    if (c.reportType == 0 && addsStoreRows(c.warehouseTypeKeys)) {
        c.fromDateInv = core::checkedDate(dtcFDateInv, QStringLiteral("از تاريخ فاكتور"), core::Blank::Refused);
        c.toDateInv = core::checkedDate(dtcToDateInv, QStringLiteral("تا تاريخ فاكتور"), core::Blank::Refused);
    }

    // Combos the chosen type reads must name listed entries.
    const int t = c.reportType;
    // The third value of each row says whether the chosen type uses the combo, and matches the
    // enabling table: type 2 needs party and counterpart, type 4 only the party. Change both
    // places together.
    readCombos({{dcmbFTarafeSanad, "طرف حساب", t == 2 || t == 4, &c.party},
                {dcbSupplier, "تامين كننده", true, &c.supplier},
                {dbcAnbarED, "انبار گيرنده/فرستنده", t == 2, &c.counterpart},
                {dcmbFGKala, "از گروه كالا", true, &c.fromGroup},
                {dcmbTGKala, "تا گروه كالا", true, &c.toGroup},
                {dcmbFKala, "از كالا", true, &c.fromItem},
                {dcmbTKala, "تا كالا", true, &c.toItem}});

    // Collected for every report type, even when the list is disabled. With nothing selected the
    // list of ids stays empty.
    for (int i = 0; i < lstTarakonesh->ListCount(); ++i)
        if (lstTarakonesh->Selected(i))
            c.transactionIds << lstTarakonesh->ItemData(i);
    c.partyBoth = optHardo->isChecked();
    // Reads the second button while the printed status text reads the first. The pair is exclusive
    // with one button ticked from the start, so both give the same answer.
    c.finalOnly = !optVaziat2->isChecked();
    c.withoutCorrections = optYes->isChecked();
    // The codes are 1 for inland, 2 for foreign and 3 for both.
    c.procurement = optManbaeTahiyeh2->isChecked() ? 2 : optManbaeTahiyeh1->isChecked() ? 1 : 3;
    return c;
}

// ---- OK -------------------------------------------------------------------------------------

void ffRsarjam::cmdTaeed_Click()
{
    guarded([this] {
        const std::optional<SarjamChoice> c = readChoice();
        if (!c)
            return;
        // Stops on missing warehouse or warehouse-type keys before any query text is built, for
        // the line summary as well as for the layouts.
        if (!offersKeys(c->warehouseKeys, c->warehouseTypeKeys))
            return;
        PrintSummaryWithStore(*c);
    });
}

// Type 3 goes to the grid viewer; the others fill a shared layout with connection, query, captions
// and visible sections and run it last. Both callers' checks must be done by then, since the
// choice is used here as it is.
void ffRsarjam::PrintSummaryWithStore(const SarjamChoice& c)
{
    core::Hourglass hourglass(this);
    const QString query = sarjamQuery(c);
    if (c.reportType == 3) {
        frmRptSarjamMojodi& viewer = frmRptSarjamMojodi::instance();
        // The viewer puts this text between quotes in its own statement, so quotes inside the
        // query must already be doubled when it arrives. strSqlQty is not set, because the
        // quantity kind does not use it.
        viewer.strSql = query;
        viewer.strReportKind = viewer_text::KindQuantity;
        viewer.showModal();
        return;
    }

    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    const QString vaziyat = optVaziat1->isChecked() ? sarjam_text::FinalOnly : sarjam_text::TemporaryAndFinal;
    const QString title = QString(18, QLatin1Char(' ')) + sarjam_text::ReportTypes[c.reportType];
    // Adds the text behind the label's present caption, so the layout's own wording stays in front
    // of the date.
    auto append = [](engine::Report& r, const char* label, const QString& text) {
        engine::Control& l = r.ctl(QString::fromLatin1(label));
        l.setCaption(l.caption + text);
    };
    // The preview runs the layout on its SQL text; a failing run closes the preview again.
    auto runAndShow = [&](SarjamLayout& layout) {
        try {
            layout.show(this);
        } catch (...) {
            if (engine::PreviewWindow* w = layout.previewWindow())
                w->close();
            // Passed on so that the guarded call in cmdTaeed_Click still reports the failure after
            // the window is closed.
            throw;
        }
    };

    SarjamLayout* layout = nullptr;
    switch (c.reportType) {
    case 0: layout = &engine::Report::shared<arMojoodiNew_Store>(); break;
    case 1: layout = &engine::Report::shared<arSarjam>(); break;
    case 2: layout = &engine::Report::shared<arSarjamTara>(); break;
    case 4: layout = &engine::Report::shared<arMojoodiNew_TS>(); break;
    // Type 3 has returned above and readChoice lets no negative index through, so only an index
    // without a layout would end here.
    default: return;
    }
    engine::Report& r = *layout;
    // The layout object is shared between runs, while the steps below append to captions and, for
    // types 0 and 4, only switch a footer on. They count on a layout in its starting state, so
    // this call must precede them.
    layout->beginRun();
    r.dataControl().setConnection(database.get());
    r.dataControl().setSource(query);
    switch (c.reportType) {
    case 0:
        append(r, "lblFDate", fromDateText());
        append(r, "lblTDate", toDateText());
        append(r, "lblfDateInv", storeDateText(dtcFDateInv));
        append(r, "lblTDateInv", storeDateText(dtcToDateInv));
        r.ctl(u"txtAnbar").setText(CaptionList(lstAnbar));
        r.ctl(u"txtNoeAnbar").setText(CaptionList(lstAnbarType));
        r.caption += title;
        r.ctl(u"LblVazyiat").setCaption(vaziyat);
        if (checkValue(chkSum) == 1)
            r.sectionNamed(u"GroupFooter1").visible = true;
        break;
    case 1:
        append(r, "lblFDate", fromDateText());
        append(r, "lblTDate", toDateText());
        r.caption += title;
        r.ctl(u"LblVazyiat").setCaption(vaziyat);
        break;
    // This type prints no document status, and its total section is set both ways from the check
    // box.
    case 2:
        r.sectionNamed(u"GFMoTara").visible = checkValue(chkSum) == 1;
        append(r, "lblFDate", fromDateText());
        append(r, "lblTDate", toDateText());
        r.caption += title;
        break;
    case 4:
        append(r, "lblFDate", fromDateText());
        append(r, "lblTDate", toDateText());
        r.caption += title;
        r.ctl(u"LblVazyiat").setCaption(vaziyat);
        if (checkValue(chkSum) == 1)
            r.sectionNamed(u"GroupFooter2").visible = true;
        break;
    }
    // Comes last because the run needs the connection, query, captions and section visibility
    // already in place.
    runAndShow(*layout);
}

// ---- Excel ----------------------------------------------------------------------------------

void ffRsarjam::cmdExcel_Click()
{
    guarded([this] {
        const std::optional<SarjamChoice> c = readChoice();
        if (!c)
            return;
        // Unlike OK, Excel does not stop here on missing keys; the query callback returns no
        // recordset instead and runExcel deals with that case.
        const bool keys = hasKeys(c->warehouseKeys) && hasKeys(c->warehouseTypeKeys);
        ExcelFlow flow;
        // Captures c and keys by reference, so the callback may only be used while this handler is
        // still running, that is, within runExcel.
        flow.query = [&]() -> std::optional<db::Recordset> {
            if (!keys)
                return std::nullopt;
            auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
            return database->execute(sarjamExcelStatement(*c));
        };
        runExcel(flow);
    });
}

namespace {

// The variable exists only so that its initialiser registers the dialog during static
// initialisation, with no call needed elsewhere. The key is the same text as the object name set
// in the constructor.
const bool registered = [] {
    core::registerDialog(QStringLiteral("ffRsarjam"), core::sharedDialogEntry<ffRsarjam>());
    return true;
}();

} // namespace

} // namespace zt::summary
