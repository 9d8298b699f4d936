/*
 * Builds a dialog with two warehouse lists and a date frame, and prints a stored procedure's
 * result for the chosen to date. BuildListsAndDates creates the widgets and returns their
 * pointers, which the constructor copies into the members. loadOwnLists preselects two warehouse
 * types. OK runs print, which checks the to date and passes procedureValues to
 * PrintProcedureReport; its callback fills the page header before the layout runs. The last block
 * registers the dialog at program start.
 */
#include "ledger/sarjam_dialog.h"

#include "core/report_registry.h"
#include "core/shared_state.h"
#include "ledger/kardex_dialog.h"
#include "ledger/ledger_controls.h"
#include "ledger/procedure_report.h"
#include "ledger/sarjam_layout.h"
#include "platform/controls/list_box.h"
#include "platform/db/connection.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt::ledger {

namespace sarjam_text {
const QString Caption = QStringLiteral("گزارش سرجمع آخرين مقدار و آخرين نرخ");
const char Procedure[] = "Spr_Sarjam_Last_Nerkh";
} // namespace sarjam_text

// Installs the root layout, so the dialog must not have one yet. Rows are added from top to bottom
// in the order they appear. With withLists false both list pointers in the result stay null, and a
// caller must not use them.
ListsAndDates BuildListsAndDates(QDialog* dialog, QWidget* extra, bool withLists)
{
    ListsAndDates w;
    auto* root = new QVBoxLayout(dialog);
    if (withLists) {
        auto* lists = new QHBoxLayout;
        w.lstAnbar = core::addListColumn(lists, dialog, LedgerListColumn("lstAnbar", "Label1", QStringLiteral("انتخاب انبار ")));
        w.lstAnbarType = core::addListColumn(lists, dialog, LedgerListColumn("lstAnbarType", "Label2", QStringLiteral("نوع انبار ")));
        root->addLayout(lists, 1);
    }
    const DateBoxes dates = AddDateFrame(dialog);
    // The turnover summary's frame reads "تاريخ" without blanks.
    if (!withLists)
        static_cast<QGroupBox*>(dates.frame)->setTitle(QStringLiteral("تاريخ"));
    w.txtFDate = dates.from;
    w.txtTDate = dates.to;
    root->addWidget(dates.frame);
    if (extra)
        root->addWidget(extra);
    const core::ButtonRow buttons = core::addButtonRow(dialog, root);
    w.cmdTaeed = buttons.ok;
    w.cmdClose = buttons.close;
    w.lblReportVersion = buttons.version;
    return w;
}

void SelectKeys(controls::ListBox* list, const QList<com::Currency>& listKeys, const QStringList& keys)
{
    // Compares text, not amounts: a wanted key must be spelled just as toString writes it, so
    // "1.1010" would not match an entry written "1.101". The loop stops at the shorter of keys and
    // entries.
    for (int i = 0; i < listKeys.size() && i < list->ListCount(); ++i)
        if (keys.contains(listKeys[i].toString()))
            list->setSelected(i, true);
}

core::FrameVariant frmSarjam_Last_Nerkh::frameVariant() { return LedgerFrameVariant(core::FrameVariant::Source::Report, false); }

frmSarjam_Last_Nerkh::frmSarjam_Last_Nerkh() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("frmSarjam_Last_Nerkh"));
    setWindowTitle(sarjam_text::Caption);
    const ListsAndDates w = BuildListsAndDates(this);
    lstAnbar = w.lstAnbar;
    lstAnbarType = w.lstAnbarType;
    txtFDate = w.txtFDate;
    txtTDate = w.txtTDate;
    cmdTaeed = w.cmdTaeed;
    cmdClose = w.cmdClose;
    lblReportVersion = w.lblReportVersion;
    onClick(cmdTaeed, [this] { print(); }, kardex_text::Failed);
}

void frmSarjam_Last_Nerkh::loadOwnLists()
{
    SelectKeys(lstAnbarType, warehouseTypeKeys(), {QStringLiteral("1.101"), QStringLiteral("2.101")});
}

QVariantList frmSarjam_Last_Nerkh::procedureValues() const
{
    // The procedure takes its values by position, with the to date first. The from date is left
    // out, so changing it does not change the result.
    return {toDateValue(), warehouseKeyList(), warehouseTypeKeyList()};
}

// Goes through the button and not straight to print, so the call takes the same path as a user's
// click, with the handling onClick adds. A disabled button ignores it.
void frmSarjam_Last_Nerkh::cmdTaeed_Click() { cmdTaeed->click(); }

void frmSarjam_Last_Nerkh::print()
{
    // No period check; a date that does not exist is refused, so is a blank to-date.
    checkedToDate(core::Blank::Refused);
    core::Hourglass hourglass(this);
    PrintProcedureReport<arSarjam_Last_Nerkh>(QString::fromLatin1(sarjam_text::Procedure), procedureValues(),
                                              [this](arSarjam_Last_Nerkh& layout) {
                                                  // The header shows the date as it stands in the box,
                                                  // while the procedure gets toDateValue().
                                                  layout.ctl(u"lblTDate").setCaption(txtTDate->text());
                                                  layout.ctl(u"txtAnbar").setText(CaptionList(lstAnbar));
                                                  layout.ctl(u"txtNoeAnbar").setText(CaptionList(lstAnbarType));
                                              });
}

namespace {

const bool registered = [] {
    core::registerDialog(QStringLiteral("frmSarjam_Last_Nerkh"), core::sharedDialogEntry<frmSarjam_Last_Nerkh>());
    return true;
}();

} // namespace

} // namespace zt::ledger
