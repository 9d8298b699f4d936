/*
 * Builds the dialog for the quantity and rial report, turns the user's choices into the values of
 * the stored procedure and prints the result. The constructor makes the item range and paper
 * choice, then takes the lists, date boxes and buttons from BuildListsAndDates. OK leads to
 * print(), which checks the dates, calls the procedure and passes its records to a newly made
 * layout. A static initialiser at the end registers the dialog under its name.
 */
#include "ledger/amalkard_dialog.h"

#include "core/conventions.h"
#include "core/dialog_services.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "ledger/amalkard_layout.h"
#include "ledger/kardex_dialog.h"
#include "ledger/ledger_controls.h"
#include "ledger/rate_types_dialog.h"
#include "ledger/sarjam_dialog.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/db/connection.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zt::ledger {

namespace amalkard_text {
const QString Caption = QStringLiteral("عملكرد مقداري/ريالي ");
const char Procedure[] = "spr_AmalkardRiali";
} // namespace amalkard_text

namespace {

// Sorting on the bigint value puts code 9 before code 10, which a text sort would not. It also
// means that every KalaCode must convert to bigint, or the server fails the query.
const QString kItemSql = QStringLiteral("SELECT KalaSN, KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala "
                                        "ORDER BY Convert(bigint, aKala.KalaCode)");

} // namespace

core::FrameVariant frmAmalkardRiali::frameVariant() { return LedgerFrameVariant(core::FrameVariant::Source::Report, false); }

frmAmalkardRiali::frmAmalkardRiali() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("frmAmalkardRiali"));
    setWindowTitle(amalkard_text::Caption);
    auto* extra = new QWidget(this);
    {
        auto* row = new QHBoxLayout(extra);
        row->setContentsMargins(0, 0, 0, 0);
        std::tie(dcmbFKala, dcmbTKala) = AddRangeFrame(extra, row, "Frame4", QStringLiteral("كالا "), "Label7",
                                                       QStringLiteral("از :"), "dcmbFKala", "Label8", QStringLiteral("تا :"),
                                                       "dcmbTKala");
        auto* frame1 = new QGroupBox(QStringLiteral("انتخاب اندازه كاغذ "), extra);
        frame1->setObjectName(QStringLiteral("Frame1"));
        auto* v = new QVBoxLayout(frame1);
        OptPaper0 = new QRadioButton(QStringLiteral("كاغذ A3"), frame1);
        OptPaper1 = new QRadioButton(QStringLiteral("كاغذ A4"), frame1);
        OptPaper0->setObjectName(QStringLiteral("OptPaper0"));
        OptPaper1->setObjectName(QStringLiteral("OptPaper1"));
        OptPaper0->setChecked(true);
        v->addWidget(OptPaper0);
        v->addWidget(OptPaper1);
        row->addWidget(frame1, 1);
    }
    // The control members filled below are null until this call returns, so the connection of
    // cmdTaeed has to come after them.
    const ListsAndDates w = BuildListsAndDates(this, extra);
    lstAnbar = w.lstAnbar;
    lstAnbarType = w.lstAnbarType;
    txtFDate = w.txtFDate;
    txtTDate = w.txtTDate;
    cmdTaeed = w.cmdTaeed;
    cmdClose = w.cmdClose;
    lblReportVersion = w.lblReportVersion;
    core::LinkRangeCombos(dcmbFKala, dcmbTKala);
    onClick(cmdTaeed, [this] { print(); }, kardex_text::Failed);
}

void frmAmalkardRiali::loadOwnLists()
{
    // Works only on entries already in the list; with an empty list nothing is selected.
    for (int i = 0; i < lstAnbarType->ListCount(); ++i)
        lstAnbarType->setSelected(i, true);
    for (controls::DataCombo* c : {dcmbFKala, dcmbTKala})
        bindCombo(c, core::FrameVariant::Source::Report, kItemSql, QStringLiteral("KalaCode"), QStringLiteral("Dsc"),
                  {com::missing(), 3, 3});
}

QVariantList frmAmalkardRiali::procedureValues() const
{
    // The procedure takes these by position, so the order is part of the call. The paper choice is
    // not among them, as it only decides which layout is made.
    return {fromDateValue(), toDateValue(), warehouseKeyList(), warehouseTypeKeyList(),
            ItemBound(dcmbFKala, QStringLiteral("از كالا")), ItemBound(dcmbTKala, QStringLiteral("تا كالا")), QVariant(qint32(0))};
}

void frmAmalkardRiali::print()
{
    // No period check; a date that does not exist is refused, so is a blank to-date (a blank
    // from-date goes on blank).
    checkedFromDate(core::Blank::Allowed);
    // Both dates are checked before the connection is used, so a refused date ends the run with no
    // procedure call and no layout made.
    checkedToDate(core::Blank::Refused);
    core::Hourglass hourglass(this);
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    // Called before the layout exists, so a failing procedure leaves no instance to unload.
    db::Recordset rs = database->callProcedure(QString::fromLatin1(amalkard_text::Procedure), procedureValues());
    // Only the A4 button is read: checked gives the narrow layout, otherwise the wide one is made.
    AmalkardLayout& layout = NewAmalkardInstance(OptPaper1->isChecked());
    try {
        // These four fields have no data column, so their texts must be set before run() formats
        // the header they stand in.
        layout.ctl(u"txtFromDate").setText(txtFDate->text());
        layout.ctl(u"txtToDate").setText(txtTDate->text());
        layout.ctl(u"txtAnbar").setText(CaptionList(lstAnbar));
        layout.ctl(u"txtNoeAnbar").setText(CaptionList(lstAnbarType));
        layout.dataControl().setRecordset(rs);
        layout.run();
        // The run may end with the layout already unloaded, and then there is nothing to show.
        if (layout.isLoaded())
            layout.show();
    } catch (...) {
        // Covers a failure at any step from the header texts to show(). The error is thrown on, so
        // the handler given to onClick still gets it.
        layout.unload();
        throw;
    }
}

namespace {

// The variable exists only to make the registration run during static initialisation, before any
// code asks for the dialog by name.
const bool registered = [] {
    core::registerDialog(QStringLiteral("frmAmalkardRiali"), core::sharedDialogEntry<frmAmalkardRiali>());
    return true;
}();

} // namespace

} // namespace zt::ledger
