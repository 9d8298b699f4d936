#include "ledger/gardesh_sarjam_dialog.h"

#include "core/report_registry.h"
#include "core/shared_state.h"
#include "ledger/gardesh_sarjam_layout.h"
#include "ledger/kardex_dialog.h"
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

core::FrameVariant frmGardeshAghlamSar::frameVariant() { return ListsAndDatesVariant(false, false); }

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

QVariantList frmGardeshAghlamSar::procedureValues() const { return {toDateValue(), QStringLiteral("SarJam")}; }

void frmGardeshAghlamSar::print()
{
    // No period check; a date that does not exist is refused (a blank box goes on blank).
    checkedFromDate(core::Blank::Allowed);
    checkedToDate(core::Blank::Allowed);
    core::Hourglass hourglass(this);
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    db::Recordset rs = database->callProcedure(QString::fromLatin1(gardesh_sarjam_text::Procedure), procedureValues());
    arGardesh_SarJam& layout = engine::Report::shared<arGardesh_SarJam>();
    layout.ctl(u"lblFDate").setCaption(txtFDate->text());
    layout.ctl(u"lblTDate").setCaption(txtTDate->text());
    layout.dataControl().setRecordset(rs);
    layout.run();
    if (layout.isLoaded())
        layout.show();
}

namespace {

const bool registered = [] {
    core::registerDialog(QStringLiteral("frmGardeshAghlamSar"), core::sharedDialogEntry<frmGardeshAghlamSar>());
    return true;
}();

} // namespace

} // namespace zt::ledger
