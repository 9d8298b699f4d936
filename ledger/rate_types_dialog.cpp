/*
 * Turns the choices made in a report dialog into the seven arguments of a stored procedure and
 * prints what it returns. The constructor builds the widgets and keeps their pointers;
 * loadOwnLists preselects warehouse types and fills the two item combos. A click on OK runs print,
 * which checks the date boxes, collects procedureValues and passes them to PrintProcedureReport
 * with a callback. That call runs the procedure, then the callback that writes the header texts,
 * then the layout. A static initializer at the end registers the dialog under its name.
 */
#include "ledger/rate_types_dialog.h"

#include "core/conventions.h"
#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/shared_state.h"
#include "ledger/kardex_dialog.h"
#include "ledger/ledger_controls.h"
#include "ledger/procedure_report.h"
#include "ledger/rate_types_layout.h"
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

namespace rate_types_text {
const QString Caption = QStringLiteral("انواع نرخ");
} // namespace rate_types_text

namespace {

using Source = core::FrameVariant::Source;

// The bigint conversion sorts the codes by number: 9 comes before 10, where text order would put
// 10 first. A code that does not convert makes the query fail. Item 105 with the description Bolt
// is listed as "105 - Bolt".
const QString kItemSql = QStringLiteral(
    "SELECT KalaSN, KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,  aKala.KalaCode)");

} // namespace

void SelectKeys(controls::ListBox* list, const QList<com::Currency>& keys, const QList<com::Currency>& wanted)
{
    // Entry i and keys[i] stand for the same row, so the shorter of the two ends the loop. Entries
    // are only switched on; a selection made earlier stays.
    for (int i = 0; i < list->ListCount() && i < keys.size(); ++i)
        if (wanted.contains(keys[i]))
            list->setSelected(i, true);
}

QVariant ItemBound(controls::DataCombo* combo, const QString& field)
{
    // Typed text is read as the host language reads a number; text without one is refused.
    const std::optional<QString> code = core::rangeCode(combo, field, core::Unlisted::LeadingCode);
    // An empty bound goes out as Null and not as 0, which would be a number like any other code.
    return code ? QVariant(com::Val(*code)) : com::null();
}

// Static, because the constructor passes the result to the base class before the dialog's own
// members exist.
core::FrameVariant frmTypeOfNerkh::frameVariant()
{
    return LedgerFrameVariant(Source::Report, false, core::FrameVariant::Grid::None, core::FrameVariant::TypeList::TransactionsD);
}

frmTypeOfNerkh::frmTypeOfNerkh() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("frmTypeOfNerkh"));
    setWindowTitle(rate_types_text::Caption);
    auto* root = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    lstAnbar = core::addListColumn(lists, this, LedgerListColumn("lstAnbar", "Label1", QStringLiteral("انتخاب انبار ")));
    lstAnbarType = core::addListColumn(lists, this, LedgerListColumn("lstAnbarType", "Label2", QStringLiteral("نوع انبار ")));
    lstTarakonesh1 = core::addListColumn(lists, this, LedgerListColumn("lstTarakonesh1", "Label9", QStringLiteral("تراكنش")));
    root->addLayout(lists, 1);
    const DateBoxes dates = AddDateFrame(this);
    txtFDate = dates.from;
    txtTDate = dates.to;
    root->addWidget(dates.frame);
    std::tie(dcmbFKala, dcmbTKala) = AddRangeFrame(this, root, "Frame4", QStringLiteral(" كالا "), "Label7", QStringLiteral("از :"),
                                                   "dcmbFKala", "Label8", QStringLiteral("تا :"), "dcmbTKala");
    const core::ButtonRow buttons = core::addButtonRow(this, root);
    cmdTaeed = buttons.ok;
    cmdClose = buttons.close;
    lblReportVersion = buttons.version;
    core::LinkRangeCombos(dcmbFKala, dcmbTKala);
    onClick(cmdTaeed, [this] { print(); });
}

// The warehouse type entries and their keys must be loaded before this runs: with either one
// empty, SelectKeys ends at once and nothing is preselected.
void frmTypeOfNerkh::loadOwnLists()
{
    // The raw-material and sound-goods types are chosen to begin with.
    SelectKeys(lstAnbarType, warehouseTypeKeys(),
               {*com::Currency::parse(QStringLiteral("1.101")), *com::Currency::parse(QStringLiteral("2.101"))});
    for (controls::DataCombo* c : {dcmbFKala, dcmbTKala})
        bindCombo(c, Source::Report, kItemSql, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {com::missing(), 3, 3});
}

QVariantList frmTypeOfNerkh::procedureValues() const
{
    // The order is part of the call, as the values carry no names: three key lists, the two dates,
    // then the lower and upper item bound.
    return {warehouseKeyList(), warehouseTypeKeyList(), transactionKeyList(), fromDateValue(), toDateValue(),
            ItemBound(dcmbFKala, QStringLiteral("از كالا")), ItemBound(dcmbTKala, QStringLiteral("تا كالا"))};
}

QString frmTypeOfNerkh::warehouseNames() const { return CaptionList(lstAnbar); }
QString frmTypeOfNerkh::warehouseTypeNames() const { return CaptionList(lstAnbarType); }

void frmTypeOfNerkh::print()
{
    if (!CheckDateBoxes(*this, txtFDate, txtTDate))
        return;
    const QVariantList values = procedureValues();
    core::Hourglass hourglass(this);
    // The callback runs inside this call, after the procedure has returned and before the layout
    // runs. The layout is shared, so every header text is set again for each run; one left out
    // would keep what the previous run wrote.
    PrintProcedureReport<arTypeOfNerkh>(QStringLiteral("spr_TypeOfNerkh4"), values, [this](arTypeOfNerkh& layout) {
        layout.ctl(u"txtFromDate").setText(fromDateText());
        layout.ctl(u"txtToDate").setText(toDateText());
        layout.ctl(u"txtAnbar").setText(warehouseNames());
        layout.ctl(u"txtNoeAnbar").setText(warehouseTypeNames());
    });
}

namespace {

// Runs during static initialization, before main. The order between source files is not fixed at
// that point, so nothing here may depend on another file's global objects.
const bool registered = [] {
    core::registerDialog(QStringLiteral("frmTypeOfNerkh"), core::sharedDialogEntry<frmTypeOfNerkh>());
    return true;
}();

} // namespace

} // namespace zt::ledger
