/*
 * Runs the rial item ledger dialog: it collects warehouses, types, dates and code ranges, turns
 * them into one query and either previews it in the shared arKardexRiali layout or exports it to
 * Excel. Both buttons go through checkedQuery, so they refuse the same input and run the same
 * text. Printing raises the command time-out of the shared report connection; raised_ and
 * intOldTimeout_ remember the earlier value until unloadOwn puts it back.
 */
#include "ledger/kardex_riali_dialog.h"

#include "core/form_services.h"
#include "core/shared_state.h"
#include "ledger/item_ranges.h"
#include "ledger/kardex_dialog.h"
#include "ledger/kardex_riali_layout.h"
#include "ledger/ledger_controls.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/db/connection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt::ledger {

namespace kardex_riali_text {
const QString Caption = QStringLiteral("گزارش كاردكس مقداري/ريالي كالا");
const QString FinalCaption = QStringLiteral(" اسناد نهايي");
} // namespace kardex_riali_text

namespace {

using Source = core::FrameVariant::Source;

const QString kGroupSql =
    QStringLiteral("SELECT GorooheKalaSN,GorooheKalaCode, Dsc From aGorooheKala ORDER BY aGorooheKala.GorooheKalaCode");
// Fills the item boxes at load with every item. Once a box is entered, its list comes from
// ItemComboSql, which can narrow it to one group.
const QString kItemSql = QStringLiteral(
    "SELECT KalaSN, KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,  aKala.KalaCode)");

// Looked up in the shared state on each call and not kept by the dialog, so print, export and
// unloadOwn each use the connection that is current at that moment.
std::shared_ptr<db::Connection> reportDatabase()
{
    return core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
}

} // namespace

// Its result is an argument of the base constructor, so it must not depend on members of the
// dialog, which do not exist yet.
core::FrameVariant frmKardexRiali::frameVariant()
{
    return LedgerFrameVariant(Source::Report, true, core::FrameVariant::Grid::Hidden);
}

