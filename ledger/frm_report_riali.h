#pragma once
// frmReportRiali, "گزارش ها          مقداري / ريالي": the rial twin of the general warehouse
// report dialog for the key "MojoodiAVBSNRiali". The same filter panel, checks and settings
// value as frmReport (ledger/frm_report.h), laid out for the stock movement in quantity and
// rial: the receiving filters and the party hidden, the items in the numeric order of their
// code, the parties only those marked as projects, and a read-only grid view in picGrid.
//
// Its Report button checks the filters and stores the warehouse type, then tells the user that
// the rial stock movement is not part of this version: it runs no procedure and shows nothing.

#include "ledger/frm_report.h"

namespace zt::ledger {

namespace report_riali_text {
extern const QString Caption;    // "گزارش ها          مقداري / ريالي" (ten blanks)
extern const QString NotBuilt;   // the rial stock movement is not part of this version
} // namespace report_riali_text

class frmReportRiali : public frmReport {
    Q_OBJECT
public:
    frmReportRiali();

protected:
    void runReport(const QString& warehouseType) override;
};

} // namespace zt::ledger
