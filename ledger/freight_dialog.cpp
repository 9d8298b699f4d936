/*
 * Collects warehouses, warehouse types, a period and an item range, and prints what
 * sp_ViewHazineHaml returns for them. The constructor builds and wires the controls,
 * loadOwnLists() fills the two item combos, and procedureValues() turns the state of the form into
 * the argument list. A click on OK leads to print(), which reads the arguments only after the date
 * boxes and the period have passed their checks.
 */
#include "ledger/freight_dialog.h"

#include "core/conventions.h"
#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/shared_state.h"
#include "ledger/freight_layout.h"
#include "ledger/item_ranges.h"
#include "ledger/kardex_dialog.h"
#include "ledger/ledger_controls.h"
#include "ledger/procedure_report.h"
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

namespace freight_text {
const QString Caption = QStringLiteral("گزارش هزينه حمل");
} // namespace freight_text

namespace {

using Source = core::FrameVariant::Source;

// Sorted by the code as a number, so 9 comes before 10, which a text sort would turn round. Every
// code must therefore convert to bigint.
const QString kItemSql = QStringLiteral(
    "SELECT KalaSN, KalaCode, Convert(varchar(10),KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,KalaCode)");

// The number of the chosen entry (a typed code names its entry), or no value when the text
// names no entry.
QVariant itemArgument(controls::DataCombo* combo, const QString& field)
{
    const std::optional<QString> code = core::rangeCode(combo, field, core::Unlisted::NoFilter);
    // An unmatched text goes out as the missing marker and not as 0, which would reach the
    // procedure as a real bound.
    return code ? QVariant(com::Val(*code)) : com::missing();
}

} // namespace

core::FrameVariant FrmHazineHaml::frameVariant()
{
    return LedgerFrameVariant(Source::Lookup, true);
}

FrmHazineHaml::FrmHazineHaml() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("FrmHazineHaml"));
    setWindowTitle(freight_text::Caption);
    auto* root = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    lstAnbar = core::addListColumn(lists, this, LedgerListColumn("lstAnbar", "Label1", QStringLiteral("انتخاب انبار ")));
    lstAnbarType = core::addListColumn(lists, this, LedgerListColumn("lstAnbarType", "Label2", QStringLiteral("نوع انبار ")));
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
    // From-item into an empty to-item; a to-item text that names no item takes the from-item.
    ItemRangeCombos ranges;
    // The pointers are copied into the structure, so this must follow AddRangeFrame; earlier it
    // would pass on nulls.
    ranges.fromItem = dcmbFKala;
    ranges.toItem = dcmbTKala;
    WireItemRanges(this, ranges);
    onClick(cmdTaeed, [this] { print(); });
}

void FrmHazineHaml::loadOwnLists()
{
    // The key of these combos is KalaCode, not KalaSN, so the bound text is already the code that
    // itemArgument() needs.
    for (controls::DataCombo* c : {dcmbFKala, dcmbTKala})
        bindCombo(c, Source::Lookup, kItemSql, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {com::missing(), 3, 3});
}

QVariantList FrmHazineHaml::procedureValues() const
{
    // The arguments go by position: warehouses, types, first date, last date, first item, last
    // item.
    return {warehouseKeyList(), KeyList(lstAnbarType, warehouseTypeKeys(), false), fromDateValue(), toDateValue(),
            itemArgument(dcmbFKala, QStringLiteral("از كالا")), itemArgument(dcmbTKala, QStringLiteral("تا كالا"))};
}

void FrmHazineHaml::print()
{
    // The boxes are checked before the period, so that checkPeriod() compares only texts that are
    // dates.
    if (!CheckDateBoxes(*this, txtFDate, txtTDate))
        return;
    if (!checkPeriod())
        return;
    const QVariantList values = procedureValues();
    core::Hourglass hourglass(this);
    // The callback gives the layout its period; both names must match fields that the
    // ARpt_HazineHaml constructor creates.
    PrintProcedureReport<ARpt_HazineHaml>(QStringLiteral("sp_ViewHazineHaml"), values, [this](ARpt_HazineHaml& layout) {
        layout.ctl(u"txtFromDate").setText(fromDateText());
        layout.ctl(u"txtToDate").setText(toDateText());
    });
}

namespace {

const bool registered = [] {
    core::registerDialog(QStringLiteral("FrmHazineHaml"), core::sharedDialogEntry<FrmHazineHaml>());
    return true;
}();

} // namespace

} // namespace zt::ledger