frmKardexRiali::frmKardexRiali() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("frmKardexRiali"));
    setWindowTitle(kardex_riali_text::Caption);
    auto* root = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    lstAnbar = core::addListColumn(lists, this, LedgerListColumn("lstAnbar", "Label1", QStringLiteral("انتخاب انبار ")));
    lstAnbarType = core::addListColumn(lists, this, LedgerListColumn("lstAnbarType", "Label2", QStringLiteral("نوع انبار ")));
    root->addLayout(lists, 1);
    const DateBoxes dates = AddDateFrame(this);
    txtFDate = dates.from;
    txtTDate = dates.to;
    root->addWidget(dates.frame);
    std::tie(dcmbFGKala, dcmbTGKala) = AddRangeFrame(this, root, "Frame3", QStringLiteral(" گروه كالا"), "Label5",
                                                     QStringLiteral(" از گروه كالاي:"), "dcmbFGKala", "Label6",
                                                     QStringLiteral("تا گروه كالاي:"), "dcmbTGKala");
    std::tie(dcmbFKala, dcmbTKala) = AddRangeFrame(this, root, "Frame4", QStringLiteral(" كالا"), "Label7",
                                                   QStringLiteral(" از كالاي :"), "dcmbFKala", "Label8",
                                                   QStringLiteral(" تا كالاي :"), "dcmbTKala");
    const core::ButtonRow buttons = core::addButtonRow(this, root, {}, {{"cmdExcel", QStringLiteral("ارسال به Excel ")}});
    cmdTaeed = buttons.ok;
    // front() relies on cmdExcel being the one extra button passed to addButtonRow; a button
    // listed before it would be taken instead.
    cmdExcel = buttons.between.front();
    cmdClose = buttons.close;
    lblReportVersion = buttons.version;

    ItemRangeCombos ranges;
    ranges.fromGroup = dcmbFGKala;
    ranges.toGroup = dcmbTGKala;
    ranges.fromItem = dcmbFKala;
    ranges.toItem = dcmbTKala;
    ranges.repairToItem = false;
    // Entering an item box binds its list again, on the lookup connection.
    ranges.rebind = [this](controls::DataCombo* combo, const QString& source) {
        bindCombo(combo, Source::Lookup, source, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {com::missing(), 3, 3});
    };
    ranges.itemSource = [](const QString& f, const QString& t) { return ItemComboSql(f, t, true); };
    WireItemRanges(this, ranges);

    onClick(cmdTaeed, [this] { print(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { excel(); });
}

// Covers a dialog destroyed with the time-out still raised. If unloadOwn has already run, raised_
// is false and this call does nothing.
frmKardexRiali::~frmKardexRiali() { unloadOwn(); }

void frmKardexRiali::loadOwnLists()
{
    // Without warehouses the frame disabled both buttons; this dialog keeps Excel.
    cmdExcel->setEnabled(true);
    for (controls::DataCombo* c : {dcmbFGKala, dcmbTGKala})
        bindCombo(c, Source::Report, kGroupSql, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    for (controls::DataCombo* c : {dcmbFKala, dcmbTKala})
        bindCombo(c, Source::Report, kItemSql, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {com::missing(), 3, 3});
}

void frmKardexRiali::unloadOwn()
{
    if (!raised_)
        return;
    // Cleared before the attempt, so a failed restore is not tried again. The exception is held
    // back below because the destructor also calls this, and one escaping a destructor ends the
    // program.
    raised_ = false;
    try {
        reportDatabase()->setCommandTimeout(intOldTimeout_);
    } catch (const std::exception&) {
        // No report connection left: nothing to put back.
    }
}

KardexFilter frmKardexRiali::filter() const
{
    KardexFilter f;
    f.warehouseKeys = warehouseKeyList();
    f.warehouseTypeKeys = warehouseTypeKeyList();
    f.fromDate = fromDateValue();
    f.toDate = toDateValue();
    // Set for completeness: KardexRialiSql restricts the rows to status 4 without reading it.
    f.finalOnly = true;
    // Typed text is read as the host language reads a number; text without one is refused.
    const ItemRangeCodes codes = ReadItemRanges(dcmbFGKala, dcmbTGKala, dcmbFKala, dcmbTKala, core::Unlisted::LeadingCode);
    f.fromGroup = codes.fromGroup;
    f.toGroup = codes.toGroup;
    f.fromItem = codes.fromItem;
    f.toItem = codes.toItem;
    return f;
}

// An empty text means that the period was refused or a date is missing; checkedQuery takes it as a
// reason to stop.
QString frmKardexRiali::BuildKardexRialiSql()
{
    if (!checkPeriod())
        return {};
    return KardexRialiSql(filter());
}

// sql may be used only when this returns true. The date boxes are checked first, then the period,
// then the ranges, so the user hears of the earliest problem. The emptiness test must come after
// runGuarded, which fills sql.
bool frmKardexRiali::checkedQuery(QString& sql)
{
    if (!CheckDateBoxes(*this, txtFDate, txtTDate))
        return false;
    // The ranges are read inside the guard: a refused box is named, nothing runs.
    return core::runGuarded(this, [&] { sql = BuildKardexRialiSql(); }) && !sql.isEmpty();
}

void frmKardexRiali::print()
{
    QString sql;
    if (!checkedQuery(sql))
        return;
    core::Hourglass hourglass(this);
    auto database = reportDatabase();
    // The old value is read on the first print only. A second print would find kRialLedgerTimeout
    // already set and store that as the value to restore.
    if (!raised_) {
        intOldTimeout_ = database->commandTimeout();
        raised_ = true;
    }
    // The layout object is shared between prints, so connection, query, time-outs and captions are
    // all set again each time, before run() formats the sections that show them.
    arKardexRiali& layout = engine::Report::shared<arKardexRiali>();
    engine::DataControl& data = layout.dataControl();
    data.setConnection(database.get());
    data.setSource(sql);
    data.connectionTimeout = kRialLedgerTimeout;
    data.commandTimeout = kRialLedgerTimeout;
    database->setCommandTimeout(kRialLedgerTimeout);
    layout.ctl(u"lblVaziyat").setCaption(kardex_riali_text::FinalCaption);
    layout.ctl(u"txtFromDate").setText(txtFDate->text());
    layout.ctl(u"txtToDate").setText(txtTDate->text());
    try {
        layout.run();
    } catch (...) {
        // No half-run preview stays behind a failed query.
        layout.unload();
        throw;
    }
    // run() can return with the layout no longer loaded, and then there is nothing to show.
    if (layout.isLoaded())
        layout.show(this);
}

void frmKardexRiali::excel()
{
    // The checks first: a refusal shows its own message and runs nothing.
    QString sql;
    if (!checkedQuery(sql))
        return;
    ExcelFlow flow;
    // Captures the text by value, so the query does not depend on the local variable, and fetches
    // the connection only when the flow asks for the records.
    flow.query = [sql]() -> std::optional<db::Recordset> { return reportDatabase()->execute(sql); };
    runExcel(flow);
}

namespace {

// The variable exists for its initialiser, which registers the dialog under its name at program
// start, without a call from elsewhere.
const bool registered = [] {
    core::registerDialog(QStringLiteral("frmKardexRiali"), core::sharedDialogEntry<frmKardexRiali>());
    return true;
}();

} // namespace

} // namespace zt::ledger
