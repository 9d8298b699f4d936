/*
 * Reuses the filter panel and checks of frmReport and replaces only its run step with a notice, so
 * the warehouse type passed in goes unused.
 */
#include "ledger/frm_report_riali.h"

#include "core/form_services.h"
#include "core/report_registry.h"

namespace zt::ledger {

namespace report_riali_text {
const QString Caption = QStringLiteral("گزارش ها          مقداري / ريالي");
const QString NotBuilt = QStringLiteral("گزارش مقداري / ريالي گردش كالا در اين نسخه موجود نيست.");
} // namespace report_riali_text

// 4140 twips puts the grid's top at 276 pixels at 96 dpi.
frmReportRiali::frmReportRiali() : frmReport(Design{report_riali_text::Caption, 4140, true}) {}

void frmReportRiali::runReport(const QString&)
{
    core::SysMsgBox(report_riali_text::NotBuilt, 64 | 0x80000 | 0x100000, windowTitle());
}

namespace {

const bool registered = [] {
    core::ReportDialog d = core::sharedDialogEntry<frmReportRiali>();
    d.setReportName = [](const QString& key) {
        // With no loaded dialog the key is dropped, so load the dialog before setting it.
        if (frmReportRiali* f = core::SharedDialog<frmReportRiali>::loaded())
            f->setReportName(key);
    };
    core::registerDialog(QStringLiteral("frmReportRiali"), d);
    return true;
}();

} // namespace

} // namespace zt::ledger
