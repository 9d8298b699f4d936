/*
 * Runs a report dialog from its controls to the finished preview. The constructor builds the
 * controls first, then connects the OK button and the item combos to them; loadOwnLists fills the
 * combos. On OK, the dates and the period are checked, filter gathers the choices and ledgerSql
 * turns them into a query, each stage stopping the run if it fails. The query then goes to the one
 * shared layout, which is set up anew, run and shown. The dialog registers itself by name at
 * program start.
 */
#include "ledger/kardex_dialog.h"

#include "core/dialog_controls.h"
#include "core/form_services.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "ledger/item_ranges.h"
#include "ledger/kardex_layout.h"
#include "ledger/ledger_controls.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/db/connection.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zt::ledger {

namespace kardex_text {
const QString Caption = QStringLiteral("گزارش كاردكس كالا");
const QString FinalCaption = QStringLiteral(" اسناد نهايي");
const QString AllCaption = QStringLiteral(" اسناد موقت و نهايي");
const QString Failed = QStringLiteral("گزارش گيري انجام نشد.");
} // namespace kardex_text

namespace {

using Source = core::FrameVariant::Source;
constexpr int kFailure = controls::vbCritical | controls::vbMsgBoxRight | controls::vbMsgBoxRtlReading;

const QString kGroupSql =
    QStringLiteral("SELECT GorooheKalaSN,GorooheKalaCode, Dsc From aGorooheKala ORDER BY aGorooheKala.GorooheKalaCode");
// Sorting by the code as a decimal puts 2 before 10, even if codes are stored as text. Every
// KalaCode therefore has to convert to a number for the query to succeed.
const QString kItemSql = QStringLiteral(
    "SELECT KalaSN, KalaCode, Convert(varchar,KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(decimal,KalaCode)");

} // namespace

bool CheckDateBoxes(core::ReportDialogFrame& dialog, QLineEdit*, QLineEdit*)
{
    // Both ends of the period are needed; a refusal names its box and puts the focus there.
    return core::runGuarded(&dialog, [&dialog] {
        dialog.checkedFromDate(core::Blank::Refused);
        dialog.checkedToDate(core::Blank::Refused);
    });
}

void ShowFailure(QWidget* dialog, const QString& firstLine, const std::exception& e)
{
    core::SysMsgBox(firstLine + QStringLiteral("\r\n") + core::ErrorText(e), kFailure, dialog->windowTitle());
}

// Static because the constructor passes its result to the base class, before this object's own
// members exist.
core::FrameVariant frmKardexNew::frameVariant()
{
    return LedgerFrameVariant(Source::Lookup, true);
}

frmKardexNew::frmKardexNew() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("frmKardexNew"));
    setWindowTitle(kardex_text::Caption);
    buildControls();
    // Guarded as a whole: a failing date or period check is a message, never an exception out
    // of the button.
    onClick(cmdTaeed, [this] { cmdTaeed_Click(); }, kardex_text::Failed);
    ItemRangeCombos ranges;
    ranges.fromGroup = dcmbFGKala;
    ranges.toGroup = dcmbTGKala;
    ranges.fromItem = dcmbFKala;
    ranges.toItem = dcmbTKala;
    // Binds with the same connection, columns and last argument as loadOwnLists, so a combo looks
    // the same after its list is narrowed. Change both places together.
    ranges.rebind = [this](controls::DataCombo* combo, const QString& source) {
        bindCombo(combo, Source::Lookup, source, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {com::missing(), 3, 3});
    };
    ranges.itemSource = [](const QString& f, const QString& t) { return ItemComboSql(f, t, false); };
    // The handlers keep their own copy of the struct, so the local variable may go out of scope.
    // repairToItem keeps its default of true, so unmatched text in the to-item combo is repaired
    // when focus leaves it.
    WireItemRanges(this, ranges);
}

