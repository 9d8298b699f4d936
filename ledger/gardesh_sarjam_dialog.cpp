/*
 * Collects two dates and prints a procedure's result through a report layout. The constructor
 * takes its controls from a shared builder and ties the OK button to print(), which checks the
 * dates, then calls the procedure and fills the layout's header from the same boxes.
 */
#include "ledger/gardesh_sarjam_dialog.h"

#include "core/report_registry.h"
#include "core/shared_state.h"
#include "ledger/gardesh_sarjam_layout.h"
#include "ledger/kardex_dialog.h"
#include "ledger/ledger_controls.h"
#include "ledger/procedure_report.h"
#include "ledger/sarjam_dialog.h"
#include "platform/db/connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zt::ledger {

namespace gardesh_sarjam_text {
const QString Caption = QStringLiteral("گزارش گردش اقلام انبارها    سرجمع");
const char Procedure[] = "spr_GardeshRiali_Sarjam";
} // namespace gardesh_sarjam_text

core::FrameVariant frmGardeshAghlamSar::frameVariant()
{
    using V = core::FrameVariant;
    V v = LedgerFrameVariant(V::Source::None, false);
    // Both step lists are assigned whole, replacing whatever the shared variant put there.
    v.order = {V::Step::Fonts, V::Step::Version, V::Step::DateBoxes, V::Step::ThemeFix};
    v.unloadOrder = {V::UnloadStep::DateBoxes};
    return v;
}

frmGardeshAghlamSar::frmGardeshAghlamSar() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("frmGardeshAghlamSar"));
    setWindowTitle(gardesh_sarjam_text::Caption);
    const ListsAndDates w = BuildListsAndDates(this, nullptr, false);
    txtFDate = w.txtFDate;
    txtTDate = w.txtTDate;
    cmdTaeed = w.cmdTaeed;
    cmdClose = w.cmdClose;
    lblReportVersion = w.lblReportVersion;
    onClick(cmdTaeed, [this] { print(); }, kardex_text::Failed);
}

// The from date is not passed: periods from day 1 to 10 and from day 5 to 10 send identical
// values.
QVariantList frmGardeshAghlamSar::procedureValues() const { return {toDateValue(), QStringLiteral("SarJam")}; }

void frmGardeshAghlamSar::print()
{
    // No period check; a date that does not exist is refused, so is a blank to-date.
    checkedFromDate(core::Blank::Allowed);
    // Must precede procedureValues(), which reads this date. No result is tested, so a refusal has
    // to leave print() by an exception.
    checkedToDate(core::Blank::Refused);
    // Created after the checks, so a refused date never starts it; it lasts until print() ends.
    core::Hourglass hourglass(this);
    PrintProcedureReport<arGardesh_SarJam>(QString::fromLatin1(gardesh_sarjam_text::Procedure), procedureValues(),
                                           [this](arGardesh_SarJam& layout) {
                                               // Takes the box's text as it stands, so a blank from
                                               // date is allowed here.
                                               layout.ctl(u"lblFDate").setCaption(txtFDate->text());
                                               layout.ctl(u"lblTDate").setCaption(txtTDate->text());
                                           });
}

namespace {

// The initialiser runs during static initialisation, which registers the dialog without an
// explicit call.
const bool registered = [] {
    core::registerDialog(QStringLiteral("frmGardeshAghlamSar"), core::sharedDialogEntry<frmGardeshAghlamSar>());
    return true;
}();

} // namespace

} // namespace zt::ledger