// Lays out the ledger dialogs' common controls: the lists, the period, an optional middle
// frame, the group and item ranges and the buttons.
void frmKardexNew::buildControls()
{
    auto* root = new QVBoxLayout(this);
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto* lists = new QHBoxLayout;
    auto list = [&](const char* name, const char* labelName, const QString& caption) {
        return core::addListColumn(lists, this, LedgerListColumn(name, labelName, caption));
    };
    lstAnbar = list("lstAnbar", "Label1", QStringLiteral("انتخاب انبار "));
    lstAnbarType = list("lstAnbarType", "Label2", QStringLiteral("نوع انبار "));
    root->addLayout(lists, 1);

    auto* middle = new QHBoxLayout;
    const DateBoxes dates = AddDateFrame(this);
    txtFDate = dates.from;
    txtTDate = dates.to;
    middle->addWidget(dates.frame, 1);
    auto* frame1 = new QGroupBox(QStringLiteral(" وضعيت اسناد "), this);
    named(frame1, "Frame1");
    {
        auto* l = new QHBoxLayout(frame1);
        optVaziat1 = static_cast<QRadioButton*>(named(new QRadioButton(QStringLiteral("نهايي"), frame1), "optVaziat1"));
        optVaziat2 = static_cast<QRadioButton*>(named(new QRadioButton(QStringLiteral("موقت و نهايي"), frame1), "optVaziat2"));
        // Both buttons have frame1 as parent, so Qt makes them exclusive. Checking one at the
        // start means exactly one is chosen from then on.
        optVaziat2->setChecked(true);
        l->addWidget(optVaziat1);
        l->addWidget(optVaziat2);
    }
    middle->addWidget(frame1, 1);
    root->addLayout(middle);

    std::tie(dcmbFGKala, dcmbTGKala) =
        AddRangeFrame(this, root, "Frame3", QStringLiteral(" گروه كالا"), "Label5", QStringLiteral(" از گروه كالاي:"), "dcmbFGKala",
                      "Label6", QStringLiteral("تا گروه كالاي:"), "dcmbTGKala");
    std::tie(dcmbFKala, dcmbTKala) =
        AddRangeFrame(this, root, "Frame4", QStringLiteral(" كالا"), "Label7", QStringLiteral(" از كالاي :"), "dcmbFKala", "Label8",
                      QStringLiteral(" تا كالاي :"), "dcmbTKala");

    const core::ButtonRow row = core::addButtonRow(this, root);
    cmdTaeed = row.ok;
    cmdClose = row.close;
    lblReportVersion = row.version;
}

void frmKardexNew::loadOwnLists()
{
    for (controls::DataCombo* c : {dcmbFGKala, dcmbTGKala})
        bindCombo(c, Source::Lookup, kGroupSql, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    // The item lists start unfiltered; the focus handlers replace them later with lists that
    // follow the group bounds.
    for (controls::DataCombo* c : {dcmbFKala, dcmbTKala})
        bindCombo(c, Source::Lookup, kItemSql, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {com::missing(), 3, 3});
}

KardexFilter frmKardexNew::filter() const
{
    // Reading the ranges can end in a refusal, so a caller needs a guard around this and around
    // ledgerSql, as cmdTaeed_Click has.
    KardexFilter f;
    f.warehouseKeys = warehouseKeyList();
    f.warehouseTypeKeys = warehouseTypeKeyList();
    f.fromDate = fromDateValue();
    f.toDate = toDateValue();
    // Taken from the second button, while cmdTaeed_Click picks the printed caption from the first.
    // The two agree because exactly one is checked: with optVaziat1 chosen, finalOnly is true and
    // the caption is FinalCaption.
    f.finalOnly = !optVaziat2->isChecked();
    // Typed text is read as the host language reads a number; text without one is refused.
    const ItemRangeCodes codes = ReadItemRanges(dcmbFGKala, dcmbTGKala, dcmbFKala, dcmbTKala, core::Unlisted::LeadingCode);
    f.fromGroup = codes.fromGroup;
    f.toGroup = codes.toGroup;
    f.fromItem = codes.fromItem;
    f.toItem = codes.toItem;
    return f;
}

void frmKardexNew::cmdTaeed_Click()
{
    if (!CheckDateBoxes(*this, txtFDate, txtTDate))
        return;
    if (!checkPeriod())
        return;
    // The ranges are read inside the guard: a refused box is named, nothing runs.
    QString sql;
    if (!core::runGuarded(this, [&] { sql = ledgerSql(); }) || sql.isEmpty())
        return;
    // Created only after the checks have passed, and released on every way out of the function,
    // the failure message included.
    core::Hourglass hourglass(this);
    try {
        auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
        // The same layout object serves every run, so the connection, time-outs, source and
        // captions are all set again here, before run. Anything left out would keep its value from
        // the run before.
        arKardexNew& layout = engine::Report::shared<arKardexNew>();
        engine::DataControl& data = layout.dataControl();
        data.setConnection(database.get());
        data.connectionTimeout = 10000;
        data.commandTimeout = 10000;
        data.setSource(sql);
        layout.ctl(u"lblVaziyat").setCaption(optVaziat1->isChecked() ? kardex_text::FinalCaption : kardex_text::AllCaption);
        layout.ctl(u"txtFromDate").setText(txtFDate->text());
        layout.ctl(u"txtToDate").setText(txtTDate->text());
        layout.run();
        // run can return without an exception and still leave the layout unloaded; there is then
        // nothing to show.
        if (layout.isLoaded())
            layout.show(this);
    } catch (const std::exception& e) {
        ShowFailure(this, kardex_text::Failed, e);
    }
}

namespace {

// Initialising this constant performs the registration, normally before main and so before a
// QApplication exists. It must not create a widget; the value itself carries no information.
const bool registered = [] {
    core::registerDialog(QStringLiteral("frmKardexNew"), core::sharedDialogEntry<frmKardexNew>());
    return true;
}();

} // namespace

} // namespace zt::ledger
